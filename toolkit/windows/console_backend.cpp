#include "toolkit/windows/console_backend.h"

#include <algorithm>
#include <vector>

#include "platform/windows/win32.h"
#include "toolkit/windows/console.h"
#include "toolkit/windows/console_keys.h"
#include "toolkit/windows/console_mouse.h"
#include "toolkit/windows/console_session.h"

namespace tk::windows {

// The console's numbers, written out in the plain headers that Linux builds too.
static_assert(kRightAltPressed == RIGHT_ALT_PRESSED && kLeftAltPressed == LEFT_ALT_PRESSED);
static_assert(kRightCtrlPressed == RIGHT_CTRL_PRESSED && kLeftCtrlPressed == LEFT_CTRL_PRESSED);
static_assert(kShiftPressed == SHIFT_PRESSED && kEnhancedKey == ENHANCED_KEY);
static_assert(kNumLockOn == NUMLOCK_ON && kScrollLockOn == SCROLLLOCK_ON &&
              kCapsLockOn == CAPSLOCK_ON);
static_assert(kLeftButton == FROM_LEFT_1ST_BUTTON_PRESSED &&
              kRightButton == RIGHTMOST_BUTTON_PRESSED &&
              kMiddleButton == FROM_LEFT_2ND_BUTTON_PRESSED);
static_assert(kMouseMoved == MOUSE_MOVED && kDoubleClick == DOUBLE_CLICK &&
              kMouseWheeled == MOUSE_WHEELED && kMouseHWheeled == MOUSE_HWHEELED);

namespace {

// Records beyond this many stay in the console's queue for the next read.
constexpr DWORD kReadRecords = 128;
// A key held down arrives as one record with a count; more than this many
// at once are the keyboard running ahead of the screen.
constexpr int kMaxRepeats = 16;

// The console's usual caret, a quarter of the cell.
constexpr DWORD kCaretHeight = 25;

}  // namespace

ConsoleBackend::~ConsoleBackend() {
    // A backend whose Start failed never took the session and must not release it.
    if (started_) session::Release();
}

bool ConsoleBackend::Start(std::string& whyNot) {
    if (!session::Take(whyNot)) return false;
    started_ = true;
    MeasureWindow();
    ChooseGrid();
    return true;
}

// Reads the window's size and fits our buffer to it, so that nothing
// scrolls; true when the size changed.
bool ConsoleBackend::MeasureWindow() {
    HANDLE screen = session::Screen();
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(screen, &info)) return false;
    int columns = info.srWindow.Right - info.srWindow.Left + 1;
    int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (info.dwSize.X != columns || info.dwSize.Y != rows) {
        SMALL_RECT whole{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
        SetConsoleWindowInfo(screen, TRUE, &whole);
        SetConsoleScreenBufferSize(screen,
                                   COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)});
        if (GetConsoleScreenBufferInfo(screen, &info)) {
            columns = info.srWindow.Right - info.srWindow.Left + 1;
            rows = info.srWindow.Bottom - info.srWindow.Top + 1;
        }
    }
    windowLeft_ = info.srWindow.Left;
    windowTop_ = info.srWindow.Top;
    return SetTerminalSize(columns, rows);
}

void ConsoleBackend::ShowFrame(const ScreenBuffer& frame, const Placement& placement) {
    Write(FrameImage(frame, placement), CursorOf(frame, placement));
}

void ConsoleBackend::ShowNotice(const std::vector<std::string>& lines,
                                const Placement& /*placement*/) {
    Write(NoticeImage(TerminalColumns(), TerminalRows(), lines), ConsoleCursor{});
}

// Writes the cells of the window that changed since the last image, then the cursor.
void ConsoleBackend::Write(ConsoleImage next, const ConsoleCursor& cursor) {
    std::vector<ConsoleArea> areas =
        shownValid_ ? ChangedAreas(shown_, next) : ChangedAreas(ConsoleImage{}, next);
    HANDLE screen = session::Screen();
    std::vector<CHAR_INFO> cells;
    bool written = true;
    for (const ConsoleArea& area : areas) {
        cells.clear();
        for (int row = area.row; row < area.row + area.rows; ++row) {
            const ConsoleCell* from = next.Row(row) + area.col;
            for (int col = 0; col < area.columns; ++col) {
                CHAR_INFO cell{};
                cell.Char.UnicodeChar = static_cast<WCHAR>(from[col].ch);
                cell.Attributes = from[col].attr;
                cells.push_back(cell);
            }
        }
        SMALL_RECT region{static_cast<SHORT>(windowLeft_ + area.col),
                          static_cast<SHORT>(windowTop_ + area.row),
                          static_cast<SHORT>(windowLeft_ + area.col + area.columns - 1),
                          static_cast<SHORT>(windowTop_ + area.row + area.rows - 1)};
        written &= WriteConsoleOutputW(
                       screen, cells.data(),
                       COORD{static_cast<SHORT>(area.columns), static_cast<SHORT>(area.rows)},
                       COORD{0, 0}, &region) != 0;
    }
    shown_ = std::move(next);
    shownValid_ = written;

    if (cursorKnown_ && cursor == cursorShown_) return;
    if (cursor.placed)
        SetConsoleCursorPosition(screen, COORD{static_cast<SHORT>(windowLeft_ + cursor.col),
                                               static_cast<SHORT>(windowTop_ + cursor.row)});
    CONSOLE_CURSOR_INFO shape{};
    if (GetConsoleCursorInfo(screen, &shape)) {
        // A buffer whose size was set may report a caret of no height, which
        // SetConsoleCursorInfo refuses: the caret would stay as it was.
        if (shape.dwSize < 1 || shape.dwSize > 100) shape.dwSize = kCaretHeight;
        shape.bVisible = cursor.visible ? TRUE : FALSE;
        SetConsoleCursorInfo(screen, &shape);
    }
    cursorShown_ = cursor;
    cursorKnown_ = true;
}

