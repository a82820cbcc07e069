#include "toolkit/headless/headless.h"

#include <string>

#include "toolkit/cp437.h"
#include "toolkit/error.h"

namespace tk {
namespace {

int CheckedRows(int rows) {
    if (rows != 25 && rows != 43 && rows != 50)
        throw RuntimeError("A screen has 25, 43 or 50 rows, not " + std::to_string(rows));
    return rows;
}

// The character a key types on its own, as a terminal would report it.
int CharacterOf(int keyCode, int shift) {
    if ((shift & (kAlt | kCtrl)) != 0) return 0;
    if (keyCode >= 'A' && keyCode <= 'Z')
        return (shift & kShift) != 0 ? keyCode : keyCode - 'A' + 'a';
    if (keyCode >= '0' && keyCode <= '9') return keyCode;
    if (keyCode == kKeySpace) return ' ';
    if (keyCode == kKeyBackspace) return kKeyBackspace;
    return 0;
}

InputEvent TypedKey(unsigned char ch) {
    if (ch >= 'a' && ch <= 'z') return InputEvent::Key(ch - 'a' + 'A', ch);
    if (ch >= 'A' && ch <= 'Z') return InputEvent::Key(ch, ch, kShift);
    if (ch >= '0' && ch <= '9') return InputEvent::Key(ch, ch);
    switch (ch) {
        case '\b':
            return InputEvent::Key(kKeyBackspace, kKeyBackspace);
        case ' ':
            return InputEvent::Key(kKeySpace, ' ');
        case '\r':
        case '\n':
            return InputEvent::Key(kKeyEnter);
        case '\t':
            return InputEvent::Key(kKeyTab);
        case 27:
            return InputEvent::Key(kKeyEscape);
        default:
            return InputEvent::Key(kKeyNone, ch);
    }
}

}  // namespace

HeadlessBackend::HeadlessBackend(int rows) : rows_(CheckedRows(rows)), screen_(rows_) {}

void HeadlessBackend::Present(const ScreenBuffer& frame) {
    screen_ = frame;
    ++presents_;
}

InputEvent HeadlessBackend::WaitEvent() {
    if (script_.empty()) return InputEvent::Of(InputEvent::kClosed);
    Step step = std::move(script_.front());
    script_.pop_front();
    if (auto* event = std::get_if<InputEvent>(&step)) return *event;
    std::get<std::function<void()>>(step)();
    // The loop looks again at what the step changed (a window it closed, a new frame).
    return InputEvent::Of(InputEvent::kRedraw);
}

int HeadlessBackend::RunInteractive(const std::string& program) {
    interactiveRuns_.push_back(program);
    return interactiveResult_;
}

HeadlessBackend& HeadlessBackend::InteractiveResult(int error) {
    interactiveResult_ = error;
    return *this;
}

HeadlessBackend& HeadlessBackend::Key(int keyCode, int shift) {
    return Send(InputEvent::Key(keyCode, CharacterOf(keyCode, shift), shift));
}

HeadlessBackend& HeadlessBackend::Type(std::string_view cp437) {
    for (unsigned char ch : cp437) Send(TypedKey(ch));
    return *this;
}

HeadlessBackend& HeadlessBackend::Click(int col, int row, int button) {
    Send(InputEvent::Mouse(MouseEvent::kPress, col, row, button));
    return Send(InputEvent::Mouse(MouseEvent::kRelease, col, row, button));
}

HeadlessBackend& HeadlessBackend::Send(const InputEvent& event) {
    script_.emplace_back(event);
    return *this;
}

HeadlessBackend& HeadlessBackend::Then(std::function<void()> step) {
    script_.emplace_back(std::move(step));
    return *this;
}

std::string HeadlessBackend::Text(int col, int row, int length) const {
    std::string out;
    for (int c = col; c < col + length; ++c)
        if (screen_.Inside(c, row)) AppendUtf8(out, Cp437ToUnicode(screen_.At(c, row).ch));
    return out;
}

std::string HeadlessBackend::Row(int row) const {
    return Text(0, row, screen_.Columns());
}

std::string HeadlessBackend::Dump() const {
    std::string out;
    for (int row = 0; row < screen_.Rows(); ++row) {
        if (row > 0) out += '\n';
        out += Row(row);
    }
    return out;
}

}  // namespace tk
