#include "toolkit/headless/headless.h"

#include <optional>
#include <string>

#include "toolkit/cp437.h"
#include "toolkit/error.h"
#include "toolkit/typed_keys.h"

namespace tk {
namespace {

int CheckedRows(int rows) {
    if (rows != 25 && rows != 43 && rows != 50)
        throw RuntimeError("A screen has 25, 43 or 50 rows, not " + std::to_string(rows));
    return rows;
}

// The key a terminal reports for this byte typed.
InputEvent TypedKey(unsigned char byte) {
    if (byte >= 32 && byte != 127) {
        KeyEvent key = CharacterKey(byte);
        return InputEvent::Key(key.keyCode, key.ch, key.shift);
    }
    std::optional<KeyEvent> key = ControlByteKey(byte);
    if (!key) throw RuntimeError("No key types the byte " + std::to_string(byte));
    return InputEvent::Key(key->keyCode, key->ch, key->shift);
}

}  // namespace

// screen_ is built from rows_, so rows_ must be declared before it.
HeadlessBackend::HeadlessBackend(int rows) : rows_(CheckedRows(rows)), screen_(rows_) {}

void HeadlessBackend::Present(const ScreenBuffer& frame) {
    screen_ = frame;
    ++presents_;
}

InputEvent HeadlessBackend::WaitEvent(std::optional<Clock::time_point> deadline) {
    if (deadline && now_ >= *deadline) return InputEvent::Of(InputEvent::kTimer);
    while (!script_.empty()) {
        auto* pause = std::get_if<Pause>(&script_.front());
        if (pause == nullptr) break;
        if (deadline && now_ + pause->left >= *deadline) {
            pause->left -= *deadline - now_;
            now_ = *deadline;
            if (pause->left == Clock::duration::zero()) script_.pop_front();
            return InputEvent::Of(InputEvent::kTimer);
        }
        now_ += pause->left;
        script_.pop_front();
    }
    if (script_.empty()) return InputEvent::Of(InputEvent::kClosed);
    Step step = std::move(script_.front());
    script_.pop_front();
    if (auto* event = std::get_if<InputEvent>(&step)) {
        if (typedAhead_) now_ += *typedAhead_;
        return *event;
    }
    std::get<std::function<void()>>(step)();
    // The loop looks again at what the step changed (a window it closed, a new frame).
    return InputEvent::Of(InputEvent::kRedraw);
}

bool HeadlessBackend::InputPending() {
    return typedAhead_ && !script_.empty() && std::holds_alternative<InputEvent>(script_.front());
}

HeadlessBackend& HeadlessBackend::TypeAhead(Clock::duration each) {
    typedAhead_ = each;
    return *this;
}

HeadlessBackend& HeadlessBackend::Wait(Clock::duration time) {
    script_.emplace_back(Pause{time});
    return *this;
}

platform::Error HeadlessBackend::RunInteractive(const std::string& program) {
    // The program is only recorded, not started; the caller gets the result set through
    // InteractiveResult.
    interactiveRuns_.push_back(program);
    return interactiveResult_;
}

HeadlessBackend& HeadlessBackend::InteractiveResult(platform::Error error) {
    interactiveResult_ = error;
    return *this;
}

HeadlessBackend& HeadlessBackend::Key(int keyCode, int shift) {
    return Send(InputEvent::Key(keyCode, CharacterOfKey(keyCode, shift), shift));
}

HeadlessBackend& HeadlessBackend::Type(std::string_view cp437) {
    // Bytes are read as unsigned, so those from 128 up stay positive. One that no key types throws
    // here, while the script is being written, not when it plays.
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
    // Cells outside the screen are skipped, so the text can hold fewer than length characters.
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
