// Every way out of a program that holds the console leaves the console as it
// was: a child takes it with the backend and ends abruptly; its parent,
// sharing the console, looks at what it left.
#include <gtest/gtest.h>

#include <string>

#include "windows_console/console_fixture.h"

namespace tk::windows {
namespace {

using testing::InputMode;
using testing::ReadText;
using testing::WriteText;

constexpr std::u16string_view kMarker = u"the user's own screen";
constexpr int kMarkerRow = 3;

// Runs the child program doing `what`; its exit code.
DWORD RunChild(const std::wstring& what) {
    SetEnvironmentVariableW(L"VEXLAN_CONSOLE_CHILD", what.c_str());
    std::wstring program = testing::ChildProgram();
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                  nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(L"VEXLAN_CONSOLE_CHILD", nullptr);
    if (!started) return static_cast<DWORD>(-1);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

TEST(ConsoleExits, EachWayOutPutsTheConsoleBack) {
    struct Case {
        const wchar_t* what;
        DWORD exitCode;
    };
    const Case cases[] = {
        {L"return", 0},          // the backend destroyed as the program ends
        {L"exit", 5},            // std::exit with the backend still there
        {L"terminate", 3},       // std::terminate: an exception nothing caught
        {L"crash", 0xC0000005},  // an access violation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Utf8FromWide(c.what));
        WriteText(0, kMarkerRow, kMarker);
        DWORD modes = InputMode();
        EXPECT_EQ(RunChild(c.what), c.exitCode);
        EXPECT_EQ(InputMode(), modes);
        EXPECT_EQ(ReadText(0, kMarkerRow, static_cast<int>(kMarker.size())), kMarker)
            << "the user's screen buffer is active again";
    }
}

}  // namespace
}  // namespace tk::windows
