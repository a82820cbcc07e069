#include "platform/process.h"

#include "platform/windows/win32.h"
// After <windows.h>, whose types it uses.
#include <shellapi.h>

namespace platform {

HostSystem ThisSystem() {
    return HostSystem::kWindows;
}

std::vector<std::string> ProgramArguments(int /*argc*/, char** /*argv*/) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (wide == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

void TreatFileSizeLimitAsError() {
    // Windows sets a program no file-size limit, and no signal ends it at one.
}

}  // namespace platform
