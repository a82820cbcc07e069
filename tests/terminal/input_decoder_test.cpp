/*
 * Feeds byte strings to InputDecoder and compares the key and mouse events that come out, written
 * as text lines, with the lines expected. One shared table of complete sequences is decoded whole,
 * cut in two at each byte, and one byte at a time, which must make no difference. The remaining
 * tests cover what depends on time or on state between reads: a held Esc, sequences cut short,
 * pastes, the synchronized output answer, Latin-1 input and overlong noise. Time is an argument of
 * Feed and Expire, so the tests step through delays by passing later time points and never sleep.
 */
#include "toolkit/vt/input_decoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "terminal/describe.h"
#include "toolkit/vt/key_tables.h"

namespace tk::terminal {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::KeyLine;
using testing::MouseLine;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

constexpr auto kDelay = 40ms;
// An arbitrary zero point; the tests use only offsets from it, so the real clock has no part in
// the results.
const Clock::time_point kStart{};

struct Case {
    const char* name;
    std::string bytes;
    Lines expected;
};

// Builds an X10 mouse report from 0-based cells: the button bits are offset by 32 and the 1-based
// cell by 32 again, hence 33. X10(0, 9, 4) ends in the bytes 32, 42 and 37. Column 150 gives 183,
// a byte that is not valid UTF-8 here, so the decoder has to take the three bytes raw.
std::string X10(int bits, int col, int row) {
    return std::string("\x1b[M") + static_cast<char>(32 + bits) + static_cast<char>(33 + col) +
           static_cast<char>(33 + row);
}

// Each entry must be complete in itself: three tests share the table, and one of them requires
// that no deadline is left after the last byte. A lone Esc therefore belongs in the timeout tests.
// Literals such as "\x1b" "f" are split because a hex escape takes in every hex digit that
// follows, so "\x1bf" would be read as one escape too large for a char.
const std::vector<Case>& Cases() {
    // Characters with no key of their own are expected as kKeyPacket with a code page byte, not
    // the Unicode value: U+00FC gives 129 and U+2591 gives 176, while the euro sign has no such
    // byte and gives nothing. Meta letters are the letter plus 0x80: U+00C1 is 0x41 + 0x80, so
    // Alt+Shift+A. U+00E0 less 0x80 is 0x60, a backquote and no letter, so it stays an accented
    // character. In mouse reports 4 is Shift, 16 Ctrl, 32 motion and 64 the wheel, so 35 is motion
    // (32) with no button (3).
    static const std::vector<Case> cases = {
        // Characters
        {"lower letter", "a", {KeyLine('A', 'a')}},
        {"capital letter", "Q", {KeyLine('Q', 'Q', kShift)}},
        {"digit", "7", {KeyLine('7', '7')}},
        {"space", " ", {KeyLine(kKeySpace, ' ')}},
        {"punctuation", ",", {KeyLine(188, ',')}},
        {"shifted symbol", "!", {KeyLine('1', '!', kShift)}},
        {"shifted punctuation", "?", {KeyLine(191, '?', kShift)}},
        {"utf-8 u umlaut", "\xc3\xbc", {KeyLine(kKeyPacket, 129)}},
        // xterm as it ships sends Meta by setting the eighth bit: Alt+F is U+00E6.
        {"utf-8 eight-bit meta f", "\xc3\xa6", {KeyLine('F', 0, kAlt)}},
        {"utf-8 eight-bit meta shift a", "\xc3\x81", {KeyLine('A', 0, kAlt | kShift)}},
        {"utf-8 eight-bit meta z", "\xc3\xba", {KeyLine('Z', 0, kAlt)}},
        {"utf-8 a grave is no meta letter", "\xc3\xa0", {KeyLine(kKeyPacket, 133)}},
        {"utf-8 light shade", "\xe2\x96\x91", {KeyLine(kKeyPacket, 176)}},
        {"utf-8 without a code page form", "\xe2\x82\xac", {}},
        {"utf-8 picture of a control code", "\xe2\x98\xba", {}},
        {"invalid byte then letter",
         "\xff"
         "b",
         {KeyLine('B', 'b')}},
        {"overlong utf-8 slash", "\xc0\xaf", {}},
        // Controls
        {"enter", "\r", {KeyLine(kKeyEnter)}},
        {"line feed as enter", "\n", {KeyLine(kKeyEnter)}},
        {"tab", "\t", {KeyLine(kKeyTab)}},
        {"backspace as DEL", "\x7f", {KeyLine(kKeyBackspace, 8)}},
        {"backspace as BS", "\x08", {KeyLine(kKeyBackspace, 8)}},
        {"ctrl c is a key", "\x03", {KeyLine('C', 3, kCtrl)}},
        {"ctrl a", "\x01", {KeyLine('A', 1, kCtrl)}},
        // CSI and SS3 keys
        {"up", "\x1b[A", {KeyLine(kKeyUp)}},
        {"down", "\x1b[B", {KeyLine(kKeyDown)}},
        {"right", "\x1b[C", {KeyLine(kKeyRight)}},
        {"left", "\x1b[D", {KeyLine(kKeyLeft)}},
        {"home", "\x1b[H", {KeyLine(kKeyHome)}},
        {"end", "\x1b[F", {KeyLine(kKeyEnd)}},
        {"ss3 up", "\x1bOA", {KeyLine(kKeyUp)}},
        {"ss3 home", "\x1bOH", {KeyLine(kKeyHome)}},
        {"ss3 f1", "\x1bOP", {KeyLine(kKeyF1)}},
        {"ss3 f4", "\x1bOS", {KeyLine(kKeyF4)}},
        {"ss3 keypad enter", "\x1bOM", {KeyLine(kKeyEnter)}},
        {"ss3 shift f1", "\x1bO2P", {KeyLine(kKeyF1, 0, kShift)}},
        {"home tilde", "\x1b[1~", {KeyLine(kKeyHome)}},
        {"insert", "\x1b[2~", {KeyLine(kKeyInsert)}},
        {"delete", "\x1b[3~", {KeyLine(kKeyDelete)}},
        {"end tilde", "\x1b[4~", {KeyLine(kKeyEnd)}},
        {"page up", "\x1b[5~", {KeyLine(kKeyPageUp)}},
        {"page down", "\x1b[6~", {KeyLine(kKeyPageDown)}},
        {"f5", "\x1b[15~", {KeyLine(kKeyF5)}},
        {"f6", "\x1b[17~", {KeyLine(kKeyF6)}},
        {"f10", "\x1b[21~", {KeyLine(kKeyF10)}},
        {"f11", "\x1b[23~", {KeyLine(kKeyF11)}},
        {"f12", "\x1b[24~", {KeyLine(kKeyF12)}},
        {"linux console f1", "\x1b[[A", {KeyLine(kKeyF1)}},
        {"linux console f5", "\x1b[[E", {KeyLine(kKeyF5)}},
        {"shift tab", "\x1b[Z", {KeyLine(kKeyTab, 0, kShift)}},
        // xterm modifiers
        {"shift up", "\x1b[1;2A", {KeyLine(kKeyUp, 0, kShift)}},
        {"alt down", "\x1b[1;3B", {KeyLine(kKeyDown, 0, kAlt)}},
        {"ctrl right", "\x1b[1;5C", {KeyLine(kKeyRight, 0, kCtrl)}},
        {"ctrl alt shift left", "\x1b[1;8D", {KeyLine(kKeyLeft, 0, kShift | kAlt | kCtrl)}},
        {"ctrl delete", "\x1b[3;5~", {KeyLine(kKeyDelete, 0, kCtrl)}},
        {"shift f10", "\x1b[21;2~", {KeyLine(kKeyF10, 0, kShift)}},
        {"ctrl f1", "\x1b[1;5P", {KeyLine(kKeyF1, 0, kCtrl)}},
        {"rxvt shift insert", "\x1b[2$", {KeyLine(kKeyInsert, 0, kShift)}},
        // A terminal's answer to the question asked at start is no key.
        {"mode report, then a key", "\x1b[?2026;2$ya", {KeyLine('A', 'a')}},
        {"rxvt ctrl page up", "\x1b[5^", {KeyLine(kKeyPageUp, 0, kCtrl)}},
        {"rxvt shift up", "\x1b[a", {KeyLine(kKeyUp, 0, kShift)}},
        {"rxvt ctrl left", "\x1bOd", {KeyLine(kKeyLeft, 0, kCtrl)}},
        // Strings a terminal sends unasked are no typing; alone they are Alt keys
        {"osc reply ended by st", "\x1b]11;rgb:0000/0000/0000\x1b\\a", {KeyLine('A', 'a')}},
        {"osc reply ended by bel", "\x1b]0;title\x07", {}},
        {"dcs reply", "\x1bP1$r0m\x1b\\", {}},
        // Alt as an Esc prefix
        {"alt f",
         "\x1b"
         "f",
         {KeyLine('F', 0, kAlt)}},
        {"alt shift f",
         "\x1b"
         "F",
         {KeyLine('F', 0, kAlt | kShift)}},
        {"alt digit",
         "\x1b"
         "3",
         {KeyLine('3', 0, kAlt)}},
        {"alt backspace", "\x1b\x7f", {KeyLine(kKeyBackspace, 0, kAlt)}},
        {"alt punctuation", "\x1b,", {KeyLine(188, 0, kAlt)}},
        {"alt up as esc before the sequence", "\x1b\x1b[A", {KeyLine(kKeyUp, 0, kAlt)}},
        // Sequences the editor has no use for are swallowed whole
        {"device attributes reply", "\x1b[?1;2cx", {KeyLine('X', 'x')}},
        {"focus in", "\x1b[Ix", {KeyLine('X', 'x')}},
        {"unknown tilde number", "\x1b[99~x", {KeyLine('X', 'x')}},
        // SGR mouse: 1-based cells become 0-based
        {"sgr left press", "\x1b[<0;10;5M", {MouseLine(MouseEvent::kPress, 9, 4)}},
        {"sgr left release", "\x1b[<0;10;5m", {MouseLine(MouseEvent::kRelease, 9, 4)}},
        {"sgr middle press", "\x1b[<1;1;1M", {MouseLine(MouseEvent::kPress, 0, 0, 1)}},
        {"sgr right press", "\x1b[<2;80;50M", {MouseLine(MouseEvent::kPress, 79, 49, 2)}},
        {"sgr drag", "\x1b[<32;3;4M", {MouseLine(MouseEvent::kDrag, 2, 3)}},
        {"sgr motion without button", "\x1b[<35;3;4M", {}},
        {"sgr wheel up", "\x1b[<64;5;6M", {MouseLine(MouseEvent::kWheelUp, 4, 5)}},
        {"sgr wheel down", "\x1b[<65;5;6M", {MouseLine(MouseEvent::kWheelDown, 4, 5)}},
        {"sgr shift click", "\x1b[<4;2;2M", {MouseLine(MouseEvent::kPress, 1, 1, 0, kShift)}},
        {"sgr ctrl click", "\x1b[<16;2;2M", {MouseLine(MouseEvent::kPress, 1, 1, 0, kCtrl)}},
        {"sgr beyond 223 columns", "\x1b[<0;300;2M", {MouseLine(MouseEvent::kPress, 299, 1)}},
        {"sgr malformed", "\x1b[<0;5Mx", {KeyLine('X', 'x')}},
        // X10 mouse: three raw bytes
        {"x10 press", X10(0, 9, 4), {MouseLine(MouseEvent::kPress, 9, 4)}},
        {"x10 right press", X10(2, 0, 0), {MouseLine(MouseEvent::kPress, 0, 0, 2)}},
        {"x10 release", X10(3, 9, 4), {MouseLine(MouseEvent::kRelease, 9, 4)}},
        {"x10 drag", X10(32, 1, 2), {MouseLine(MouseEvent::kDrag, 1, 2)}},
        {"x10 wheel up", X10(64, 1, 2), {MouseLine(MouseEvent::kWheelUp, 1, 2)}},
        {"x10 bytes above 127", X10(0, 150, 120), {MouseLine(MouseEvent::kPress, 150, 120)}},
        // Bracketed paste: every character a key press, controls (line ends too) dropped
        {"paste",
         "\x1b[200~Ab1\x1b[201~",
         {KeyLine('A', 'A', kShift), KeyLine('B', 'b'), KeyLine('1', '1')}},
        {"paste line ends",
         "\x1b[200~a\r\nb\nc\rd\x1b[201~",
         {KeyLine('A', 'a'), KeyLine('B', 'b'), KeyLine('C', 'c'), KeyLine('D', 'd')}},
        {"paste drops controls",
         "\x1b[200~a\x03\x7f\tb\x1b[201~",
         {KeyLine('A', 'a'), KeyLine('B', 'b')}},
        {"paste does not obey sequences",
         "\x1b[200~\x1b[Ax\x1b[201~",
         {KeyLine(219, '['), KeyLine('A', 'A', kShift), KeyLine('X', 'x')}},
        {"paste utf-8", "\x1b[200~\xc3\xa9\x1b[201~", {KeyLine(kKeyPacket, 130)}},
        {"keys after a paste", "\x1b[200~a\x1b[201~\x1b[A", {KeyLine('A', 'a'), KeyLine(kKeyUp)}},
        {"several keys in one read",
         "a\x1b[Bb\x1b"
         "f",
         {KeyLine('A', 'a'), KeyLine(kKeyDown), KeyLine('B', 'b'), KeyLine('F', 0, kAlt)}},
    };
    return cases;
}

Lines FeedWhole(const std::string& bytes) {
    // The second option says whether the terminal sends UTF-8; the Latin-1 test passes false. A
    // fresh decoder for each string keeps held bytes or an open paste from reaching the next case.
    InputDecoder decoder(DecoderOptions{kDelay, true});
    return testing::Describe(decoder.Feed(bytes, kStart));
}

TEST(InputDecoder, DecodesEachSequenceInOneRead) {
    for (const Case& c : Cases()) EXPECT_EQ(FeedWhole(c.bytes), c.expected) << c.name;
}

TEST(InputDecoder, DecodesTheSameWhenSplitAtAnyByte) {
    for (const Case& c : Cases()) {
        // Cuts run from 1 to size - 1, so both parts always hold at least one byte; a one-byte
        // case has no cut and is skipped.
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            InputDecoder decoder(DecoderOptions{kDelay, true});
            Lines got = testing::Describe(decoder.Feed(c.bytes.substr(0, cut), kStart));
            // The 5ms gap is well inside the 40ms delay, so an Esc at the end of the first part
            // must still join what follows. "\x1b[A" cut after its first byte gives nothing, then
            // Up; a gap of 40ms or more would give Escape and loose characters.
            Lines rest = testing::Describe(decoder.Feed(c.bytes.substr(cut), kStart + 5ms));
            got.insert(got.end(), rest.begin(), rest.end());
            EXPECT_EQ(got, c.expected) << c.name << " cut after byte " << cut;
        }
    }
}

