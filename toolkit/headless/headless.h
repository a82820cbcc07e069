#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "toolkit/backend.h"

namespace tk {

// A backend for tests: a fixed size, a script of input events and checks,
// and the last frame shown. When the script runs out it reports the input as
// closed, which ends the program's loop.
class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(int rows = 25);

    int Rows() const override { return rows_; }
    void Present(const ScreenBuffer& frame) override;
    // A deadline is kept on the script's own clock: a Wait step passes the
    // time, and a wait given a deadline within it returns kTimer there.
    InputEvent WaitEvent(std::optional<Clock::time_point> deadline = std::nullopt) override;
    Clock::time_point Now() const override { return now_; }
    // Only while typing ahead: the next step is an event.
    bool InputPending() override;
    void Beep() override { ++beeps_; }
    // Records the program instead of running it.
    platform::Error RunInteractive(const std::string& program) override;
    void SetPointerShape(int shape) override {
        pointerShape_ = shape;
        pointerShapes_.push_back(shape);
    }
    void SetTitle(const std::string& title) override { title_ = title; }
    // A terminal with a window title, unless a test says otherwise.
    bool ShowsTitle() const override { return showsTitle_; }
    void SetShowsTitle(bool shows) { showsTitle_ = shows; }

    // The script, consumed in order by the event loop.
    // A key as a terminal reports it, with the character it types: Key('F', kAlt), Key(kKeyF10).
    HeadlessBackend& Key(int keyCode, int shift = kShiftNone);
    // Each byte as the key a terminal reports for it: code page 437 characters,
    // '\b' Backspace, '\t' Tab, '\r' Enter, '\x1b' Esc, other control bytes Ctrl+letter.
    HeadlessBackend& Type(std::string_view cp437);
    HeadlessBackend& Click(int col, int row, int button = 0);  // press and release
    HeadlessBackend& Send(const InputEvent& event);
    // Runs when the loop asks for input here; the loop then sees a kRedraw event.
    HeadlessBackend& Then(std::function<void()> step);
    // The user does nothing for this long: the script's clock moves on.
    HeadlessBackend& Wait(Clock::duration time);
    // What the next interactive runs return: no error, or why a start failed.
    HeadlessBackend& InteractiveResult(platform::Error error);
    bool ScriptDone() const { return script_.empty(); }
    // The script's events as keys typed ahead, all there before the first is
    // read: the loop sees input waiting whenever an event is next. Taking
    // each one moves the clock on by `each`, the time its handling took.
    // Without this the loop never sees input waiting, as if every event
    // came after the frame before it.
    HeadlessBackend& TypeAhead(Clock::duration each = Clock::duration::zero());

    // The last frame presented.
    const ScreenBuffer& Screen() const { return screen_; }
    const Cell& CellAt(int col, int row) const { return screen_.At(col, row); }
    // Glyphs as UTF-8: a row, a piece of a row, the whole screen (rows joined by '\n').
    std::string Row(int row) const;
    std::string Text(int col, int row, int length) const;
    std::string Dump() const;

    int Beeps() const { return beeps_; }
    int Presents() const { return presents_; }
    // The programs the toolkit asked to run, in order.
    const std::vector<std::string>& InteractiveRuns() const { return interactiveRuns_; }
    int PointerShape() const { return pointerShape_; }
    // Every shape set, in order, since the last call of TakePointerShapes.
    std::vector<int> TakePointerShapes() { return std::exchange(pointerShapes_, {}); }
    // The title last set; empty when none was.
    const std::string& Title() const { return title_; }

  private:
    struct Pause {
        Clock::duration left;
    };
    using Step = std::variant<InputEvent, std::function<void()>, Pause>;
    Clock::time_point now_{};
    std::optional<Clock::duration> typedAhead_;
    int rows_;
    ScreenBuffer screen_;
    std::deque<Step> script_;
    int beeps_ = 0;
    int presents_ = 0;
    std::vector<std::string> interactiveRuns_;
    platform::Error interactiveResult_;
    int pointerShape_ = 0;
    std::vector<int> pointerShapes_;
    std::string title_;
    bool showsTitle_ = true;
};

}  // namespace tk
