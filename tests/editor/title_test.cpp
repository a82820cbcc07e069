/*
 * Opens slots one after another and checks that the window title follows the open file, letter
 * case included, and drops the name when opening fails.
 */
#include <filesystem>

#include "editor/editor_fixture.h"
#include "support/portable.h"

namespace vexlan::test {
namespace {

using Title = EditorTest;

TEST_F(Title, NamesTheOpenSavedGameAsItsFileIsSpeltOnDisk) {
    if (!support::NamesKeepTheirCase(dir.Path())) GTEST_SKIP() << "names have no case here";
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    SampleGame().WriteTo(dir / "save5.gam");
    SampleGame().WriteTo(dir / "SAVE6.GAM");
    Start();
    EXPECT_EQ(backend.Title(), "Vexlan Editor");

    OpenSlot(3);
    EXPECT_EQ(backend.Title(), "Vexlan Editor - SAVE3.GAM");
    OpenSlot(5);
    EXPECT_EQ(backend.Title(), "Vexlan Editor - save5.gam");

    // Gone since the start: nothing is open, and the title says so.
    std::filesystem::remove(dir / "SAVE6.GAM");
    OpenSlot(6);
    EXPECT_EQ(Ctl("List1", 0).ListCount(), 0);
    // Slot 5 was open just before, so a title still naming save5.gam would mean the failed open
    // left the old name behind.
    EXPECT_EQ(backend.Title(), "Vexlan Editor");
}

}  // namespace
}  // namespace vexlan::test
