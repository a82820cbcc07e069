// What every backend on a real screen gets from ScreenBackend, seen through
// one that only notes what it is asked to draw and do.
#include "toolkit/screen_backend.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/interpreter.h"
#include "support/event_lines.h"

namespace tk {
namespace {

using vexlan::support::Describe;
using vexlan::support::KeyLine;
using vexlan::support::MouseLine;
using Lines = std::vector<std::string>;

// The overrides that draw or hand the screen over each append one plain line to done_, so a test
// can compare both what was asked and in which order. Input goes the other way: Read passes it to
// the base's Accept, and Queued takes out what the base let through.
class NotingBackend final : public ScreenBackend {
  public:
    NotingBackend(int columns, int rows) {
        SetTerminalSize(columns, rows);
        ChooseGrid();
    }

    void Resize(int columns, int rows) {
        SetTerminalSize(columns, rows);
        Resized();
    }
    void Read(const InputEvent& event, int repeats = 1) { Accept(event, repeats); }
    // The events queued for the toolkit, in order.
    Lines Queued() {
        // Taking an event removes it, so a second call returns only what was queued after the
        // first.
        Lines lines;
        while (std::optional<InputEvent> event = TakeQueued()) lines.push_back(Describe(*event));
        return lines;
    }
    // What it was asked to do since the last look.
    Lines Done() { return std::exchange(done_, {}); }

    InputEvent WaitEvent(std::optional<Clock::time_point> /*deadline*/) override {
        // Answers at once and ignores the deadline, so waiting on this backend cannot block a
        // test.
        return InputEvent::Of(InputEvent::kTimer);
    }
    void Beep() override {}

  private:
    void ShowFrame(const ScreenBuffer& /*frame*/, const Placement& placement) override {
        done_.push_back("frame at " + std::to_string(placement.originCol) + "," +
                        std::to_string(placement.originRow));
    }
    void ShowNotice(const std::vector<std::string>& lines,
                    const Placement& /*placement*/) override {
        // front() on an empty vector is undefined, hence the guard; of a longer notice only the
        // first line is noted.
        done_.push_back("notice " + (lines.empty() ? std::string() : lines.front()));
    }
    void ForgetShown() override { done_.emplace_back("forget"); }
    bool GiveBack() override {
        done_.emplace_back("give back");
        return true;
    }
    void SayOnGivenScreen(std::string_view line) override {
        done_.push_back("say " + std::string(line));
    }
    void TakeBack() override {
        // Noted before Disturbed(), so that any repaint the base does from there lands after "take
        // back", the order the interpreter test compares.
        done_.emplace_back("take back");
        Disturbed();
    }

    Lines done_;
};

// A frame whose active window is the whole grid.
ScreenBuffer WholeGridActive(int rows) {
    ScreenBuffer frame(rows);
    frame.activeArea = Rect{0, 0, kScreenColumns, rows};
    // Both areas get the same rectangle, so neither fits a terminal of fewer than 80 columns, such
    // as the 60 of the notice test.
    frame.wantedArea = frame.activeArea;
    return frame;
}

InputEvent CtrlL() {
    return InputEvent::Key('L', 0, kCtrl);
}

TEST(ScreenBackend, TheTooSmallNoticeStandsInsteadOfTheFrameAndDropsEveryKeyAndClick) {
    NotingBackend backend(80, 25);
    backend.Present(WholeGridActive(backend.Rows()));
    EXPECT_EQ(backend.Done(), Lines{"frame at 0,0"});

    backend.Resize(60, 20);
    EXPECT_EQ(backend.Done(),
              (Lines{"forget", "notice Please enlarge the terminal to 80 x 25 (it is 60 x 20)"}));
    backend.Read(InputEvent::Key('A', 'a'));
    backend.Read(CtrlL());
    backend.Read(InputEvent::Mouse(MouseEvent::kPress, 5, 5));
    EXPECT_EQ(backend.Done(), Lines{}) << "Ctrl+L too is a key nobody should press blind";
    EXPECT_EQ(backend.Queued(), Lines{"resize"});

    backend.Resize(80, 25);
    // No second Present comes before this, so the frame drawn here is the one kept from before the
    // terminal shrank.
    EXPECT_EQ(backend.Done(), (Lines{"forget", "frame at 0,0"}));
    EXPECT_EQ(backend.Queued(), Lines{"resize"});
}

TEST(ScreenBackend, CtrlLRepaintsWhileKeysAndClicksGoOnToTheGrid) {
    NotingBackend backend(100, 31);  // the grid at 10, 3
    backend.Present(WholeGridActive(backend.Rows()));
    EXPECT_EQ(backend.Done(), Lines{"frame at 10,3"});

    backend.Read(CtrlL());
    EXPECT_EQ(backend.Done(), (Lines{"forget", "frame at 10,3"}));
    backend.Read(InputEvent::Key('A', 'a'), 3);
    // Terminal cells become grid cells by taking off the origin: 15 - 10 = 5 and 8 - 3 = 5. The
    // next click, in column 5, lies left of column 10 and is dropped.
    backend.Read(InputEvent::Mouse(MouseEvent::kPress, 15, 8));
    backend.Read(InputEvent::Mouse(MouseEvent::kPress, 5, 8));  // beside the grid
    backend.Read(InputEvent::Of(InputEvent::kClosed));
    // Ctrl+L has no line here: the repaint uses that key up, and the toolkit does not see it.
    EXPECT_EQ(backend.Queued(), (Lines{KeyLine('A', 'a'), KeyLine('A', 'a'), KeyLine('A', 'a'),
                                       MouseLine(MouseEvent::kPress, 5, 5), "closed"}));
    EXPECT_EQ(backend.Done(), Lines{});
}

TEST(ScreenBackend, AnInterpreterThatIsNotThereLeavesTheScreenWhereItIs) {
    NotingBackend backend(80, 25);
    backend.Present(WholeGridActive(backend.Rows()));
    (void)backend.Done();
    EXPECT_EQ(backend.RunInteractive("no-such-interpreter-here").Kind(),
              platform::ErrorKind::kNotFound);
    // Nothing was given back, so a missing interpreter has to be noticed before the screen is let
    // go.
    EXPECT_EQ(backend.Done(), Lines{});
    EXPECT_EQ(backend.Queued(), Lines{});
}

#ifndef _WIN32
TEST(ScreenBackend, TheInterpreterRunsOnTheScreenGivenBackWhichIsThenDrawnWhole) {
    if (!platform::WhyNoInterpreter().empty()) GTEST_SKIP() << platform::WhyNoInterpreter();
    NotingBackend backend(80, 25);
    backend.Present(WholeGridActive(backend.Rows()));
    (void)backend.Done();
    // The command true ends at once with success, so the test waits for no typing.
    EXPECT_TRUE(backend.RunInteractive("true").Ok());
    EXPECT_EQ(backend.Done(), (Lines{"give back", "say Type exit to return.", "take back", "forget",
                                     "frame at 0,0"}));
    EXPECT_EQ(backend.Queued(), Lines{"redraw"});
}
#endif

}  // namespace
}  // namespace tk
