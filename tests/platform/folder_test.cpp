// A folder held open as itself: what it refuses to open, and that naming and
// removing in it never replace or reach past anything.
#include "platform/folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/portable.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using vexlan::support::ReadFile;
using vexlan::support::TempDir;
using vexlan::support::WriteFile;

// A listing that fails gives no names, so a comparison with expected names fails instead of
// dereferencing an error.
std::vector<std::string> EntryNames(const Folder& folder) {
    const Result<std::vector<FolderEntry>> entries = folder.List();
    std::vector<std::string> names;
    if (entries.Failed()) return names;
    for (const FolderEntry& entry : *entries) names.push_back(entry.name);
    return names;
}

TEST(Folder, IsMadeWhenMissingAndOpenedAsItselfOnly) {
    TempDir dir;
    // The last argument says whether a missing folder may be made. With false, nothing is opened.
    EXPECT_FALSE(OpenFolder(dir.Path(), "BAK", false).folder.IsOpen());
    OpenedFolder made = OpenFolder(dir.Path(), "BAK", true);
    ASSERT_TRUE(made.folder.IsOpen());
    EXPECT_TRUE(made.made);
    // `made` tells only of this call: opening the folder a second time succeeds without having
    // made it.
    EXPECT_FALSE(OpenFolder(dir.Path(), "BAK", true).made);

    WriteFile(dir / "FILE", "x");
    // Leave to make a folder is no leave to replace what already has the name.
    EXPECT_EQ(OpenFolder(dir.Path(), "FILE", true).refusal, FolderRefusal::kNotAFolder);
    // Where links cannot be made the rest is skipped; the checks above have run by then.
    if (!vexlan::support::MakeSymlink(dir / "BAK", dir / "LINK")) GTEST_SKIP() << "no links here";
    // The link leads to BAK, a real folder that opens under its own name, so the refusal must come
    // from the link itself and not from its target.
    const OpenedFolder link = OpenFolder(dir.Path(), "LINK", true);
    EXPECT_EQ(link.refusal, FolderRefusal::kLink);
    EXPECT_FALSE(link.folder.IsOpen());
}

TEST(Folder, ANewNameNeverReplacesAnythingAndOnlyRegularFilesAreRemoved) {
    TempDir dir;
    OpenedFolder opened = OpenFolder(dir.Path(), "BAK", true);
    ASSERT_TRUE(opened.folder.IsOpen());
    Folder& folder = opened.folder;
    std::string temporary;
    // The name chosen is handed back in `temporary`, and NameNew and the prefix check below depend
    // on it.
    Result<File> file = folder.CreateTemporary("COPY", 0644, temporary);
    ASSERT_TRUE(file.Ok());
    EXPECT_EQ(temporary.rfind("COPY.tmp", 0), 0u) << temporary;
    ASSERT_TRUE(file->WriteAt(0, "new", 3).error.Ok());
    ASSERT_TRUE(file->Close().Ok());

    WriteFile(dir / "BAK" / "TAKEN", "old");
    // The refused naming must leave the temporary file in place under its name, since the next
    // attempt uses it again.
    EXPECT_EQ(folder.NameNew(temporary, "TAKEN").Kind(), ErrorKind::kExists);
    EXPECT_EQ(ReadFile(dir / "BAK" / "TAKEN"), "old");
    ASSERT_TRUE(folder.NameNew(temporary, "FREE").Ok());
    EXPECT_EQ(ReadFile(dir / "BAK" / "FREE"), "new");
    // The temporary name is gone, so the file was moved to FREE rather than copied. FREE comes
    // first though TAKEN is older: the listing is sorted.
    EXPECT_EQ(EntryNames(folder), (std::vector<std::string>{"FREE", "TAKEN"}));

    fs::create_directory(dir / "BAK" / "SUB");
    // A directory is refused even when empty, as SUB is.
    EXPECT_EQ(folder.RemoveFile("SUB").Kind(), ErrorKind::kNotRegular);
    EXPECT_TRUE(fs::is_directory(dir / "BAK" / "SUB"));
    EXPECT_TRUE(folder.RemoveFile("FREE").Ok());
    EXPECT_FALSE(fs::exists(dir / "BAK" / "FREE"));
    // Not empty: the folder stays.
    EXPECT_TRUE(folder.RemoveIfEmpty().Failed());
    // It still holds TAKEN and SUB at this point.
    EXPECT_TRUE(fs::is_directory(dir / "BAK"));
}

TEST(Folder, OnlyTheFolderItselfIsRemovedAndOnlyWhenEmpty) {
    TempDir dir;
    OpenedFolder opened = OpenFolder(dir.Path(), "BAK", true);
    ASSERT_TRUE(opened.folder.IsOpen());
    // The folder is removed through its own open handle, with no name passed in.
    EXPECT_TRUE(opened.folder.RemoveIfEmpty().Ok());
    EXPECT_FALSE(fs::exists(dir / "BAK"));
}

}  // namespace
}  // namespace platform