TEST(InputDecoder, DecodesTheSameFedOneByteAtATime) {
    for (const Case& c : Cases()) {
        InputDecoder decoder(DecoderOptions{kDelay, true});
        Lines got;
        for (std::size_t i = 0; i < c.bytes.size(); ++i) {
            // Bytes arrive 1ms apart, so no gap comes near the delay, and each prefix of a
            // sequence has to be held without giving an event too early.
            Lines step = testing::Describe(decoder.Feed(c.bytes.substr(i, 1), kStart + i * 1ms));
            got.insert(got.end(), step.begin(), step.end());
        }
        EXPECT_EQ(got, c.expected) << c.name;
        // A deadline here would mean that bytes are still held or a paste is still open after a
        // complete sequence, and that the backend would wake for nothing.
        EXPECT_FALSE(decoder.Deadline().has_value()) << c.name;
    }
}

// Only an answer about mode 2026 with state 1 or 2 turns the flag on. Whatever it says, the answer
// must be swallowed without giving a key, as it arrives among the user's typing.
TEST(InputDecoder, SynchronizedOutputIsHadOnlyWhereTheTerminalSaysItCanBeSet) {
    const struct {
        const char* answer;
        bool had;
    } answers[] = {
        {"", false},
        {"\x1b[?2026;1$y", true},
        {"\x1b[?2026;2$y", true},
        {"\x1b[?2026;0$y", false},  // not recognised
        {"\x1b[?2026;4$y", false},  // permanently reset
        {"\x1b[?1049;1$y", false},  // another mode
        {"\x1b[?2026$y", false},    // no state
    };
    for (const auto& a : answers) {
        InputDecoder decoder(DecoderOptions{kDelay, true});
        EXPECT_THAT(decoder.Feed(a.answer, kStart), IsEmpty()) << a.answer + 1;
        EXPECT_EQ(decoder.SynchronizedOutput(), a.had) << a.answer + 1;
    }
}

