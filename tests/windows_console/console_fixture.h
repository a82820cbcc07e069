#pragma once

// What the console tests look at: the console itself, through handles of
// their own, beside the backend that has it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/win32.h"
#include "toolkit/windows/console_image.h"

namespace tk::windows::testing {

// A handle to the console's screen buffer that is active now, as a program
// opening the console now gets it.
class ActiveScreen {
  public:
    ActiveScreen()
        : handle_(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr)) {}
    ~ActiveScreen() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    ActiveScreen(const ActiveScreen&) = delete;
    ActiveScreen& operator=(const ActiveScreen&) = delete;
    HANDLE Get() const { return handle_; }

  private:
    HANDLE handle_;
};

inline HANDLE ConsoleInput() {
    static HANDLE input =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    return input;
}

inline DWORD InputMode() {
    DWORD mode = 0;
    GetConsoleMode(ConsoleInput(), &mode);
    return mode;
}

// `length` cells of a row of the active screen buffer.
inline std::vector<ConsoleCell> ReadCells(int col, int row, int length) {
    ActiveScreen screen;
    std::vector<CHAR_INFO> cells(static_cast<std::size_t>(length));
    SMALL_RECT area{static_cast<SHORT>(col), static_cast<SHORT>(row),
                    static_cast<SHORT>(col + length - 1), static_cast<SHORT>(row)};
    ReadConsoleOutputW(screen.Get(), cells.data(), COORD{static_cast<SHORT>(length), 1},
                       COORD{0, 0}, &area);
    std::vector<ConsoleCell> read;
    for (const CHAR_INFO& cell : cells)
        read.push_back(ConsoleCell{static_cast<char16_t>(cell.Char.UnicodeChar),
                                   static_cast<std::uint16_t>(cell.Attributes)});
    return read;
}

inline ConsoleCell ReadCell(int col, int row) {
    return ReadCells(col, row, 1).front();
}

inline std::u16string ReadText(int col, int row, int length) {
    std::u16string text;
    for (const ConsoleCell& cell : ReadCells(col, row, length)) text += cell.ch;
    return text;
}

// Writes text into the active screen buffer behind the backend's back.
inline void WriteText(int col, int row, std::u16string_view text, WORD attr = 0x07) {
    ActiveScreen screen;
    std::vector<CHAR_INFO> cells;
    for (char16_t ch : text) {
        CHAR_INFO cell{};
        cell.Char.UnicodeChar = static_cast<WCHAR>(ch);
        cell.Attributes = attr;
        cells.push_back(cell);
    }
    auto length = static_cast<SHORT>(text.size());
    SMALL_RECT area{static_cast<SHORT>(col), static_cast<SHORT>(row),
                    static_cast<SHORT>(col + length - 1), static_cast<SHORT>(row)};
    WriteConsoleOutputW(screen.Get(), cells.data(), COORD{length, 1}, COORD{0, 0}, &area);
}

inline INPUT_RECORD KeyRecord(bool down, WORD vk, wchar_t ch, DWORD state, WORD repeats = 1) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
    record.Event.KeyEvent.wRepeatCount = repeats;
    record.Event.KeyEvent.wVirtualKeyCode = vk;
    record.Event.KeyEvent.uChar.UnicodeChar = ch;
    record.Event.KeyEvent.dwControlKeyState = state;
    return record;
}

inline INPUT_RECORD MouseRecord(int col, int row, DWORD buttons, DWORD flags = 0) {
    INPUT_RECORD record{};
    record.EventType = MOUSE_EVENT;
    record.Event.MouseEvent.dwMousePosition =
        COORD{static_cast<SHORT>(col), static_cast<SHORT>(row)};
    record.Event.MouseEvent.dwButtonState = buttons;
    record.Event.MouseEvent.dwEventFlags = flags;
    return record;
}

// Puts records into the console's input as if typed.
inline void Inject(const std::vector<INPUT_RECORD>& records) {
    DWORD written = 0;
    WriteConsoleInputW(ConsoleInput(), records.data(), static_cast<DWORD>(records.size()),
                       &written);
    ASSERT_EQ(written, records.size());
}

// The program the console tests run beside themselves, in their folder.
inline std::wstring ChildProgram() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"vexlan_console_child.exe";
}

}  // namespace tk::windows::testing
