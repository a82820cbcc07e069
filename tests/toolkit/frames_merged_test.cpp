// Keys that wait are handled before the frame is presented: a held key or a
// paste costs a frame per pause, not per key, and the screen ends as it would
// have one key at a time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/toolkit/core_fixture.h"

namespace tk::testing {
namespace {

using namespace std::chrono_literals;

// A headless backend that notes when each frame went out.
class TimedBackend : public HeadlessBackend {
  public:
    void Present(const ScreenBuffer& frame) override {
        HeadlessBackend::Present(frame);
        shownAt.push_back(Now());
    }
    std::vector<Clock::time_point> shownAt;
};

// A 108-item list with the focus, and a button whose click asks a question
// in a modal box of its own loop, noting the answer.
struct ListRun {
    TimedBackend backend;
    App app{backend};
    std::vector<std::string> answers;

    ListRun() {
        WindowDescription description = TestWindow();
        description.bindings.push_back({"cmdOK", Event::kClick, [this](Form&, EventArgs&) {
                                            int answer = app.MsgBox("Go on?", kMsgYesNo, "Test");
                                            answers.push_back(std::to_string(answer));
                                        }});
        Form& form = app.LoadDescribed(std::move(description));
        form.Show();
        for (int i = 0; i < 108; ++i)
            form("lstItems").AddItem(Cp437Text("colony " + std::to_string(i)));
        form("lstItems").SetFocus();
    }

    // Downs through the list, to the button, the box answered with its
    // access key, and back to the list.
    void Script(int downs) {
        for (int i = 0; i < downs; ++i) backend.Key(kKeyDown);
        backend.Type("\t\t\t\r");
        backend.Type("n");
        for (int i = 0; i < 3; ++i) backend.Key(kKeyTab, kShift);
        for (int i = 0; i < downs; ++i) backend.Key(kKeyUp);
        app.Run();
    }
};

TEST(FramesMerged, KeysTypedAheadCostOneFrameAndEndOnTheSameScreen) {
    ListRun oneByOne;
    oneByOne.Script(100);
    ListRun typedAhead;
    typedAhead.backend.TypeAhead();
    typedAhead.Script(100);
    EXPECT_GT(oneByOne.backend.Presents(), 200);
    // The modal box came and went within the keys: its frames merged too.
    EXPECT_EQ(typedAhead.backend.Presents(), 1);
    EXPECT_EQ(typedAhead.answers, (std::vector<std::string>{std::to_string(kMsgNo)}));
    EXPECT_EQ(typedAhead.answers, oneByOne.answers);
    EXPECT_EQ(typedAhead.backend.Screen(), oneByOne.backend.Screen());
}

TEST(FramesMerged, UnderAStreamOfKeysAFrameStillGoesOutEvery50Ms) {
    ListRun typedAhead;
    typedAhead.backend.TypeAhead(2ms);  // each key's handling takes 2 ms
    for (int i = 0; i < 100; ++i) typedAhead.backend.Key(kKeyDown);
    typedAhead.app.Run();
    // 200 ms of keys: a frame once the first key not yet shown is 50 ms old
    // (the 25th key, the 51st, the 77th), and the last.
    std::vector<Clock::time_point> expected;
    for (auto at : {50ms, 102ms, 154ms, 200ms}) expected.push_back(Clock::time_point{} + at);
    EXPECT_EQ(typedAhead.backend.shownAt, expected);

    ListRun oneByOne;
    for (int i = 0; i < 100; ++i) oneByOne.backend.Key(kKeyDown);
    oneByOne.app.Run();
    EXPECT_EQ(typedAhead.backend.Screen(), oneByOne.backend.Screen());
}

TEST(FramesMerged, WorkWaitingForAFrameGetsItAtOnce) {
    ListRun typedAhead;
    typedAhead.backend.TypeAhead();
    std::vector<int> presentsSeen;
    typedAhead.app.AfterNextFrame(
        [&typedAhead, &presentsSeen] { presentsSeen.push_back(typedAhead.backend.Presents()); });
    for (int i = 0; i < 10; ++i) typedAhead.backend.Key(kKeyDown);
    typedAhead.app.Run();
    EXPECT_EQ(presentsSeen, std::vector<int>{1}) << "the first frame went out before the task ran";
    EXPECT_EQ(typedAhead.backend.Presents(), 2);
}

}  // namespace
}  // namespace tk::testing