// An Esc byte may be the Escape key or the start of a sequence, so it is held and Deadline tells
// the caller when to call Expire. The bound is inclusive: at 39ms nothing comes out, at exactly
// 40ms the key does.
TEST(InputDecoder, BareEscWaitsForItsDelay) {
    InputDecoder decoder(DecoderOptions{kDelay, true});
    EXPECT_THAT(decoder.Feed("\x1b", kStart), IsEmpty());
    ASSERT_TRUE(decoder.Deadline().has_value());
    EXPECT_EQ(*decoder.Deadline(), kStart + kDelay);
    EXPECT_THAT(decoder.Expire(kStart + kDelay - 1ms), IsEmpty());
    EXPECT_THAT(testing::Describe(decoder.Expire(kStart + kDelay)),
                ElementsAre(KeyLine(kKeyEscape)));
    EXPECT_FALSE(decoder.Deadline().has_value());
}

TEST(InputDecoder, LateBytesAfterEscAreNotAlt) {
    InputDecoder decoder(DecoderOptions{kDelay, true});
    EXPECT_THAT(decoder.Feed("\x1b", kStart), IsEmpty());
    // Feed settles overdue bytes before it looks at new ones. At 41ms the held Esc is already a
    // key, so no call to Expire is needed and the f is plain; within the delay the same two bytes
    // would be Alt+F.
    EXPECT_THAT(testing::Describe(decoder.Feed("f", kStart + kDelay + 1ms)),
                ElementsAre(KeyLine(kKeyEscape), KeyLine('F', 'f')));
}

