/*
 * Locates programs and runs one on the console, taking and returning UTF-8 text while the system
 * calls use UTF-16. CommandInterpreter gives a name or path, FindProgram turns such a name into
 * the path of a file that exists, and RunAndWait needs that path, since CreateProcessW does not
 * search for an application name.
 */
#include "platform/interpreter.h"

#include <vector>

#include "platform/windows/win32.h"

namespace platform {
namespace {

// The colon counts too: "C:cmd.exe" has no separator but still names a place.
bool NamesAPath(const std::string& name) {
    return name.find_first_of("\\/:") != std::string::npos;
}

// While the program runs, Ctrl+C and Ctrl+Break on the console are its
// business. (A handler, not SetConsoleCtrlHandler(nullptr, TRUE): the program
// would inherit that and ignore them too.)
BOOL WINAPI IgnoreInterrupts(DWORD event) {
    // TRUE ends the handling here; for other events, such as closing the console, FALSE passes
    // them to the next handler.
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

HANDLE OpenConsoleInherited(const wchar_t* name) {
    // The TRUE makes the handle inheritable, without which the child could not use it as a
    // standard handle.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherited, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

std::string WhyNoInterpreter() {
    return {};
}

std::string CommandInterpreter() {
    std::vector<wchar_t> value(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetEnvironmentVariableW(L"COMSPEC", value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) return "cmd.exe";
        // On success the length leaves out the terminating zero, so it is below the size.
        // Otherwise it is the size needed, zero included, and the loop asks again.
        if (length < value.size()) return Utf8FromWide(std::wstring_view(value.data(), length));
        value.resize(length);
    }
}

Result<std::string> FindProgram(const std::string& name) {
    const std::wstring wide = WideFromUtf8(name);
    if (NamesAPath(name)) {
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return Error::FromSystem(static_cast<int>(GetLastError()));
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Error::Of(ErrorKind::kNotFound);
        return name;
    }
    std::vector<wchar_t> found(MAX_PATH);
    for (;;) {
        // The extension is added to a name that has none: "cmd" is searched as "cmd.exe".
        const DWORD length = SearchPathW(nullptr, wide.c_str(), L".exe",
                                         static_cast<DWORD>(found.size()), found.data(), nullptr);
        if (length == 0) return Error::FromSystem(static_cast<int>(GetLastError()));
        if (length < found.size()) return Utf8FromWide(std::wstring_view(found.data(), length));
        found.resize(length);
    }
}

Error RunAndWait(const std::string& file) {
    // On the console itself, whatever our standard handles were redirected to.
    HANDLE input = OpenConsoleInherited(L"CONIN$");
    HANDLE output = OpenConsoleInherited(L"CONOUT$");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        startup.hStdOutput = output;
        startup.hStdError = output;
    }
    const std::wstring path = WideFromUtf8(file);
    // Quoted, so that a path with spaces stays one argument; CreateProcessW may write into this
    // buffer.
    std::wstring commandLine = L"\"" + path + L"\"";
    PROCESS_INFORMATION process{};
    SetConsoleCtrlHandler(IgnoreInterrupts, TRUE);
    Error error;
    if (CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        // Read before the cleanup below, whose calls may replace the last error.
        error = Error::FromSystem(static_cast<int>(GetLastError()));
    }
    SetConsoleCtrlHandler(IgnoreInterrupts, FALSE);
    for (HANDLE handle : {input, output})
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    return error;
}

}  // namespace platform
