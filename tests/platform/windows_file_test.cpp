// The file services on Windows: what the read-only attribute means, a read
// at the end, the identity of an open file, the replacing rename keeping
// the attributes, devices never opened, the lock between two open files.
#include <gtest/gtest.h>

#include <chrono>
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

TEST(WindowsFile, OnlyARegularFileIsOpenedAndEveryRefusalSaysWhy) {
    TempDir dir;
    fs::create_directory(dir / "dir");
    EXPECT_EQ(OpenRegularFile(dir / "dir", Access::kRead).GetError().Kind(),
              ErrorKind::kIsDirectory);
    EXPECT_EQ(OpenRegularFile(dir / "dir", Access::kRead).GetError().Reason(), "is a directory");
    const Error missing = OpenRegularFile(dir / "missing", Access::kRead).GetError();
    EXPECT_EQ(missing.Kind(), ErrorKind::kNotFound);
    EXPECT_FALSE(missing.Reason().empty());
    EXPECT_EQ(missing.Reason().back() == '.', false) << "the full stop is the caller's to add";
    // A device name is no file on a disk, whatever directory it is asked in.
    EXPECT_EQ(OpenRegularFile(dir / "NUL", Access::kRead).GetError().Kind(),
              ErrorKind::kNotRegular);
}

TEST(WindowsFile, AReadAtTheEndIsShortAndAPositionedWriteLandsThere) {
    TempDir dir;
    WriteFile(dir / "file", "0123456789");
    Result<File> file = OpenRegularFile(dir / "file", Access::kReadWrite);
    ASSERT_TRUE(file.Ok());
    char bytes[8] = {};
    Transfer got = file->ReadAt(6, bytes, sizeof bytes);
    EXPECT_TRUE(got.error.Ok());
    EXPECT_EQ(std::string(bytes, got.bytes), "6789");
    // Windows fails a read at the end with ERROR_HANDLE_EOF: nothing read, no error.
    Transfer atEnd = file->ReadAt(10, bytes, sizeof bytes);
    EXPECT_TRUE(atEnd.error.Ok());
    EXPECT_EQ(atEnd.bytes, 0u);
    EXPECT_EQ(file->ReadAt(4000, bytes, sizeof bytes).bytes, 0u);
    // Beyond 4 GiB the offset's high half counts: a read there finds the end too.
    EXPECT_EQ(file->ReadAt(std::int64_t{1} << 33, bytes, sizeof bytes).bytes, 0u);

    Transfer put = file->WriteAt(12, "xy", 2);
    EXPECT_TRUE(put.error.Ok());
    EXPECT_EQ(put.bytes, 2u);
    // The reads and writes at offsets keep to them, whatever the file pointer did.
    got = file->ReadAt(0, bytes, 4);
    EXPECT_EQ(std::string(bytes, got.bytes), "0123");
    EXPECT_TRUE(file->Flush().Ok());
    EXPECT_TRUE(file->Truncate(13).Ok());
    EXPECT_EQ(ReadFile(dir / "file"), std::string("0123456789\0\0x", 13));
}

TEST(WindowsFile, TheIdentityIsTheVolumeAndFileIndexUntilAnotherFileTakesTheName) {
    TempDir dir;
    WriteFile(dir / "file", "old");
    Result<File> file = OpenRegularFile(dir / "file", Access::kRead);
    ASSERT_TRUE(file.Ok());
    Result<FileStatus> named = StatusOf(dir / "file");
    ASSERT_TRUE(named.Ok());
    EXPECT_EQ(file->Status()->identity, named->identity);
    EXPECT_NE(named->identity.index, 0u);
    // Windows lets no file take the name of one held open, but the open file
    // may move away (as an editor saving by rename does) and a new one take it.
    ASSERT_TRUE(Rename(dir / "file", dir / "moved").Ok());
    WriteFile(dir / "file", "new");
    EXPECT_NE(file->Status()->identity, StatusOf(dir / "file")->identity);
    EXPECT_EQ(file->Status()->identity, StatusOf(dir / "moved")->identity);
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

TEST(WindowsFile, ALockKeepsAnotherOpenFileWaitingUntilItsPatienceEnds) {
    using std::chrono::milliseconds;
    TempDir dir;
    WriteFile(dir / "file", std::string(100, 'a'));
    Result<File> first = OpenRegularFile(dir / "file", Access::kReadWrite);
    Result<File> second = OpenRegularFile(dir / "file", Access::kReadWrite);
    ASSERT_TRUE(first.Ok() && second.Ok());
    ASSERT_TRUE(first->LockForWriting(10, 20, milliseconds(0)).Ok());
    // The holder reads and writes its range; a range beside it is free.
    EXPECT_TRUE(first->WriteAt(10, "bb", 2).error.Ok());
    ASSERT_TRUE(second->LockForWriting(30, 5, milliseconds(0)).Ok());
    second->Unlock(30, 5);
    const Error waited = second->LockForWriting(29, 5, milliseconds(50));
    EXPECT_EQ(waited.Kind(), ErrorKind::kLocked);
    first->Unlock(10, 20);
    EXPECT_TRUE(second->LockForWriting(29, 5, milliseconds(0)).Ok());
}

}  // namespace
}  // namespace platform
