// libFuzzer entry point: a finding is printed and ends the run.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = vexlan::fuzz::CheckSettingsReading(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "settings reading: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
