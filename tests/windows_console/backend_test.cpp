// The console backend on a real console (Wine's, on a pseudo-terminal under
// CTest): what it writes is read back from the console, input is put into
// the console as if typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/event_lines.h"
#include "toolkit/windows/console.h"
#include "toolkit/windows/console_backend.h"
#include "windows_console/console_fixture.h"

namespace tk::windows {
namespace {

using namespace std::chrono_literals;
using testing::Inject;
using testing::InputMode;
using testing::KeyRecord;
using testing::MouseRecord;
using testing::ReadCell;
using testing::ReadCells;
using testing::ReadText;
using testing::WriteText;
using vexlan::support::Describe;

// Tests mask the input mode with these bits while the backend is open, so that other bits the
// console may set don't matter.
constexpr DWORD kModesOfInterest = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                   ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT |
                                   ENABLE_QUICK_EDIT_MODE;
// Written to the user's screen before the backend opens: reading it back tells which screen buffer
// is active.
constexpr std::u16string_view kMarker = u"the user's own screen";
constexpr int kMarkerRow = 3;

// Gives each test an open backend on a console whose window holds the 80 columns of the grid. The
// backend is owned here, so the end of a test destroys it and gives the console back before the
// next SetUp reads the user's state.
class ConsoleBackendTest : public ::testing::Test {
  protected:
    // Marker, modes and window size are taken before Open, since afterwards they would describe
    // the backend's screen and not the user's. A failed ASSERT here keeps the test body from
    // running with a null backend.
    void SetUp() override {
        // Input left over from an earlier test would otherwise arrive as this test's first event.
        FlushConsoleInputBuffer(testing::ConsoleInput());
        WriteText(0, kMarkerRow, kMarker);
        userModes = InputMode();
        testing::ActiveScreen screen;
        CONSOLE_SCREEN_BUFFER_INFO info{};
        ASSERT_TRUE(GetConsoleScreenBufferInfo(screen.Get(), &info));
        // The window's edges are inclusive, hence the + 1: left 0 and right 79 make 80 columns.
        columns = info.srWindow.Right - info.srWindow.Left + 1;
        rows = info.srWindow.Bottom - info.srWindow.Top + 1;
        ASSERT_GE(columns, 80);
        ASSERT_GE(rows, 25);
        std::string whyNot;
        backend = Open(whyNot);
        ASSERT_TRUE(backend) << whyNot;
        where = PlaceGrid(columns, rows, backend->Rows());
    }

    // A frame of the grid's size with a few cells to know it by.
    ScreenBuffer Frame() const {
        ScreenBuffer frame(backend->Rows());
        // The fill is a visible glyph, blue on cyan (0x31), so a cell of the grid can't be taken
        // for the blank around it.
        frame.Fill(Cell{176, MakeAttr(kBlue, kCyan)});
        frame.At(0, 0) = Cell{201, MakeAttr(kBrightWhite, kBlue)};
        frame.At(1, 0) = Cell{'A', MakeAttr(kYellow, kRed)};
        return frame;
    }

    // Waits a little for the next event: a timer when none comes.
    std::string Next() { return Describe(backend->WaitEvent(backend->Now() + 200ms)); }