void ConsoleBackend::ForgetShown() {
    shownValid_ = false;
    cursorKnown_ = false;
}

void ConsoleBackend::Beep() {
    if (GivenBack()) return;
    DWORD written = 0;
    WriteConsoleW(session::Screen(), L"\a", 1, &written, nullptr);
}

void ConsoleBackend::SetTitle(const std::string& title) {
    session::SetTitle(platform::WideFromUtf8(PrintableTitle(title)));
}

bool ConsoleBackend::GiveBack() {
    session::Restore();
    return true;
}

void ConsoleBackend::SayOnGivenScreen(std::string_view line) {
    DWORD written = 0;
    const std::wstring text = platform::WideFromUtf8(line) + L"\r\n";
    WriteConsoleW(session::UserScreen(), text.data(), static_cast<DWORD>(text.size()), &written,
                  nullptr);
}

// Takes the console again after the interpreter: the buttons it saw held
// are forgotten and everything is drawn again.
void ConsoleBackend::TakeBack() {
    session::Reenter();
    mouse_.Reset();
    MeasureWindow();
    Disturbed();
}

void ConsoleBackend::CheckSize() {
    if (MeasureWindow()) Resized();
}

void ConsoleBackend::ReadInput() {
    INPUT_RECORD records[kReadRecords];
    DWORD count = 0;
    if (!ReadConsoleInputW(session::Input(), records, kReadRecords, &count)) {
        closed_ = true;
        return;
    }
    for (DWORD i = 0; i < count; ++i) {
        const INPUT_RECORD& record = records[i];
        if (record.EventType == KEY_EVENT) {
            const KEY_EVENT_RECORD& k = record.Event.KeyEvent;
            ConsoleKey key{k.bKeyDown != 0, k.wVirtualKeyCode,
                           static_cast<char16_t>(k.uChar.UnicodeChar), k.dwControlKeyState};
            if (std::optional<KeyEvent> translated = TranslateKey(key))
                Accept(InputEvent::Key(translated->keyCode, translated->ch, translated->shift),
                       std::clamp(static_cast<int>(k.wRepeatCount), 1, kMaxRepeats));
        } else if (record.EventType == MOUSE_EVENT) {
            const MOUSE_EVENT_RECORD& m = record.Event.MouseEvent;
            ConsoleMouse mouse{m.dwMousePosition.X - windowLeft_, m.dwMousePosition.Y - windowTop_,
                               m.dwButtonState, m.dwControlKeyState, m.dwEventFlags};
            for (const InputEvent& event : mouse_.Translate(mouse)) Accept(event);
        } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            CheckSize();
        }
    }
}

InputEvent ConsoleBackend::WaitEvent(std::optional<Clock::time_point> deadline) {
    for (;;) {
        if (std::optional<InputEvent> event = TakeQueued()) return *event;
        if (closed_ || !started_) return InputEvent::Of(InputEvent::kClosed);
        // Not every console reports its window's new size: look at every wait.
        CheckSize();
        if (HasQueued()) continue;
        if (deadline && Clock::now() >= *deadline) return InputEvent::Of(InputEvent::kTimer);
        DWORD waited = WaitForSingleObject(
            session::Input(),
            deadline ? static_cast<DWORD>(MillisecondsUntil(*deadline)) : INFINITE);
        if (waited == WAIT_OBJECT_0) {
            ReadInput();
        } else if (waited == WAIT_FAILED) {
            closed_ = true;
        }
    }
}

// Events taken and not yet handed out, after reading the records the
// console holds without waiting: records that make no event (a key's
// release, a focus change) do not hold the frame back.
bool ConsoleBackend::InputPending() {
    if (HasQueued()) return true;
    if (closed_ || !started_ || GivenBack()) return false;
    DWORD records = 0;
    if (!GetNumberOfConsoleInputEvents(session::Input(), &records) || records == 0) return false;
    ReadInput();
    return HasQueued();
}

std::unique_ptr<tk::Backend> Open(std::string& whyNot) {
    auto backend = std::make_unique<ConsoleBackend>();
    if (!backend->Start(whyNot)) return nullptr;
    return backend;
}

void Restore() {
    session::Restore();
}

}  // namespace tk::windows
