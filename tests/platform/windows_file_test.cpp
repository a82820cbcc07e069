// The file services' own cases on Windows, beside the contract of
// file_test.cpp: the read-only attribute refusing a write outright, the
// system's reasons, devices never opened, the replacing rename keeping the
// attributes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file.h"
#include "platform/replace.h"
#include "platform/windows/win32.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using vexlan::support::ReadFile;
using vexlan::support::TempDir;
using vexlan::support::WriteFile;

DWORD AttributesOf(const fs::path& path) {
    return GetFileAttributesW(path.c_str());
}

void SetAttributes(const fs::path& path, DWORD attributes) {
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes));
}

TEST(WindowsFile, TheReadOnlyAttributeIsAFileWithoutWriteBits) {
    TempDir dir;
    WriteFile(dir / "file", "abc");
    SetAttributes(dir / "file", FILE_ATTRIBUTE_READONLY);
    Result<FileStatus> status = StatusOf(dir / "file");
    ASSERT_TRUE(status.Ok());
    EXPECT_FALSE(status->writeBits);
    Result<File> either = OpenRegularFile(dir / "file", Access::kReadWriteElseRead);
    ASSERT_TRUE(either.Ok());
    EXPECT_FALSE(either->Writable());
    EXPECT_EQ(OpenRegularFile(dir / "file", Access::kReadWrite).GetError().Kind(),
              ErrorKind::kReadOnly);
    EXPECT_EQ(CheckMayWrite(dir / "file").Kind(), ErrorKind::kReadOnly);
    SetAttributes(dir / "file", FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(CheckMayWrite(dir / "file").Ok());
    Result<File> writing = OpenRegularFile(dir / "file", Access::kReadWriteElseRead);
    ASSERT_TRUE(writing.Ok());
    EXPECT_TRUE(writing->Writable());
}

// The game (or DOSBox, OneDrive, a virus scanner) holding the file open and
// sharing only reading: the refusal says so, not that the file is read-only,
// and once it lets go writing works again.
TEST(WindowsFile, AFileHeldWithoutSharedWritingIsInUse) {
    TempDir dir;
    WriteFile(dir / "file", "abc");
    HANDLE holder =
        CreateFileW((dir / "file").c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const Error refused = OpenRegularFile(dir / "file", Access::kReadWrite).GetError();
    EXPECT_EQ(refused.Kind(), ErrorKind::kInUse);
    EXPECT_EQ(refused.SystemCode(), static_cast<int>(ERROR_SHARING_VIOLATION));
    Result<File> either = OpenRegularFile(dir / "file", Access::kReadWriteElseRead);
    ASSERT_TRUE(either.Ok());
    EXPECT_FALSE(either->Writable());
    CloseHandle(holder);
    Result<File> writing = OpenRegularFile(dir / "file", Access::kReadWrite);
    ASSERT_TRUE(writing.Ok());
    EXPECT_TRUE(writing->Writable());
}

TEST(WindowsFile, ADirectoryIsRefusedInTheSystemsWordsAndADeviceIsNeverOpened) {
    TempDir dir;
    fs::create_directory(dir / "dir");
    EXPECT_EQ(OpenRegularFile(dir / "dir", Access::kRead).GetError().Reason(), "is a directory");
    // A device name is no file on a disk, whatever directory it is asked in.
    EXPECT_EQ(OpenRegularFile(dir / "NUL", Access::kRead).GetError().Kind(),
              ErrorKind::kNotRegular);
}

TEST(WindowsFile, AReplacedFileKeepsItsAttributesAndNothingIsLeftBeside) {
    TempDir dir;
    const fs::path ini = dir / "VXLN2.INI";
    WriteFile(ini, "old");
    SetAttributes(ini, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    Result<FileStatus> existing = StatusOf(ini);
    ASSERT_TRUE(existing.Ok());
    Replaced replaced = ReplaceByRename(ini, "new bytes", &*existing);
    ASSERT_EQ(replaced.outcome, ReplaceOutcome::kReplaced) << replaced.error.Reason();
    EXPECT_EQ(ReadFile(ini), "new bytes");
    EXPECT_EQ(AttributesOf(ini) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
              DWORD{FILE_ATTRIBUTE_HIDDEN});
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace platform
