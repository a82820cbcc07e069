#include "toolkit/windows/console_backend.h"

#include <algorithm>
#include <vector>

#include "platform/interpreter.h"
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

constexpr DWORD kReadRecords = 128;
// A key held down arrives as one record with a count; more than this many
// at once are the keyboard running ahead of the screen.
constexpr int kMaxRepeats = 16;

DWORD MillisecondsUntil(Clock::time_point deadline) {
    auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    // Round up, so the wait never ends just before the deadline and spins.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<DWORD>(std::min<long long>(ms, 60'000));
}

// The console's usual caret, a quarter of the cell.
constexpr DWORD kCaretHeight = 25;

bool IsRedrawKey(const KeyEvent& key) {
    return key.keyCode == 'L' && key.shift == kCtrl;
}

}  // namespace

ConsoleBackend::~ConsoleBackend() {
    if (started_) session::Release();
}

bool ConsoleBackend::Start(std::string& whyNot) {
    if (!session::Take(whyNot)) return false;
    started_ = true;
    MeasureWindow();
    rows_ = ChooseGridRows(windowRows_);
    last_ = ScreenBuffer(rows_);
    Place();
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
    bool changed = columns != windowColumns_ || rows != windowRows_;
    windowColumns_ = columns;
    windowRows_ = rows;
    return changed;
}

void ConsoleBackend::Place() {
    placement_ = PlaceView(windowColumns_, windowRows_, rows_, last_.activeArea, last_.wantedArea,
                           placement_);
}

// Writes the rows of the window that changed since the last frame, then the cursor.
void ConsoleBackend::Show() {
    if (suspended_ || !haveFrame_) return;
    ConsoleImage next = placement_.fits
                            ? FrameImage(last_, placement_)
                            : NoticeImage(windowColumns_, windowRows_, TooSmallNotice(placement_));
    std::vector<RowRun> runs =
        shownValid_ ? ChangedRows(shown_, next) : std::vector<RowRun>{{0, next.Rows()}};
    HANDLE screen = session::Screen();
    std::vector<CHAR_INFO> cells;
    bool written = true;
    for (const RowRun& run : runs) {
        if (run.count <= 0 || next.Columns() <= 0) continue;
        cells.clear();
        for (int row = run.first; row < run.first + run.count; ++row) {
            const ConsoleCell* from = next.Row(row);
            for (int col = 0; col < next.Columns(); ++col) {
                CHAR_INFO cell{};
                cell.Char.UnicodeChar = static_cast<WCHAR>(from[col].ch);
                cell.Attributes = from[col].attr;
                cells.push_back(cell);
            }
        }
        SMALL_RECT area{static_cast<SHORT>(windowLeft_), static_cast<SHORT>(windowTop_ + run.first),
                        static_cast<SHORT>(windowLeft_ + next.Columns() - 1),
                        static_cast<SHORT>(windowTop_ + run.first + run.count - 1)};
        written &= WriteConsoleOutputW(
                       screen, cells.data(),
                       COORD{static_cast<SHORT>(next.Columns()), static_cast<SHORT>(run.count)},
                       COORD{0, 0}, &area) != 0;
    }
    shown_ = std::move(next);
    shownValid_ = written;

    ConsoleCursor cursor = placement_.fits ? CursorOf(last_, placement_) : ConsoleCursor{};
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

void ConsoleBackend::Redraw() {
    shownValid_ = false;
    cursorKnown_ = false;
    Show();
}

void ConsoleBackend::Present(const ScreenBuffer& frame) {
    last_ = frame;
    haveFrame_ = true;
    Place();
    Show();
}

void ConsoleBackend::Beep() {
    if (suspended_) return;
    DWORD written = 0;
    WriteConsoleW(session::Screen(), L"\a", 1, &written, nullptr);
}

void ConsoleBackend::SetTitle(const std::string& title) {
    session::SetTitle(platform::WideFromUtf8(PrintableTitle(title)));
}

platform::Error ConsoleBackend::RunInteractive(const std::string& program) {
    platform::Result<std::string> file = platform::FindProgram(program);
    if (file.Failed()) return file.GetError();  // said on the screen still shown
    session::Restore();
    suspended_ = true;
    DWORD written = 0;
    const std::wstring hint = L"Type exit to return.\r\n";
    WriteConsoleW(session::UserScreen(), hint.data(), static_cast<DWORD>(hint.size()), &written,
                  nullptr);
    platform::Error error = platform::RunAndWait(*file);
    ReturnToConsole();
    return error;
}

// Takes the console again after the interpreter, redraws everything and
// tells the toolkit the screen was disturbed.
void ConsoleBackend::ReturnToConsole() {
    session::Reenter();
    suspended_ = false;
    mouse_.Reset();
    MeasureWindow();
    Place();
    Redraw();
    queue_.push_back(InputEvent::Of(InputEvent::kRedraw));
}

void ConsoleBackend::AcceptKey(const KeyEvent& key, int repeats) {
    // Only the notice is on screen: a key must not act on windows nobody sees.
    if (!placement_.fits) return;
    if (IsRedrawKey(key)) {
        Redraw();  // Ctrl+L: paint the whole window again, as terminal programs do
        return;
    }
    for (int i = 0; i < repeats; ++i)
        queue_.push_back(InputEvent::Key(key.keyCode, key.ch, key.shift));
}

void ConsoleBackend::AcceptMouse(const ConsoleMouse& mouse) {
    for (const InputEvent& event : mouse_.Translate(mouse)) {
        if (std::optional<MouseEvent> onGrid = MouseOnGrid(event.mouse, placement_)) {
            InputEvent moved = event;
            moved.mouse = *onGrid;
            queue_.push_back(moved);
        }
    }
}

void ConsoleBackend::CheckSize() {
    if (!MeasureWindow()) return;
    Place();
    Redraw();
    queue_.push_back(InputEvent::Of(InputEvent::kResize));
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
                AcceptKey(*translated,
                          std::clamp(static_cast<int>(k.wRepeatCount), 1, kMaxRepeats));
        } else if (record.EventType == MOUSE_EVENT) {
            const MOUSE_EVENT_RECORD& m = record.Event.MouseEvent;
            AcceptMouse(ConsoleMouse{m.dwMousePosition.X - windowLeft_,
                                     m.dwMousePosition.Y - windowTop_, m.dwButtonState,
                                     m.dwControlKeyState, m.dwEventFlags});
        } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            CheckSize();
        }
    }
}

InputEvent ConsoleBackend::WaitEvent(std::optional<Clock::time_point> deadline) {
    for (;;) {
        if (!queue_.empty()) {
            InputEvent event = queue_.front();
            queue_.pop_front();
            return event;
        }
        if (closed_ || !started_) return InputEvent::Of(InputEvent::kClosed);
        // Not every console reports its window's new size: look at every wait.
        CheckSize();
        if (!queue_.empty()) continue;
        if (deadline && Clock::now() >= *deadline) return InputEvent::Of(InputEvent::kTimer);
        DWORD waited = WaitForSingleObject(session::Input(),
                                           deadline ? MillisecondsUntil(*deadline) : INFINITE);
        if (waited == WAIT_OBJECT_0) {
            ReadInput();
        } else if (waited == WAIT_FAILED) {
            closed_ = true;
        }
    }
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
