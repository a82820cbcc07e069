// Finding a DOS name in a directory, and entering a directory.
#include "platform/directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using vexlan::support::TempDir;
using vexlan::support::WriteFile;

// The two spellings are separate files only where the file system tells case apart. Byte order
// puts capitals first, S (0x53) before s (0x73), so Save1.Gam heads the list and is the one
// FindIgnoringCase returns while the exact name is absent.
TEST(FindIgnoringCase, TheExactNameWinsElseTheFirstSpellingInByteOrder) {
    TempDir dir;
    // No match is an empty path, not an error.
    EXPECT_EQ(FindIgnoringCase(dir.Path(), "SAVE1.GAM"), fs::path());
    WriteFile(dir / "save1.gam", "a");
    WriteFile(dir / "Save1.Gam", "b");
    WriteFile(dir / "SAVE1.GAMX", "c");
    // "\xc3\x89" is no ASCII letter: no spelling of "E" however the locale folds it.
    WriteFile(dir /
                  "SAV\xc3\x89"
                  "1.GAM",
              "d");
    // An equal default Error means success, checked before the result is dereferenced below.
    // SAVE1.GAMX stays out because the whole name must match, not its beginning.
    EXPECT_EQ(NamesIgnoringCase(dir.Path(), "SAVE1.GAM").GetError(), Error());
    EXPECT_EQ(*NamesIgnoringCase(dir.Path(), "SAVE1.GAM"),
              (std::vector<std::string>{"Save1.Gam", "save1.gam"}));
    EXPECT_EQ(FindIgnoringCase(dir.Path(), "SAVE1.GAM"), dir / "Save1.Gam");
    // Even a dangling link of the exact name is what that name means.
    fs::create_symlink(dir / "nowhere", dir / "SAVE1.GAM");
    EXPECT_EQ(FindIgnoringCase(dir.Path(), "SAVE1.GAM"), dir / "SAVE1.GAM");
    EXPECT_EQ(NamesIgnoringCase(dir / "missing", "SAVE1.GAM").GetError().Kind(),
              ErrorKind::kNotFound);
}

TEST(MakeDirectory, MakesOneNewDirectoryAndListNamesListsItsNames) {
    TempDir dir;
    EXPECT_TRUE(MakeDirectory(dir / "VXLNBAK").Ok());
    EXPECT_TRUE(fs::is_directory(dir / "VXLNBAK"));
    // An existing name is refused whether a directory or a plain file holds it, so Ok means that
    // this very call made the directory.
    EXPECT_EQ(MakeDirectory(dir / "VXLNBAK").Kind(), ErrorKind::kExists);
    WriteFile(dir / "file", "a");
    EXPECT_EQ(MakeDirectory(dir / "file").Kind(), ErrorKind::kExists);
    // Parents are not made along the way.
    EXPECT_EQ(MakeDirectory(dir / "missing" / "VXLNBAK").Kind(), ErrorKind::kNotFound);

    WriteFile(dir / "VXLNBAK" / "b", "");
    WriteFile(dir / "VXLNBAK" / "A", "");
    fs::create_directory(dir / "VXLNBAK" / "c");
    // The names come sorted by byte, not in the order of making, and directories are listed beside
    // files.
    EXPECT_EQ(*ListNames(dir / "VXLNBAK"), (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_EQ(ListNames(dir / "file").GetError().Kind(), ErrorKind::kNotFound);
    EXPECT_EQ(ListNames(dir / "missing").GetError().Kind(), ErrorKind::kNotFound);
}

TEST(AbsolutePath, NamesADirectoryFromTheRootWithoutDotsOrATrailingSeparator) {
    TempDir dir;
    // The current directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    const fs::path before = fs::current_path();
    fs::create_directory(dir / "game");
    fs::current_path(dir / "game");
    // Asked back from the system, because the temporary path may itself lead through a link and
    // then differ in spelling.
    const fs::path game = fs::current_path();
    EXPECT_EQ(AbsolutePath("."), game);
    // There is no "sub" here, so the dots must be resolved in the text alone. A path ending in a
    // separator compares unequal to one without, which makes this check the trailing one too.
    EXPECT_EQ(AbsolutePath("./sub/../"), game);
    EXPECT_EQ(AbsolutePath("saves"), game / "saves");
    EXPECT_EQ(AbsolutePath("/"), fs::path("/"));
    EXPECT_EQ(AbsolutePath(game / "." / ""), game);
    fs::current_path(before);
}

TEST(EnterDirectory, OnlyADirectoryIsEnteredAndARefusalSaysWhy) {
    TempDir dir;
    WriteFile(dir / "file", "a");
    const fs::path before = fs::current_path();
    EXPECT_EQ(EnterDirectory(dir / "file").Reason(), "Not a directory");
    EXPECT_EQ(EnterDirectory(dir / "missing").Reason(), "No such file or directory");
    // Both refusals must leave the process where it was.
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_TRUE(EnterDirectory(dir.Path()).Ok());
    EXPECT_EQ(fs::current_path(), fs::canonical(dir.Path()));
    fs::current_path(before);
}

}  // namespace
}  // namespace platform