// What a held prefix becomes depends on how far it got. An introducer alone (Esc with O, [ or ])
// is taken as an Alt key, and Esc ] followed by text with no terminator is Alt+] and then the
// typed keys. A sequence that already has parameters, a partial mouse report or a partial UTF-8
// character is dropped, since its pieces would otherwise show up as typing. In a paste, a partial
// end mark is pasted text less its Esc, which is dropped as a control.
TEST(InputDecoder, TimeoutResolvesWhatWasHeldBack) {
    struct TimeoutCase {
        const char* name;
        std::string bytes;
        Lines expected;
    };
    const TimeoutCase cases[] = {
        {"two escs", "\x1b\x1b", {KeyLine(kKeyEscape), KeyLine(kKeyEscape)}},
        {"alt shift o typed alone", "\x1bO", {KeyLine('O', 0, kAlt | kShift)}},
        {"alt bracket typed alone", "\x1b[", {KeyLine(219, 0, kAlt)}},
        {"alt ] typed alone", "\x1b]", {KeyLine(221, 0, kAlt)}},
        {"alt ] then keys, no reply",
         "\x1b]ab",
         {KeyLine(221, 0, kAlt), KeyLine('A', 'a'), KeyLine('B', 'b')}},
        {"sequence cut short is dropped", "\x1b[1;5", {}},
        {"cut x10 report is dropped", "\x1b[M ", {}},
        {"cut utf-8 is dropped", "\xc3", {}},
        {"paste end cut short",
         "\x1b[200~a\x1b[20",
         {KeyLine('A', 'a'), KeyLine(219, '['), KeyLine('2', '2'), KeyLine('0', '0')}},
    };
    for (const TimeoutCase& c : cases) {
        InputDecoder decoder(DecoderOptions{kDelay, true});
        // Some events may come out at once, like the pasted a before the partial end mark; they
        // are joined with the late ones so that order is checked too.
        Lines got = testing::Describe(decoder.Feed(c.bytes, kStart));
        Lines late = testing::Describe(decoder.Expire(kStart + kDelay));
        got.insert(got.end(), late.begin(), late.end());
        EXPECT_EQ(got, c.expected) << c.name;
        // Nothing may stay behind after the timeout, or it would be glued to the next key.
        EXPECT_THAT(decoder.Held(), IsEmpty()) << c.name;
    }
}

