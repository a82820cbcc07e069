// libFuzzer entry point around one check of fuzz_targets.h (VEXLAN_FUZZ_CHECK,
// set by the build): a finding is printed and ends the run.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = vexlan::fuzz::VEXLAN_FUZZ_CHECK(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s: %s\n", VEXLAN_FUZZ_TARGET, failure.c_str());
        std::abort();
    }
    return 0;
}
