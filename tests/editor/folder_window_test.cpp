// Choosing the game's folder from inside the editor: the notice over a
// directory without saved games offers the folder window, which lists
// sub-folders, jumps by letter, opens a folder or chooses one, and goes back
// to the notice on Esc. A chosen folder is worked in as if the editor had
// been started there.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "platform/directory.h"
#include "platform/process.h"
#include "support/file_bytes.h"
#include "support/message_boxes.h"

namespace vexlan::test {
namespace {

constexpr const char* kMarked = " \xE2\x97\x84 saved games";

class FolderWindow : public EditorTest {
  protected:
    FolderWindow() : startedIn_(std::filesystem::current_path()) {
        // Alpha holds a saved game, Gamma a sub-folder, beta nothing; the file is no folder.
        std::filesystem::create_directories(dir / "Alpha");
        std::filesystem::create_directories(dir / "Gamma" / "Inner");
        std::filesystem::create_directories(dir / "beta");
        support::WriteFile(dir / "notes.txt", "not a folder");
        SampleGame().WriteTo(dir / "Alpha" / "SAVE2.GAM");
    }
    // A chosen folder becomes the working directory: the next test starts where this one did.
    ~FolderWindow() override { std::filesystem::current_path(startedIn_); }
    void SetUp() override {
        if (platform::ThisSystem() == platform::HostSystem::kPage)
            GTEST_SKIP() << "a page chooses its folders itself";
    }

    tk::Form* Folder() const { return app->Find(kFolderWindowName); }

    // The list's items as UTF-8, without the drives Windows lists after "..".
    std::vector<std::string> Listed() const {
        std::vector<std::string> items;
        const tk::Control& list = (*Folder())("lstFolders");
        std::vector<std::string> drives;
        for (const auto& root : platform::DriveRoots()) drives.push_back(root.string());
        for (int i = 0; i < list.ListCount(); ++i) {
            std::string item = list.List(i).Utf8();
            if (std::find(drives.begin(), drives.end(), item) == drives.end())
                items.push_back(item);
        }
        return items;
    }
    std::string Selected() const {
        const tk::Control& list = (*Folder())("lstFolders");
        return list.ListIndex() < 0 ? "" : list.List(list.ListIndex()).Utf8();
    }
    std::string PathShown() const { return (*Folder())("txtPath").Text().Utf8(); }

    // Choose Folder on the notice: the second button.
    void QueueChooseFolder() { backend.Key(tk::kKeyRight).Key(tk::kKeyEnter); }