// The delay runs from the latest byte, not from the Esc. The second part at 30ms moves the end to
// 70ms, so Expire at 60ms gives nothing and the A at 65ms completes "\x1b[1;5A", Ctrl+Up. Counted
// from the first byte, the sequence would have been dropped at 40ms.
TEST(InputDecoder, ThePartOfASplitSequenceRestartsTheDelay) {
    InputDecoder decoder(DecoderOptions{kDelay, true});
    EXPECT_THAT(decoder.Feed("\x1b[1", kStart), IsEmpty());
    EXPECT_THAT(decoder.Feed(";5", kStart + 30ms), IsEmpty());
    EXPECT_THAT(decoder.Expire(kStart + 60ms), IsEmpty());
    EXPECT_THAT(testing::Describe(decoder.Feed("A", kStart + 65ms)),
                ElementsAre(KeyLine(kKeyUp, 0, kCtrl)));
}

// The cut falls between \r and \n, so a line end split over two reads must also give no Enter.
// Pasting has to stay true between the reads, or the \n and c would be taken as typed keys.
TEST(InputDecoder, PasteSpansReads) {
    InputDecoder decoder(DecoderOptions{kDelay, true});
    Lines got = testing::Describe(decoder.Feed("\x1b[200~ab\r", kStart));
    EXPECT_TRUE(decoder.Pasting());
    Lines more = testing::Describe(decoder.Feed("\nc\x1b[201~d", kStart + 1ms));
    got.insert(got.end(), more.begin(), more.end());
    EXPECT_FALSE(decoder.Pasting());
    EXPECT_EQ(got,
              (Lines{KeyLine('A', 'a'), KeyLine('B', 'b'), KeyLine('C', 'c'), KeyLine('D', 'd')}));
}

