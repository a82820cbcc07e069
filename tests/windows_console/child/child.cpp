// A program the console tests run beside themselves; VEXLAN_CONSOLE_CHILD
// says what it does:
//   inspect:FILE  writes the console's input modes and the first rows of its
//                 active screen buffer to FILE (run as the interpreter)
//   return, exit, terminate, crash
//                 takes the console with the backend, shows a frame, and
//                 ends so: through the backend's end, std::exit, std::terminate,
//                 an access violation
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/windows/win32.h"
#include "toolkit/windows/console.h"

namespace {

int Inspect(const std::wstring& file) {
    HANDLE input =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD modes = 0;
    GetConsoleMode(input, &modes);
    std::ofstream out{std::filesystem::path(file)};
    char line[64];
    (void)std::snprintf(line, sizeof line, "modes %lx\n", modes);
    out << line;
    constexpr SHORT kColumns = 60;
    for (SHORT row = 0; row < 5; ++row) {
        CHAR_INFO cells[kColumns];
        SMALL_RECT area{0, row, kColumns - 1, row};
        ReadConsoleOutputW(screen, cells, COORD{kColumns, 1}, COORD{0, 0}, &area);
        std::wstring text;
        for (const CHAR_INFO& cell : cells) text += cell.Char.UnicodeChar;
        out << platform::Utf8FromWide(text) << "\n";
    }
    return 0;
}

}  // namespace

int main() {
    const wchar_t* asked = _wgetenv(L"VEXLAN_CONSOLE_CHILD");
    std::wstring what = asked != nullptr ? asked : L"";
    if (what.rfind(L"inspect:", 0) == 0) return Inspect(what.substr(8));

    std::string whyNot;
    std::unique_ptr<tk::Backend> backend = tk::windows::Open(whyNot);
    if (!backend) {
        (void)std::fprintf(stderr, "%s\n", whyNot.c_str());
        return 2;
    }
    tk::ScreenBuffer frame(backend->Rows());
    frame.Fill(tk::Cell{'#', tk::MakeAttr(tk::kYellow, tk::kBlue)});
    backend->Present(frame);
    if (what == L"return") return 0;
    if (what == L"exit") std::exit(5);
    if (what == L"terminate") std::terminate();
    if (what == L"crash") {
        SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
    }
    return 1;
}