    std::filesystem::path startedIn_;
};

TEST_F(FolderWindow, ListsSubFoldersMarksGamesJumpsByLetterAndOpensFolders) {
    std::vector<std::string> firstListing;
    std::string firstPath;
    bool listFocused = false;
    std::string afterG;
    std::string afterDot;
    std::vector<std::string> inGamma;
    std::string gammaPath;
    std::vector<std::string> backUp;
    QueueChooseFolder();
    backend.Then([&] {
        ASSERT_NE(Folder(), nullptr);
        firstListing = Listed();
        firstPath = PathShown();
        listFocused = Folder()->ActiveControl() == &(*Folder())("lstFolders");
    });
    backend.Type("g").Then([&] { afterG = Selected(); });
    backend.Type(".").Then([&] { afterDot = Selected(); });
    backend.Type("g").Key(tk::kKeyEnter).Then([&] {
        inGamma = Listed();
        gammaPath = PathShown();
    });
    backend.Type(".").Key(tk::kKeyEnter).Then([&] { backUp = Listed(); });
    backend.Key(tk::kKeyEscape);  // back to the notice
    backend.Key(tk::kKeyEnter);   // its OK
    Start();
    const std::vector<std::string> expected = {"..", std::string("Alpha") + kMarked, "Gamma",
                                               "beta"};
    EXPECT_EQ(firstListing, expected);
    EXPECT_EQ(firstPath, platform::AbsolutePath(dir.Path()).string());
    EXPECT_TRUE(listFocused);
    EXPECT_EQ(afterG, "Gamma");
    EXPECT_EQ(afterDot, "..");
    EXPECT_EQ(inGamma, (std::vector<std::string>{"..", "Inner"}));
    EXPECT_EQ(gammaPath, (platform::AbsolutePath(dir.Path()) / "Gamma").string());
    EXPECT_EQ(backUp, expected);
    EXPECT_EQ(Folder(), nullptr);
    EXPECT_EQ(std::filesystem::current_path(), startedIn_);
}

TEST_F(FolderWindow, EnterOnAFolderWithGamesWorksThereAsIfStartedThere) {
    std::vector<std::string> notices;
    backend.Then([&] {
        if (tk::Form* box = support::ActiveMessageBox(*app))
            notices.push_back(support::MessageBoxText(*box));
    });
    QueueChooseFolder();
    backend.Type("a").Key(tk::kKeyEnter);
    Start();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(Folder(), nullptr);
    EXPECT_EQ(platform::AbsolutePath("."), platform::AbsolutePath(dir / "Alpha"));
    EXPECT_EQ(support::ActiveMessageBox(*app), nullptr) << "no second notice";
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot)
        EXPECT_EQ(Ctl("mnuFileSub1", slot).Enabled(), slot == 2) << slot;
    OpenSlot(2);
    EXPECT_GT(Ctl("List1", 0).ListCount(), 0);
    EXPECT_EQ(backend.Title(), "Vexlan Editor - SAVE2.GAM");
}

// A folder typed after the shown one is taken as one picked from the list:
// Gamma, without saved games, is opened; Alpha, with them, is chosen.
TEST_F(FolderWindow, AFolderTypedIntoThePathBoxOpensOrIsChosen) {
    std::string gammaPath;
    QueueChooseFolder();
    backend.Key('F', tk::kAlt).Key(tk::kKeyEnd).Type("/Gamma").Key(tk::kKeyEnter).Then([&] {
        gammaPath = PathShown();
    });
    backend.Key(tk::kKeyEnd).Type("/../Alpha").Key(tk::kKeyEnter);
    Start();
    EXPECT_EQ(gammaPath, (platform::AbsolutePath(dir.Path()) / "Gamma").string());
    EXPECT_EQ(Folder(), nullptr);
    EXPECT_EQ(platform::AbsolutePath("."), platform::AbsolutePath(dir / "Alpha"));
    EXPECT_TRUE(Ctl("mnuFileSub1", 2).Enabled());
}

TEST_F(FolderWindow, AFolderWithoutGamesChosenOrEscBringsTheNoticeBack) {
    std::vector<std::string> notices;
    std::function<void()> watch = [&] {
        if (tk::Form* box = support::ActiveMessageBox(*app))
            notices.push_back(support::MessageBoxText(*box));
    };
    backend.Then(watch);
    QueueChooseFolder();
    backend.Key(tk::kKeyEscape).Then(watch);  // Esc: the same notice again
    QueueChooseFolder();
    // Choose takes beta, which holds no saved game: the notice names it.
    backend.Type("b").Key('H', tk::kAlt).Then(watch);
    backend.Key(tk::kKeyEnter);
    Start();
    const std::string top = platform::AbsolutePath(dir.Path()).string();
    const std::string beta = platform::AbsolutePath(dir / "beta").string();
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_NE(notices[0].find("was found in " + top + "."), std::string::npos) << notices[0];
    EXPECT_EQ(notices[1], notices[0]);
    EXPECT_NE(notices[2].find("was found in " + beta + "."), std::string::npos) << notices[2];
    EXPECT_EQ(platform::AbsolutePath("."), platform::AbsolutePath(dir / "beta"));
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot)
        EXPECT_FALSE(Ctl("mnuFileSub1", slot).Enabled()) << slot;
}

}  // namespace
}  // namespace vexlan::test