TEST(InputDecoder, PasteWithoutAnEndMarkEndsAfterASecondOfSilence) {
    InputDecoder decoder(DecoderOptions{kDelay, true});
    EXPECT_THAT(testing::Describe(decoder.Feed("\x1b[200~ab", kStart)),
                ElementsAre(KeyLine('A', 'a'), KeyLine('B', 'b')));
    // Bytes within the second keep the paste open and move its end.
    EXPECT_THAT(testing::Describe(decoder.Feed("c", kStart + 900ms)),
                ElementsAre(KeyLine('C', 'c')));
    ASSERT_TRUE(decoder.Deadline().has_value());
    // The last byte came at 900ms and a second of silence is counted from there: 900 + 1000 =
    // 1900, not 1000 from the start of the paste.
    EXPECT_EQ(*decoder.Deadline(), kStart + 1900ms);
    EXPECT_THAT(decoder.Expire(kStart + 1899ms), IsEmpty());
    EXPECT_TRUE(decoder.Pasting());
    // Closing the paste gives no event because its characters came out as they were read and no
    // partial end mark is held; only the state changes.
    EXPECT_THAT(decoder.Expire(kStart + 1900ms), IsEmpty());
    EXPECT_FALSE(decoder.Pasting());
    EXPECT_FALSE(decoder.Deadline().has_value());
    // Keys are keys again: Enter and Esc are no longer dropped, and are no paste's.
    std::vector<InputEvent> keys = decoder.Feed("\r\x1b[A", kStart + 2s);
    EXPECT_THAT(testing::Describe(keys), ElementsAre(KeyLine(kKeyEnter), KeyLine(kKeyUp)));
    // Zero marks a key that was typed and belongs to no paste.
    for (const InputEvent& key : keys) EXPECT_EQ(key.key.paste, 0);
}

TEST(InputDecoder, BytesAfterTheSilenceAreKeysEvenUnexpired) {
    // The backend may read before it wakes for the deadline: the late read
    // still ends the paste first. A half end mark held is pasted text.
    InputDecoder decoder(DecoderOptions{kDelay, true});
    // Only the a comes out: "\x1b[20" could still grow into the end mark "\x1b[201~", so it is
    // held.
    EXPECT_THAT(testing::Describe(decoder.Feed("\x1b[200~a\x1b[20", kStart)),
                ElementsAre(KeyLine('A', 'a')));
    // The order inside this one call matters. The held "[20" comes out as text, the paste closes,
    // and only then is the new Esc looked at. Read while the paste was still open, that Esc would
    // be dropped as a control and the Escape expected below would be lost.
    EXPECT_THAT(testing::Describe(decoder.Feed("\x1b", kStart + 5s)),
                ElementsAre(KeyLine(219, '['), KeyLine('2', '2'), KeyLine('0', '0')));
    EXPECT_FALSE(decoder.Pasting());
    EXPECT_THAT(testing::Describe(decoder.Expire(kStart + 5s + kDelay)),
                ElementsAre(KeyLine(kKeyEscape)));
}

TEST(InputDecoder, LongPasteDecodesEveryCharacter) {
    std::string text(100000, 'x');
    InputDecoder decoder(DecoderOptions{kDelay, true});
    std::vector<InputEvent> events = decoder.Feed("\x1b[200~" + text + "\x1b[201~", kStart);
    // An assertion that stops the test, so back() below is never called on an empty vector.
    ASSERT_EQ(events.size(), text.size());
    EXPECT_EQ(testing::Describe(events.back()), KeyLine('X', 'x'));
}

