#include "toolkit/vt/input_decoder.h"

#include "toolkit/typed_keys.h"
#include "toolkit/utf8.h"
#include "toolkit/vt/key_tables.h"
#include "toolkit/vt/mouse_report.h"

namespace tk::terminal {
namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr int kPasteStartNumber = 200;
constexpr int kSynchronizedOutputMode = 2026;
constexpr int kPasteEndNumber = 201;
// Longer than any key or mouse report; a run this long without a final byte is
// noise. It is cut at this length whether its end has arrived or not, and the
// rest of it is dropped up to its final byte, so that how the bytes were split
// into reads changes nothing.
constexpr std::size_t kMaxSequence = 64;

// One step of decoding: either more bytes are needed, or `used` bytes gave
// at most one token.
struct Step {
    enum Token { kNothing, kEvent, kPasteStart, kPasteEnd, kNoise, kModeReport };
    bool needMore = false;
    std::size_t used = 0;
    Token token = kNothing;
    InputEvent event;
    int mode = 0;  // a mode report's mode and state
    int state = 0;
};

Step NeedMore() {
    Step step;
    step.needMore = true;
    return step;
}

Step Skip(std::size_t used) {
    Step step;
    step.used = used;
    return step;
}

Step Emit(std::size_t used, const InputEvent& event) {
    Step step;
    step.used = used;
    step.token = Step::kEvent;
    step.event = event;
    return step;
}

Step Emit(std::size_t used, const std::optional<InputEvent>& event) {
    return event ? Emit(used, *event) : Skip(used);
}

Step Marker(std::size_t used, Step::Token token) {
    Step step;
    step.used = used;
    step.token = token;
    return step;
}

unsigned char Byte(std::string_view s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}

InputEvent AsEvent(const KeyEvent& key) {
    return InputEvent::Key(key.keyCode, key.ch, key.shift);
}

// A printable code page 437 character as a key press.
InputEvent PrintableKey(int code) {
    return AsEvent(CharacterKey(code));
}

std::optional<InputEvent> ControlKey(unsigned char byte) {
    std::optional<KeyEvent> key = ControlByteKey(byte);
    if (!key) return std::nullopt;
    return AsEvent(*key);
}

// Alt+key as the terminal sends it, Esc first; a key without a code has no Alt form.
std::optional<InputEvent> WithAlt(std::optional<InputEvent> event) {
    if (!event || event->key.keyCode == kKeyNone) return std::nullopt;
    event->key.shift |= kAlt;
    event->key.ch = 0;
    return event;
}

std::optional<InputEvent> KeyFromUnicode(char32_t ch) {
    std::optional<KeyEvent> key = UnicodeKey(ch);
    if (!key) return std::nullopt;
    return AsEvent(*key);
}

// A terminal that sends Meta by setting the eighth bit (xterm as it ships)
// sends Alt+F as 0xE6, or as U+00E6 in UTF-8: a letter with the high bit set
// is taken as Alt and that letter. No field takes these accented letters.
std::optional<InputEvent> MetaLetter(char32_t ch) {
    char32_t letter = ch - 0x80;
    bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (ch < 0x80 || ch > 0xFF || !isLetter) return std::nullopt;
    return WithAlt(PrintableKey(static_cast<int>(letter)));
}

std::optional<InputEvent> TypedCharacter(char32_t ch, bool meta) {
    if (meta) {
        if (auto alt = MetaLetter(ch)) return alt;
    }
    return KeyFromUnicode(ch);
}

// A character that is not a control: ASCII, or UTF-8 (Latin-1) mapped to code
// page 437; with `meta`, a letter with the eighth bit set is Alt+letter.
Step ParseCharacter(std::string_view s, bool final, bool utf8, bool meta) {
    unsigned char lead = Byte(s, 0);
    if (lead < 0x80) return Emit(1, PrintableKey(lead));
    if (!utf8) return Emit(1, TypedCharacter(lead, meta));

    Utf8Char next = DecodeUtf8(s);
    switch (next.status) {
        case Utf8Char::kValid:
            return Emit(next.length, TypedCharacter(next.ch, meta));
        case Utf8Char::kIncomplete:
            return final ? Skip(1) : NeedMore();
        case Utf8Char::kInvalid:
            break;
    }
    return Skip(next.length);
}

// Numbers of a parameter string "1;5"; nothing when it holds anything else.
std::optional<std::vector<int>> Numbers(std::string_view params) {
    std::vector<int> numbers{0};
    for (char c : params) {
        if (c == ';') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            if (numbers.back() > 99999) return std::nullopt;
            numbers.back() = numbers.back() * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    return numbers;
}

Step SgrMouse(std::size_t used, std::string_view params, char final) {
    auto numbers = Numbers(params);
    if (!numbers || numbers->size() != 3) return Skip(used);
    const std::vector<int>& n = *numbers;
    return Emit(used, MouseReport(n[0], n[1] - 1, n[2] - 1, final == 'm', false));
}

// CSI followed by its parameters and final byte.
Step InterpretCsi(std::size_t used, std::string_view params, char final) {
    if (!params.empty() && params[0] == '<' && (final == 'M' || final == 'm'))
        return SgrMouse(used, params.substr(1), final);
    auto numbers = Numbers(params);
    if (!numbers) return Skip(used);
    const std::vector<int>& n = *numbers;
    int modifiers = n.size() > 1 ? XtermModifiers(n[1]) : kShiftNone;

    if (final == '~' && n[0] == kPasteStartNumber) return Marker(used, Step::kPasteStart);
    if (final == '~' && n[0] == kPasteEndNumber) return Marker(used, Step::kPasteEnd);
    std::optional<SequenceKey> key = TildeKey(n[0], final);
    if (!key) key = CsiLetterKey(final);
    if (!key) return Skip(used);
    return Emit(used, InputEvent::Key(key->keyCode, 0, key->shift | modifiers));
}

// A terminal's answer to a mode query (DECRPM): CSI ? mode ; state $ y.
Step ModeReport(std::size_t used, std::string_view params) {
    auto numbers = Numbers(params);
    if (!numbers || numbers->size() != 2) return Skip(used);
    Step step = Marker(used, Step::kModeReport);
    step.mode = (*numbers)[0];
    step.state = (*numbers)[1];
    return step;
}

// After ESC [: the Linux console's F-keys, an X10 mouse report, or a control sequence.
Step ParseCsi(std::string_view s) {
    constexpr std::size_t start = 2;
    if (s.size() <= start) return NeedMore();
    if (s[start] == '[') {
        if (s.size() <= start + 1) return NeedMore();
        std::optional<SequenceKey> key = LinuxConsoleKey(s[start + 1]);
        if (!key) return Skip(start + 2);
        return Emit(start + 2, InputEvent::Key(key->keyCode));
    }
    if (s[start] == 'M') {
        if (s.size() < start + 4) return NeedMore();
        int bits = Byte(s, start + 1) - 32;
        int col = Byte(s, start + 2) - 33;
        int row = Byte(s, start + 3) - 33;
        return Emit(start + 4, MouseReport(bits, col, row, false, true));
    }
    std::size_t end = start;
    while (end < s.size() && end < kMaxSequence && s[end] >= 0x30 && s[end] <= 0x3F) ++end;
    if (end >= kMaxSequence) return Marker(end, Step::kNoise);
    if (end < s.size() && s[end] == '$' && s[start] == '?') {
        if (end + 1 >= s.size()) return NeedMore();
        if (s[end + 1] == 'y') return ModeReport(end + 2, s.substr(start + 1, end - start - 1));
    }
    // rxvt ends its shifted keys with '$', which is otherwise an intermediate byte.
    if (end < s.size() && s[end] == '$')
        return InterpretCsi(end + 1, s.substr(start, end - start), '$');
    while (end < s.size() && end < kMaxSequence && s[end] >= 0x20 && s[end] <= 0x2F) ++end;
    if (end >= kMaxSequence) return Marker(end, Step::kNoise);
    if (end >= s.size()) return NeedMore();
    if (s[end] < 0x40 || s[end] > 0x7E) return Skip(end);
    return InterpretCsi(end + 1, s.substr(start, end - start), s[end]);
}

// After ESC O: application-mode keys, possibly with an old-style modifier digit.
Step ParseSs3(std::string_view s) {
    constexpr std::size_t start = 2;
    std::size_t end = start;
    while (end < s.size() && end < kMaxSequence && s[end] >= '0' && s[end] <= '9') ++end;
    if (end >= kMaxSequence) return Marker(end, Step::kNoise);
    if (end >= s.size()) return NeedMore();
    auto numbers = Numbers(s.substr(start, end - start));
    int modifiers = numbers ? XtermModifiers(numbers->front()) : kShiftNone;
    std::optional<SequenceKey> key = Ss3Key(s[end]);
    if (!key) return Skip(end + 1);
    return Emit(end + 1, InputEvent::Key(key->keyCode, 0, key->shift | modifiers));
}

Step ParseText(std::string_view s, bool final, bool utf8) {
    unsigned char lead = Byte(s, 0);
    if (lead < 0x20 || lead == 0x7F) return Emit(1, ControlKey(lead));
    return ParseCharacter(s, final, utf8, true);
}

// Alt+ the single byte after an Esc.
Step AltKey(std::string_view s, bool final, bool utf8) {
    // Alt with a non-ASCII character is Esc, then the character.
    if (Byte(s, 1) >= 0x80) return Emit(1, InputEvent::Key(kKeyEscape));
    Step inner = ParseText(s.substr(1), final, utf8);
    return Emit(1 + inner.used,
                WithAlt(inner.token == Step::kEvent ? std::optional<InputEvent>(inner.event)
                                                    : std::nullopt));
}

// Longer than any reply a terminal sends: past it the bytes are typing.
constexpr std::size_t kControlStringLimit = 512;

Step ParseKeys(std::string_view s, bool final, bool utf8) {
    if (s[0] != kEsc) return ParseText(s, final, utf8);
    if (s.size() == 1) return final ? Emit(1, InputEvent::Key(kKeyEscape)) : NeedMore();
    char next = s[1];
    if (next == '[' || next == 'O') {
        Step step = next == '[' ? ParseCsi(s) : ParseSs3(s);
        if (!step.needMore || !final) return step;
        // Time is up: Alt+[ or Alt+O typed alone, or a sequence cut short.
        return s.size() == 2 ? AltKey(s, final, utf8) : Skip(s.size());
    }
    if (next == ']' || next == 'P' || next == '_' || next == '^') {
        // A string the terminal sends unasked (an OSC colour report, a DCS
        // reply) ends at BEL or ST and is no typing; alone it is an Alt key.
        for (std::size_t i = 2; i < s.size() && i < kControlStringLimit; ++i) {
            if (s[i] == '\a') return Skip(i + 1);
            if (s[i] == kEsc && i + 1 < s.size() && s[i + 1] == '\\') return Skip(i + 2);
        }
        if (!final && s.size() < kControlStringLimit) return NeedMore();
        return AltKey(s, final, utf8);
    }
    if (next == kEsc) {
        if (s.size() == 2) return final ? Emit(1, InputEvent::Key(kKeyEscape)) : NeedMore();
        if (s[2] != '[' && s[2] != 'O') return Emit(1, InputEvent::Key(kKeyEscape));
        // Some terminals send Alt with a special key as Esc before its sequence.
        Step inner = ParseKeys(s.substr(1), final, utf8);
        if (inner.needMore) return inner;
        inner.used += 1;
        if (inner.token == Step::kEvent && inner.event.type == InputEvent::kKey)
            inner.event.key.shift |= kAlt;
        return inner;
    }
    return AltKey(s, final, utf8);
}

Step ParsePaste(std::string_view s, bool final, bool utf8) {
    unsigned char lead = Byte(s, 0);
    if (lead == kEsc) {
        if (s.starts_with(kPasteEnd)) return Marker(kPasteEnd.size(), Step::kPasteEnd);
        if (!final && kPasteEnd.starts_with(s)) return NeedMore();
        return Skip(1);
    }
    // A paste is text for a one-line field: its line ends, tabs and other
    // controls are dropped, never obeyed as Enter (the default button) or Tab.
    if (lead < 0x20 || lead == 0x7F) return Skip(1);
    return ParseCharacter(s, final, utf8, false);
}

// The rest of a sequence cut as noise: its parameter and intermediate bytes,
// and its final byte. Sets `inNoise` false once the sequence has ended.
std::size_t NoiseLength(std::string_view s, bool& inNoise) {
    std::size_t end = 0;
    while (end < s.size() && Byte(s, end) >= 0x20 && Byte(s, end) <= 0x3F) ++end;
    if (end == s.size()) return end;
    inNoise = false;
    return Byte(s, end) >= 0x40 && Byte(s, end) <= 0x7E ? end + 1 : end;
}

}  // namespace

InputDecoder::InputDecoder(DecoderOptions options) : options_(options) {}

std::vector<InputEvent> InputDecoder::Feed(std::string_view bytes, Clock::time_point now) {
    std::vector<InputEvent> events = Expire(now);
    pending_.append(bytes);
    lastInput_ = now;
    Drain(false, events);
    return events;
}

std::optional<Clock::time_point> InputDecoder::Deadline() const {
    if (!pending_.empty()) return lastInput_ + options_.escDelay;
    if (pasting_) return lastInput_ + options_.pasteSilence;
    return std::nullopt;
}

std::vector<InputEvent> InputDecoder::Expire(Clock::time_point now) {
    std::vector<InputEvent> events;
    const bool heldTooLong = !pending_.empty() && now >= lastInput_ + options_.escDelay;
    // A paste whose end mark was lost would otherwise take every key that
    // follows as pasted text, Esc and Enter dropped, for good.
    const bool pasteOver = pasting_ && now >= lastInput_ + options_.pasteSilence;
    if (heldTooLong || pasteOver) Drain(true, events);
    if (pasteOver) pasting_ = false;
    return events;
}

void InputDecoder::Drain(bool final, std::vector<InputEvent>& out) {
    std::string_view rest = pending_;
    while (!rest.empty()) {
        if (inNoise_) {
            rest.remove_prefix(NoiseLength(rest, inNoise_));
            continue;
        }
        Step step = pasting_ ? ParsePaste(rest, final, options_.utf8)
                             : ParseKeys(rest, final, options_.utf8);
        if (step.needMore) break;
        rest.remove_prefix(step.used);
        switch (step.token) {
            case Step::kEvent:
                if (pasting_ && step.event.type == InputEvent::kKey) step.event.key.paste = pastes_;
                out.push_back(step.event);
                break;
            case Step::kPasteStart:
                pasting_ = true;
                ++pastes_;
                break;
            case Step::kPasteEnd:
                pasting_ = false;
                break;
            case Step::kNoise:
                inNoise_ = true;
                break;
            case Step::kModeReport:
                if (step.mode == kSynchronizedOutputMode)
                    synchronizedOutput_ = step.state == 1 || step.state == 2;
                break;
            case Step::kNothing:
                break;
        }
    }
    pending_.erase(0, pending_.size() - rest.size());
}

}  // namespace tk::terminal
