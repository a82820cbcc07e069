#include "toolkit/windows/console_session.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/error.h"

namespace tk::windows::session {
namespace {

// The sixteen PC text colours as the VGA shows them, as COLORREFs (0x00BBGGRR).
constexpr COLORREF kVgaPalette[16] = {
    0x000000, 0xAA0000, 0x00AA00, 0xAAAA00, 0x0000AA, 0xAA00AA, 0x0055AA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

constexpr DWORD kOurInputMode = ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS;

struct State {
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE userScreen = INVALID_HANDLE_VALUE;
    HANDLE ours = INVALID_HANDLE_VALUE;
    DWORD inputMode = 0;
    bool havePalette = false;
    COLORREF userPalette[16] = {};
    UINT inputCodePage = 0;
    UINT outputCodePage = 0;
    std::wstring userTitle;
    std::wstring ourTitle;  // empty: none set
    bool haveUserCaret = false;
    CONSOLE_CURSOR_INFO userCaret{};
};

State g_state;
// Held while the console changes hands, so that the control handler's
// thread and the program's never interleave their calls.
std::recursive_mutex g_lock;
std::atomic<bool> g_taken{false};
std::atomic<bool> g_active{false};
// A control event has put the console back for good: the process is ending.
std::atomic<bool> g_ending{false};
std::terminate_handler g_previousTerminate = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;

bool SameRect(const SMALL_RECT& a, const SMALL_RECT& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// Sets a buffer's colours, keeping its window where it is. Windows takes the
// window's right and bottom edges here as one past the last cell, though it
// reports them as the last cell, so the window would shrink by a row and a
// column at each call; Wine takes them as reported and refuses the larger
// window. Whichever this console does, the window is put right afterwards.
bool SetPalette(HANDLE screen, const COLORREF (&palette)[16]) {
    CONSOLE_SCREEN_BUFFER_INFOEX info{};
    info.cbSize = sizeof info;
    if (!GetConsoleScreenBufferInfoEx(screen, &info)) return false;
    if (std::equal(std::begin(palette), std::end(palette), std::begin(info.ColorTable)))
        return true;
    SMALL_RECT window = info.srWindow;
    std::copy(std::begin(palette), std::end(palette), std::begin(info.ColorTable));
    ++info.srWindow.Right;
    ++info.srWindow.Bottom;
    if (!SetConsoleScreenBufferInfoEx(screen, &info)) {
        info.srWindow = window;
        if (!SetConsoleScreenBufferInfoEx(screen, &info)) return false;
    }
    CONSOLE_SCREEN_BUFFER_INFO now{};
    if (GetConsoleScreenBufferInfo(screen, &now) && !SameRect(now.srWindow, window))
        SetConsoleWindowInfo(screen, TRUE, &window);
    return true;
}

void RestoreNow() {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    if (!g_active.exchange(false)) return;
    const State& s = g_state;
    SetConsoleMode(s.input, s.inputMode);
    SetConsoleActiveScreenBuffer(s.userScreen);
    if (s.haveUserCaret) SetConsoleCursorInfo(s.userScreen, &s.userCaret);
    // The console may keep one palette for all its buffers: ours was set on it.
    if (s.havePalette) SetPalette(s.userScreen, s.userPalette);
    if (GetConsoleCP() != s.inputCodePage) SetConsoleCP(s.inputCodePage);
    if (GetConsoleOutputCP() != s.outputCodePage) SetConsoleOutputCP(s.outputCodePage);
    if (!s.ourTitle.empty()) SetConsoleTitleW(s.userTitle.c_str());
}

std::wstring ConsoleTitle() {
    std::vector<wchar_t> title(1024);
    const DWORD length = GetConsoleTitleW(title.data(), static_cast<DWORD>(title.size()));
    return std::wstring(title.data(), std::min<std::size_t>(length, title.size()));
}

BOOL WINAPI OnControl(DWORD event) {
    bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    // While the interpreter has the console, its Ctrl+C is its own.
    if (!g_active.load()) return interrupt ? TRUE : FALSE;
    g_ending = true;
    RestoreNow();
    // The next handler, in the end the system's, ends the process.
    return FALSE;
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* exception) {
    RestoreNow();
    return g_previousFilter != nullptr ? g_previousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

[[noreturn]] void OnTerminate() {
    RestoreNow();
    if (g_previousTerminate != nullptr) g_previousTerminate();
    std::abort();
}

void RestoreAtExit() {
    RestoreNow();
}

HANDLE OpenConsole(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

void CloseAll(State& s) {
    for (HANDLE* handle : {&s.input, &s.userScreen, &s.ours}) {
        if (*handle != INVALID_HANDLE_VALUE) CloseHandle(*handle);
        *handle = INVALID_HANDLE_VALUE;
    }
}

bool Fail(std::string& whyNot, const char* what, State& s) {
    whyNot = std::string(what) + ": " +
             platform::Error::FromSystem(static_cast<int>(GetLastError())).Reason();
    CloseAll(s);
    return false;
}

}  // namespace

bool Take(std::string& whyNot) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    if (g_taken.load()) {
        whyNot = "the console is already in use";
        return false;
    }
    State s;
    // The console itself, whatever standard input and output were redirected to.
    s.input = OpenConsole(L"CONIN$");
    s.userScreen = OpenConsole(L"CONOUT$");
    if (s.input == INVALID_HANDLE_VALUE || s.userScreen == INVALID_HANDLE_VALUE) {
        CloseAll(s);
        whyNot = "there is no console: start it in a console window or Windows Terminal";
        return false;
    }
    if (!GetConsoleMode(s.input, &s.inputMode))
        return Fail(whyNot, "cannot read the console's input modes", s);
    CONSOLE_SCREEN_BUFFER_INFOEX info{};
    info.cbSize = sizeof info;
    if (!GetConsoleScreenBufferInfoEx(s.userScreen, &info))
        return Fail(whyNot, "cannot read the console's size", s);
    s.havePalette = true;
    std::copy(std::begin(info.ColorTable), std::end(info.ColorTable), std::begin(s.userPalette));
    s.haveUserCaret = GetConsoleCursorInfo(s.userScreen, &s.userCaret) != 0;
    s.inputCodePage = GetConsoleCP();
    s.outputCodePage = GetConsoleOutputCP();
    s.userTitle = ConsoleTitle();

    s.ours =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (s.ours == INVALID_HANDLE_VALUE)
        return Fail(whyNot, "cannot create a console screen buffer", s);
    // Just the window, so that it scrolls nowhere.
    COORD window{static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
                 static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
    SetConsoleScreenBufferSize(s.ours, window);

    g_state = s;
    g_taken = true;
    SetConsoleCtrlHandler(OnControl, TRUE);
    g_previousFilter = SetUnhandledExceptionFilter(OnCrash);
    g_previousTerminate = std::set_terminate(OnTerminate);
    static bool atExit = std::atexit(RestoreAtExit) == 0;
    (void)atExit;
    Reenter();
    return true;
}

void Release() {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    if (!g_taken.load()) return;
    RestoreNow();
    SetConsoleCtrlHandler(OnControl, FALSE);
    SetUnhandledExceptionFilter(g_previousFilter);
    if (std::get_terminate() == OnTerminate) std::set_terminate(g_previousTerminate);
    g_previousFilter = nullptr;
    g_previousTerminate = nullptr;
    CloseAll(g_state);
    g_taken = false;
}

void Restore() {
    RestoreNow();
}

void Reenter() {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    if (!g_taken.load() || g_active.load() || g_ending.load()) return;
    // Active first, so that a control event from here on restores.
    g_active = true;
    // Hidden while still shown: a console that draws the caret of the buffer it
    // showed first (Wine's window does) keeps none of the user's over ours.
    if (g_state.haveUserCaret) {
        CONSOLE_CURSOR_INFO hidden = g_state.userCaret;
        hidden.bVisible = FALSE;
        SetConsoleCursorInfo(g_state.userScreen, &hidden);
    }
    SetConsoleActiveScreenBuffer(g_state.ours);
    SetConsoleMode(g_state.input, kOurInputMode);
    SetPalette(g_state.ours, kVgaPalette);
    if (!g_state.ourTitle.empty()) SetConsoleTitleW(g_state.ourTitle.c_str());
}

void SetTitle(const std::wstring& title) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    if (!g_taken.load() || title.empty()) return;
    g_state.ourTitle = title;
    if (g_active.load()) SetConsoleTitleW(title.c_str());
}

bool Active() {
    return g_active.load();
}

HANDLE Input() {
    return g_state.input;
}

HANDLE Screen() {
    return g_state.ours;
}

HANDLE UserScreen() {
    return g_state.userScreen;
}

}  // namespace tk::windows::session
