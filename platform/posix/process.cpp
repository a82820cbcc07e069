#include "platform/process.h"

#include <signal.h>

namespace platform {

HostSystem ThisSystem() {
    return HostSystem::kUnix;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    if (argc <= 1) return {};
    return {argv + 1, argv + argc};
}

void TreatFileSizeLimitAsError() {
    // SIGXFSZ's default ends the program; ignored, the write returns EFBIG.
    // RunAndWait puts the default back for the program it starts.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    (void)sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace platform
