/*
 * Checks how the main window copes with files and the shell: a save that cannot be written, one
 * deleted after the start, leaving the program and running an interpreter. Where a message box is
 * expected, the input is queued in full before Pump: the action, a Then step that inspects the
 * box, and the Enter that closes it. A flag set at the end of that step proves it ran.
 */
#include <filesystem>
#include <string>

#include "editor/editor_fixture.h"
#include "support/message_boxes.h"
#include "support/unwritable_file.h"

namespace vexlan::test {
namespace {

bool OnScreen(const tk::HeadlessBackend& backend, const std::string& text) {
    return backend.Dump().find(text) != std::string::npos;
}

using Files = EditorTest;

TEST_F(Files, AReadOnlySaveIsShownButAFailedWriteIsReported) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    // The lock comes after the game is written, as WriteTo could not write through it.
    support::UnwritableFile locked(dir / "SAVE3.GAM");
    if (!locked.Active())
        GTEST_SKIP() << "chattr +i is not possible here, so the file stays writable";
    std::string before = Save(3);
    Start();
    OpenSlot(3);
    ASSERT_EQ(Ctl("List1", 1).ListCount(), 3);
    EXPECT_EQ(Ctl("Text1", 0).Text(), "300");
    Ctl("Text1", 0).SetText(tk::Cp437Text("1"));

    bool reported = false;
    const tk::Control& write = Ctl("Command1");
    // Queued directly instead of through the fixture's Click, so that the inspection and the Enter
    // already stand behind it when the box opens.
    backend.Click(write.ScreenCol() + write.Width() / 2, write.ScreenRow() + write.Height() / 2);
    backend.Then([&] {
        tk::Form* box = app->ActiveForm();
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box, main);
        EXPECT_EQ(box->Caption(), "Vexlan Editor");
        EXPECT_EQ(support::MessageBoxText(*box),
                  "Cannot write SAVE3.GAM: " + locked.Reason() + ". Nothing was written.");
        reported = true;
    });
    backend.Key(tk::kKeyEnter);
    Pump();
    EXPECT_TRUE(reported);
    EXPECT_EQ(app->ActiveForm(), main);
    EXPECT_EQ(main->MousePointer(), tk::kPointerDefault);
    EXPECT_EQ(Save(3), before);
}

TEST_F(Files, ASaveThatVanishedIsReportedAndNothingStaysShown) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    SampleGame().WriteTo(dir / "SAVE4.GAM");
    Start();
    // Slot 4 is opened first so that there is a game on screen for the failed opening to clear
    // away.
    OpenSlot(4);
    ASSERT_TRUE(Ctl("Command1").Enabled());
    // Deleted after Start, so the menu still offers slot 3 and the choice gets as far as reading
    // the file.
    std::filesystem::remove(dir / "SAVE3.GAM");

    bool reported = false;
    QueueChoice("mnuFileSub1", 3);
    backend.Then([&] {
        ASSERT_NE(app->ActiveForm(), main);
        EXPECT_EQ(app->ActiveForm()->Caption(), "Vexlan Editor");
        EXPECT_TRUE(OnScreen(backend, "SAVE3.GAM")) << backend.Dump();
        reported = true;
    });
    backend.Key(tk::kKeyEnter);
    Pump();
    EXPECT_TRUE(reported);
    EXPECT_EQ(state.game, nullptr);
    EXPECT_EQ(Ctl("List1", 0).ListCount(), 0);
    EXPECT_EQ(Ctl("List1", 1).ListCount(), 0);
    EXPECT_EQ(Ctl("Text1", 0).Text(), "");
    EXPECT_EQ(Ctl("List1", 2).ListIndex(), -1);
    EXPECT_FALSE(Ctl("Command1").Enabled());
    EXPECT_EQ(main->MousePointer(), tk::kPointerDefault);
}

TEST_F(Files, ExitEndsAtOnceWithoutWriting) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    std::string before = Save(3);
    Start();
    OpenSlot(3);
    Ctl("Text1", 3).SetFocus();
    // The 999 is an unwritten edit; Alt+F opens the File menu and x picks Exit.
    backend.Type("999").Key('F', tk::kAlt).Type("x");
    // Queued behind the x, so it is reached only if Run keeps taking input after Exit.
    backend.Then([] { ADD_FAILURE() << "the loop went on after Exit"; });
    app->Run();
    EXPECT_TRUE(app->Ended());
    EXPECT_EQ(state.game, nullptr);
    EXPECT_EQ(Save(3), before);
}

TEST_F(Files, TheShellReturnsToTheSameWindow) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    Start();
    OpenSlot(3);
    // The third leader, not the first, so that a window built anew or reset would show. That
    // leader has 2 colonies, the first one 3.
    Ctl("List1", 0).SetListIndex(2);
#ifdef __EMSCRIPTEN__
    // A page has no interpreter to run: it says so instead.
    const auto said = support::Messages(*app, backend, [&] { Choose("mnuFileSub1", 9); });
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "There is no command interpreter in a browser.");
    EXPECT_TRUE(backend.InteractiveRuns().empty());
#else
    Choose("mnuFileSub1", 9);
    // The headless backend keeps a record of the run, which is what gets counted.
    EXPECT_EQ(backend.InteractiveRuns().size(), 1u);
#endif
    EXPECT_NE(state.game, nullptr);
    EXPECT_EQ(Ctl("List1", 0).ListIndex(), 2);
    EXPECT_EQ(Ctl("List1", 1).ListCount(), 2);
}

}  // namespace
}  // namespace vexlan::test