// Pastes are numbered from 1 in order of arrival and typed keys carry 0: a is 0, b and c are 1, d
// is 0 and e is 2. The number lets a caller tell two pastes apart even when they arrive in one
// read.
TEST(InputDecoder, PastedKeysSayWhichPasteTheyCameFrom) {
    InputDecoder decoder(DecoderOptions{kDelay, true});
    std::vector<InputEvent> events =
        decoder.Feed("a\x1b[200~bc\x1b[201~d\x1b[200~e\x1b[201~", kStart);
    std::vector<int> pastes;
    for (const InputEvent& event : events) pastes.push_back(event.key.paste);
    EXPECT_EQ(pastes, (std::vector<int>{0, 1, 1, 0, 2}));
}

TEST(InputDecoder, Latin1WhenTheTerminalIsNotUtf8) {
    // Without UTF-8 each byte is a character by itself. 0xFC is U+00FC and gives 129, as the
    // two-byte form does in UTF-8 mode, and the Meta rule is the same: 0xC6 is 'F' + 0x80, so
    // Alt+Shift+F, while 0xE0 is no letter plus 0x80 and stays accented.
    InputDecoder decoder(DecoderOptions{kDelay, false});
    EXPECT_THAT(testing::Describe(decoder.Feed("\xfc\xe0\xe6\xc6\xe1\xfa", kStart)),
                ElementsAre(KeyLine(kKeyPacket, 129), KeyLine(kKeyPacket, 133),
                            // Letters with the eighth bit set: Meta as xterm sends it.
                            KeyLine('F', 0, kAlt), KeyLine('F', 0, kAlt | kShift),
                            KeyLine('A', 0, kAlt), KeyLine('Z', 0, kAlt)));
}

// The run of digits never reaches a final byte, so it may give no event however long it grows. The
// Esc that follows must start a new sequence instead of being swallowed with the noise.
TEST(InputDecoder, NoiseWithoutAFinalByteIsDropped) {
    InputDecoder decoder(DecoderOptions{kDelay, true});
    std::string noise = "\x1b[" + std::string(200, '1');
    EXPECT_THAT(decoder.Feed(noise, kStart), IsEmpty());
    EXPECT_THAT(testing::Describe(decoder.Feed("\x1b[A", kStart + 1ms)),
                ElementsAre(KeyLine(kKeyUp)));
}

// The three runs cover CSI parameters, SS3 and CSI intermediate bytes. The tails matter: a decoder
// that gave up in the middle of a run and went back to reading keys would turn ";2A", "P" or "~"
// into typing.
TEST(InputDecoder, NoiseIsDroppedThroughItsFinalByteHoweverItIsRead) {
    // Cut into reads or not, the overlong run is dropped with its final byte,
    // and what follows is read as it is.
    const std::vector<std::string> noises = {"\x1b[" + std::string(100, '1') + ";2A",
                                             "\x1bO" + std::string(100, '0') + "P",
                                             "\x1b[" + std::string(70, '!') + "~"};
    for (const std::string& noise : noises) {
        // A read of size + 2 takes the noise, the q and the next Esc, so the second read starts at
        // "[B" and Down is itself split. Reads of 1 and 7 bytes cut inside the run, so the decoder
        // must remember between calls that it is dropping.
        for (std::size_t read : {noise.size() + 2, std::size_t{1}, std::size_t{7}}) {
            const std::string bytes = noise + "q\x1b[B";
            InputDecoder decoder(DecoderOptions{kDelay, true});
            Lines got;
            for (std::size_t at = 0; at < bytes.size(); at += read) {
                // All reads carry the same time, so the delay cannot run out and end the run
                // early. substr stops at the end of the string, so the last read may be shorter.
                Lines step = testing::Describe(decoder.Feed(bytes.substr(at, read), kStart));
                got.insert(got.end(), step.begin(), step.end());
            }
            EXPECT_THAT(got, ElementsAre(KeyLine('Q', 'q'), KeyLine(kKeyDown)))
                << noise.substr(0, 3) << " read " << read << " bytes at a time";
        }
    }
}

}  // namespace
}  // namespace tk::terminal
