/*
 * Checks the headless backend on its own, mostly without an App: what events its script yields, in
 * what order, and what it hands back of a presented frame and a title. Input is queued first and
 * then drawn out with WaitEvent, one event per call, until kClosed marks the end. The tests that
 * drive windows rely on this behaviour for their input and screen text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/toolkit/core_fixture.h"

namespace tk::testing {
namespace {

TEST(CoreHeadless, TypedAndPressedKeysArriveAsATerminalReportsThem) {
    struct Case {
        const char* what;
        std::function<void(HeadlessBackend&)> script;
        KeyEvent expected;
    };
    // The expected values are key code, character and shift state. Typing "!" must give the key
    // '1' with Shift held and the character '!', while a key without a character, such as an
    // arrow, gives 0.
    const Case cases[] = {
        {"letter", [](HeadlessBackend& b) { b.Type("a"); }, {'A', 'a', kShiftNone}},
        {"capital", [](HeadlessBackend& b) { b.Type("Q"); }, {'Q', 'Q', kShift}},
        {"digit", [](HeadlessBackend& b) { b.Type("7"); }, {'7', '7', kShiftNone}},
        {"punctuation", [](HeadlessBackend& b) { b.Type("-"); }, {189, '-', kShiftNone}},
        {"shifted symbol", [](HeadlessBackend& b) { b.Type("!"); }, {'1', '!', kShift}},
        {"code page 437 byte", [](HeadlessBackend& b) { b.Type("\x82"); }, {kKeyPacket, 0x82, 0}},
        {"control byte", [](HeadlessBackend& b) { b.Type("\x03"); }, {'C', 3, kCtrl}},
        {"backspace", [](HeadlessBackend& b) { b.Type("\b"); }, {kKeyBackspace, 8, kShiftNone}},
        {"space", [](HeadlessBackend& b) { b.Type(" "); }, {kKeySpace, ' ', kShiftNone}},
        {"enter", [](HeadlessBackend& b) { b.Type("\r"); }, {kKeyEnter, 0, kShiftNone}},
        {"alt+letter", [](HeadlessBackend& b) { b.Key('F', kAlt); }, {'F', 0, kAlt}},
        {"ctrl+letter", [](HeadlessBackend& b) { b.Key('C', kCtrl); }, {'C', 3, kCtrl}},
        // The byte of Ctrl+H is Backspace's: a terminal never reports it as Ctrl+H.
        {"ctrl+h", [](HeadlessBackend& b) { b.Key('H', kCtrl); }, {'H', 0, kCtrl}},
        {"shifted symbol key", [](HeadlessBackend& b) { b.Key(191, kShift); }, {191, '?', kShift}},
        {"plain key", [](HeadlessBackend& b) { b.Key('F'); }, {'F', 'f', kShiftNone}},
        {"arrow", [](HeadlessBackend& b) { b.Key(kKeyDown, kShift); }, {kKeyDown, 0, kShift}},
        {"backspace key", [](HeadlessBackend& b) { b.Key(kKeyBackspace); }, {kKeyBackspace, 8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh backend for each case, so that nothing queued earlier can be read in its place.
        HeadlessBackend backend;
        c.script(backend);
        InputEvent event = backend.WaitEvent();
        ASSERT_EQ(event.type, InputEvent::kKey);
        EXPECT_EQ(event.key.keyCode, c.expected.keyCode);
        EXPECT_EQ(event.key.ch, c.expected.ch);
        EXPECT_EQ(event.key.shift, c.expected.shift);
        // The script must be used up now: one keystroke gives exactly one event, with no separate
        // event for Shift or Ctrl.
        EXPECT_EQ(backend.WaitEvent().type, InputEvent::kClosed);
    }
    HeadlessBackend backend;
    // The error comes from Type itself, when the text is queued, not later when the event is read.
    EXPECT_THROW(backend.Type("\x1c"), RuntimeError) << "no key types it alone";
}

TEST(CoreHeadless, ClicksStepsAndTheEndOfTheScript) {
    HeadlessBackend backend(43);
    int stepped = 0;
    // Click queues two events, press and release, and Then adds the step behind them.
    backend.Click(3, 4).Then([&] { ++stepped; });
    InputEvent press = backend.WaitEvent();
    EXPECT_EQ(press.mouse.action, MouseEvent::kPress);
    EXPECT_EQ(press.mouse.col, 3);
    EXPECT_EQ(press.mouse.row, 4);
    EXPECT_EQ(backend.WaitEvent().mouse.action, MouseEvent::kRelease);
    EXPECT_EQ(stepped, 0);  // a step runs only when the loop reaches it
    // Reaching the step runs it and yields a redraw event, so a loop waiting for input still gets
    // something to dispatch.
    EXPECT_EQ(backend.WaitEvent().type, InputEvent::kRedraw);
    EXPECT_EQ(stepped, 1);
    EXPECT_TRUE(backend.ScriptDone());
    EXPECT_EQ(backend.WaitEvent().type, InputEvent::kClosed);
    EXPECT_EQ(backend.Rows(), 43);
    // The row count is checked on construction: 43 is accepted above, 30 is refused.
    EXPECT_THROW(HeadlessBackend(30), RuntimeError);
}

TEST(CoreHeadless, TheDumpShowsTheGlyphsOfThePresentedFrame) {
    HeadlessBackend backend;
    ScreenBuffer frame(25);
    frame.Put(0, 0, Cell{0xC9, 0x07});
    frame.Put(1, 0, Cell{'A', 0x07});
    // The last cell of the 80 by 25 screen, so that both ends of the frame are covered.
    frame.Put(79, 24, Cell{0x01, 0x07});
    backend.Present(frame);
    EXPECT_EQ(backend.Text(0, 0, 3), "╔A ");
    // The offset is in bytes and works because the 79 cells before the glyph are blanks of one
    // byte each.
    EXPECT_EQ(backend.Row(24).substr(79), "☺");
    std::string dump = backend.Dump();
    // Newlines stand between the 25 rows and none follows the last, hence 24.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 24);
    EXPECT_EQ(backend.Presents(), 1);
}

// What a backend is given as the window's title can hold no control byte.
TEST(CoreHeadless, TitleBytesThatAreNotPrintableArriveAsQuestionMarks) {
    HeadlessBackend backend;
    App app{backend};
    // The length is given because the text holds a zero byte, which would otherwise end it early.
    // Of the 11 bytes, five are replaced, each by one question mark, so the length stays the same;
    // the printable "]0;" is kept.
    app.SetTitle(std::string("A\x1b]0;B\a\x7f\xe9\0Z", 11));
    EXPECT_EQ(backend.Title(), "A?]0;B????Z");
}

}  // namespace
}  // namespace tk::testing