    // The whole input mode before Open. It must be back once the backend is gone, and while an
    // interpreter runs.
    DWORD userModes = 0;
    int columns = 0;
    int rows = 0;
    std::unique_ptr<Backend> backend;
    // Worked out once for the window as SetUp found it. It doesn't follow a resize, so a test that
    // changes the window must bring the old size back before using it again.
    Placement where;
};

std::wstring Title() {
    wchar_t title[256] = {};
    const DWORD length = GetConsoleTitleW(title, 256);
    return std::wstring(title, length);
}

TEST_F(ConsoleBackendTest, TakesTheConsoleAndGivesItBackAsItWas) {
    EXPECT_EQ(InputMode() & kModesOfInterest, DWORD{ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT})
        << "window and mouse input; no line input, echo, Ctrl+C processing or quick edit";
    // The reset has to come before Open. Assigning over a live backend would open the second while
    // the first still held the console, and the first would then restore the user's state
    // underneath it.
    backend.reset();
    ASSERT_TRUE(SetConsoleTitleW(L"the user's title"));
    std::string whyNot;
    backend = Open(whyNot);
    ASSERT_TRUE(backend) << whyNot;
    // The escape character becomes a single question mark, while the printable characters after it
    // stay.
    backend->SetTitle("Vexlan Editor - SAVE1.GAM\x1b]0;");
    EXPECT_EQ(Title(), L"Vexlan Editor - SAVE1.GAM?]0;") << "printable ASCII only";
    EXPECT_NE(ReadText(0, kMarkerRow, static_cast<int>(kMarker.size())), kMarker)
        << "a screen buffer of its own is active";
    backend.reset();
    // Compared without the mask: every mode bit must come back, not just those of interest.
    EXPECT_EQ(InputMode(), userModes);
    EXPECT_EQ(ReadText(0, kMarkerRow, static_cast<int>(kMarker.size())), kMarker)
        << "the user's screen buffer is active again, as it was";
    EXPECT_EQ(Title(), L"the user's title");
}

// Wine's console window keeps drawing the caret of the buffer it showed
// first: the user's caret is hidden while the editor runs, and shown again
// after it.
TEST_F(ConsoleBackendTest, TheUsersCaretIsHiddenWhileTheEditorRunsAndComesBack) {
    backend.reset();
    // Taken while no backend is open, so it still names the user's buffer after Open makes another
    // one active.
    testing::ActiveScreen user;  // the user's buffer, active again
    CONSOLE_CURSOR_INFO caret{};
    ASSERT_TRUE(GetConsoleCursorInfo(user.Get(), &caret));
    // Forced visible first: a caret that was hidden from the start would make the checks below say
    // nothing about hiding and restoring.
    caret.bVisible = TRUE;
    ASSERT_TRUE(SetConsoleCursorInfo(user.Get(), &caret));
    std::string whyNot;
    backend = Open(whyNot);
    ASSERT_TRUE(backend) << whyNot;
    ASSERT_TRUE(GetConsoleCursorInfo(user.Get(), &caret));
    EXPECT_FALSE(caret.bVisible);
    backend.reset();
    ASSERT_TRUE(GetConsoleCursorInfo(user.Get(), &caret));
    EXPECT_TRUE(caret.bVisible);
}

TEST_F(ConsoleBackendTest, AFrameIsWrittenAsCellsCentredInTheWindow) {
    backend->Present(Frame());
    EXPECT_EQ(ReadCell(where.originCol, where.originRow), (ConsoleCell{u'\u2554', 0x1F}));
    EXPECT_EQ(ReadCell(where.originCol + 1, where.originRow), (ConsoleCell{u'A', 0x4E}));
    EXPECT_EQ(ReadCell(where.originCol + 79, where.originRow + backend->Rows() - 1),
              (ConsoleCell{u'\u2591', 0x31}));
    // In a window of exactly 80 columns the grid starts at column 0 and there is no cell beside it
    // to read.
    if (where.originCol > 0) {
        EXPECT_EQ(ReadCell(where.originCol - 1, where.originRow), ConsoleCell{})
            << "blank beside the grid";
    }
}

// Text put on the screen behind the backend's back acts as a tracer: it survives where Present
// writes nothing and vanishes where a cell is written.
TEST_F(ConsoleBackendTest, OnlyTheCellsThatChangedAreWrittenAgain) {
    ScreenBuffer frame = Frame();
    backend->Present(frame);
    // Something else draws on the window: on a row that stays, and on one
    // that changes, beside and between the cells that change.
    const int row = where.originRow + 9;
    WriteText(where.originCol, where.originRow + 3, u"zz");
    WriteText(where.originCol, row, u"zz");
    WriteText(where.originCol + 20, row, u"z");
    // Columns 5 and 6 form one span and column 40 another. The 33 cells between them are too many
    // to bridge, so the z at column 20 must survive, as must those at 0 and 1 to the left of the
    // first change.
    frame.At(5, 9) = Cell{'x', MakeAttr(kBlack, kWhite)};
    frame.At(6, 9) = Cell{'y', MakeAttr(kBlack, kWhite)};
    frame.At(40, 9) = Cell{'w', MakeAttr(kBlack, kWhite)};
    frame.At(5, 10) = Cell{'v', MakeAttr(kBlack, kWhite)};
    backend->Present(frame);
    EXPECT_EQ(ReadText(where.originCol, where.originRow + 3, 2), u"zz") << "an unchanged row stays";
    // The changed row reads as the whole row written again, but for the
    // cells nobody needed to write.
    ConsoleImage image = FrameImage(frame, where);
    // The expected row starts as the full image of the new frame, then gets the three tracers
    // back, so one comparison covers both written and skipped cells.
    std::vector<ConsoleCell> expected(image.Row(row), image.Row(row) + columns);
    for (int col : {where.originCol, where.originCol + 1, where.originCol + 20})
        expected[static_cast<std::size_t>(col)] = ConsoleCell{u'z', 0x07};
    EXPECT_EQ(ReadCells(0, row, columns), expected);
    EXPECT_EQ(ReadCell(where.originCol + 5, row + 1), (ConsoleCell{u'v', 0x70}));
}

TEST_F(ConsoleBackendTest, TheCursorStandsOnTheFocusAndShowsAsTheFrameSays) {
    ScreenBuffer frame = Frame();
    frame.cursorCol = 3;
    frame.cursorRow = 4;
    frame.cursorVisible = true;
    backend->Present(frame);
    // Taken after Open, so this is the backend's own buffer and the caret read from it is the one
    // the frame controls.
    testing::ActiveScreen screen;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(screen.Get(), &info));
    EXPECT_EQ(info.dwCursorPosition.X, where.originCol + 3);
    EXPECT_EQ(info.dwCursorPosition.Y, where.originRow + 4);
    CONSOLE_CURSOR_INFO cursor{};
    ASSERT_TRUE(GetConsoleCursorInfo(screen.Get(), &cursor));
    EXPECT_TRUE(cursor.bVisible);
    // No cell changes between the two frames, so the caret's visibility has to be applied even
    // when there is nothing to write.
    frame.cursorVisible = false;
    backend->Present(frame);
    ASSERT_TRUE(GetConsoleCursorInfo(screen.Get(), &cursor));
    EXPECT_FALSE(cursor.bVisible);
}

// A caret shown by someone else (the interpreter, the console itself) goes
// again with Ctrl+L, where no text box wants it.
TEST_F(ConsoleBackendTest, CtrlLHidesACaretShownBehindItsBack) {
    ScreenBuffer frame = Frame();
    frame.cursorVisible = false;
    backend->Present(frame);
    testing::ActiveScreen screen;
    CONSOLE_CURSOR_INFO cursor{};
    ASSERT_TRUE(GetConsoleCursorInfo(screen.Get(), &cursor));
    ASSERT_FALSE(cursor.bVisible);
    // Set through the console directly, so what the backend remembers still says hidden and a
    // plain Present has no reason to touch the caret.
    cursor.bVisible = TRUE;
    ASSERT_TRUE(SetConsoleCursorInfo(screen.Get(), &cursor));
    backend->Present(frame);  // the same frame: nothing to change, as far as it knows
    Inject({KeyRecord(true, 'L', L'\x0c', LEFT_CTRL_PRESSED)});
    EXPECT_EQ(Next(), "timer");  // the redraw is the backend's own, no event
    ASSERT_TRUE(GetConsoleCursorInfo(screen.Get(), &cursor));
    EXPECT_FALSE(cursor.bVisible);
}

TEST_F(ConsoleBackendTest, KeysAndTheMouseArriveAsTheToolkitsEvents) {
    backend->Present(Frame());
    int col = where.originCol + 5;
    int row = where.originRow + 5;
    // Pressing Alt alone, the releases and Ctrl+L give no event, while a repeat count of 3 gives
    // three. Mouse positions lose the grid's origin, so a drag to column origin + 7 is reported at
    // 7. The wheel's direction is the sign of the high word, here positive for up.
    Inject({
        // Alt+F as Wine sends it: Alt down, F with the Alt flag, Alt up with the character.
        KeyRecord(true, VK_MENU, 0, LEFT_ALT_PRESSED), KeyRecord(true, 'F', L'f', LEFT_ALT_PRESSED),
        KeyRecord(false, 'F', L'f', LEFT_ALT_PRESSED), KeyRecord(false, VK_MENU, L'f', 0),
        KeyRecord(true, 'A', L'a', 0, 3),  // held: three at once
        KeyRecord(true, VK_F10, 0, 0),
        KeyRecord(true, 'L', L'\x0c', LEFT_CTRL_PRESSED),  // the backend's own redraw key
        MouseRecord(col, row, FROM_LEFT_1ST_BUTTON_PRESSED),
        MouseRecord(col + 2, row, FROM_LEFT_1ST_BUTTON_PRESSED, MOUSE_MOVED),
        MouseRecord(col + 2, row, 0), MouseRecord(col, row, 0x00780000, MOUSE_WHEELED),
        MouseRecord(0, 0, FROM_LEFT_1ST_BUTTON_PRESSED),  // beside the grid
    });
    // Nine events, in the order injected; the timer at the end shows that the press beside the
    // grid and the other silent records left nothing behind.
    for (const char* expected :
         {"key 70 ch 0 shift 4", "key 65 ch 97 shift 0", "key 65 ch 97 shift 0",
          "key 65 ch 97 shift 0", "key 121 ch 0 shift 0", "mouse press button 0 at 5,5 shift 0",
          "mouse drag button 0 at 7,5 shift 0", "mouse release button 0 at 7,5 shift 0",
          "mouse wheel-up button 0 at 5,5 shift 0", "timer"})
        EXPECT_EQ(Next(), expected);
}

TEST_F(ConsoleBackendTest, InputWaitsWhileTheConsoleHoldsRecordsThatMakeEvents) {
    backend->Present(Frame());
    EXPECT_FALSE(backend->InputPending());
    // Down, up, down: three records but two events, so the release in the middle must neither
    // count as input nor hide the press after it.
    Inject({KeyRecord(true, VK_DOWN, 0, ENHANCED_KEY), KeyRecord(false, VK_DOWN, 0, ENHANCED_KEY),
            KeyRecord(true, VK_DOWN, 0, ENHANCED_KEY)});
    EXPECT_TRUE(backend->InputPending());
    EXPECT_EQ(Next(), "key 40 ch 0 shift 0");
    EXPECT_TRUE(backend->InputPending()) << "the second Down, read already";
    EXPECT_EQ(Next(), "key 40 ch 0 shift 0");
    EXPECT_FALSE(backend->InputPending());
    Inject({KeyRecord(false, VK_DOWN, 0, ENHANCED_KEY)});
    EXPECT_FALSE(backend->InputPending()) << "a release alone makes no event to wait for";
    EXPECT_EQ(Next(), "timer");
}

TEST_F(ConsoleBackendTest, AWaitWithADeadlineEndsThereAsATimer) {
    Clock::time_point deadline = Clock::now() + 50ms;
    EXPECT_EQ(Describe(backend->WaitEvent(deadline)), "timer");
    // Only the early side is checked: a wait may end late on a busy machine, but ending early
    // would fire a timer before it is due.
    EXPECT_GE(Clock::now(), deadline);
}

TEST_F(ConsoleBackendTest, AWindowTooSmallShowsTheNoticeAndTakesNoKeys) {
    ScreenBuffer frame = Frame();
    // The active area is the whole grid, so no partial view can hold it and a window of 60 x 20
    // has to show the notice.
    frame.activeArea = Rect{0, 0, kScreenColumns, backend->Rows()};
    frame.wantedArea = frame.activeArea;
    backend->Present(frame);
    testing::ActiveScreen screen;
    // Inclusive edges again: 0 to 59 and 0 to 19 are 60 columns and 20 rows.
    SMALL_RECT smaller{0, 0, 59, 19};
    ASSERT_TRUE(SetConsoleWindowInfo(screen.Get(), TRUE, &smaller));
    // No event says so: the size is looked at on every wait.
    EXPECT_EQ(Next(), "resize");
    // At 54 characters the notice fits on one row of 60, so it can be read back without a wrap.
    std::u16string notice = u"Please enlarge the terminal to 80 x 25 (it is 60 x 20)";
    EXPECT_EQ(ReadText(0, 0, static_cast<int>(notice.size())), notice);
    Inject({KeyRecord(true, 'A', L'a', 0)});
    EXPECT_EQ(Next(), "timer") << "a key must not act on windows nobody sees";

    // The buffer gets its full size before the window, because a console window can't reach beyond
    // its buffer.
    COORD whole{static_cast<SHORT>(columns), static_cast<SHORT>(rows)};
    ASSERT_TRUE(SetConsoleScreenBufferSize(screen.Get(), whole));
    SMALL_RECT back{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    ASSERT_TRUE(SetConsoleWindowInfo(screen.Get(), TRUE, &back));
    INPUT_RECORD resized{};
    resized.EventType = WINDOW_BUFFER_SIZE_EVENT;
    resized.Event.WindowBufferSizeEvent.dwSize = whole;
    Inject({resized});
    EXPECT_EQ(Next(), "resize");
    // No Present came in between, so the backend drew this from the frame it was last given. The
    // window has its first size again, which makes the fixture's placement valid here.
    EXPECT_EQ(ReadCell(where.originCol, where.originRow), (ConsoleCell{u'\u2554', 0x1F}))
        << "the grid back in the window";
}

TEST_F(ConsoleBackendTest, AnInterpreterThatIsNotThereIsFoundOutWithTheScreenKept) {
    backend->Present(Frame());
    EXPECT_EQ(backend->RunInteractive("no-such-interpreter-here.exe").Kind(),
              platform::ErrorKind::kNotFound);
    EXPECT_EQ(ReadCell(where.originCol, where.originRow), (ConsoleCell{u'\u2554', 0x1F}));
    // A timer and not a redraw: the screen was never handed over, so the caller isn't asked for a
    // new frame.
    EXPECT_EQ(Next(), "timer");
}

TEST_F(ConsoleBackendTest, TheInterpreterRunsOnTheUsersScreenAndTheFrameComesBack) {
    backend->Present(Frame());
    std::wstring report = testing::ChildProgram() + L".report";
    // A report left by an earlier run could otherwise pass for this one's.
    DeleteFileW(report.c_str());
    // The child inherits the environment, so the variable must be set before the run. It is
    // cleared straight after, to keep it from children started later.
    ASSERT_TRUE(SetEnvironmentVariableW(L"VEXLAN_CONSOLE_CHILD", (L"inspect:" + report).c_str()));
    EXPECT_TRUE(backend->RunInteractive(platform::Utf8FromWide(testing::ChildProgram())).Ok());
    SetEnvironmentVariableW(L"VEXLAN_CONSOLE_CHILD", nullptr);

    // Read as soon as RunInteractive returns, which relies on that call waiting until the child
    // has ended.
    std::ifstream in{std::filesystem::path(report)};
    std::string reported((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DeleteFileW(report.c_str());
    char expected[64];
    (void)std::snprintf(expected, sizeof expected, "modes %lx\n", userModes);
    // The child must have seen the user's full input mode, not the one the backend sets for
    // itself.
    EXPECT_NE(reported.find(expected), std::string::npos) << reported;
    EXPECT_NE(reported.find("Type exit to return."), std::string::npos)
        << "the user's screen buffer was active\n"
        << reported;
    // Unlike a failed start, a finished run gives a redraw event. The frame must be on the screen
    // again and the backend's input modes set once more, though the test presents nothing itself.
    EXPECT_EQ(Next(), "redraw");
    EXPECT_EQ(ReadCell(where.originCol, where.originRow), (ConsoleCell{u'\u2554', 0x1F}));
    EXPECT_EQ(InputMode() & kModesOfInterest, DWORD{ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT});
}

}  // namespace
}  // namespace tk::windows
