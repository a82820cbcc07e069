#include "platform/process.h"

namespace platform {

HostSystem ThisSystem() {
    return HostSystem::kPage;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    if (argc <= 1) return {};
    return {argv + 1, argv + argc};
}

// A page's files have no size limit to pass: every write is let through to
// the folder, which reports what it cannot take.
void TreatFileSizeLimitAsError() {}

}  // namespace platform
