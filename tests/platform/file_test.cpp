// The contract every system's files keep: which names are opened and why
// others are not, positioned reads and writes at and past the end, the
// identity of an open file against its name, a file without write bits,
// the lock two open files of one program queue behind, a new name beside a
// file. Each system's own cases: posix_file_test.cpp, windows_file_test.cpp.
#include "platform/file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using vexlan::support::ReadFile;
using vexlan::support::TempDir;
using vexlan::support::WriteFile;

TEST(OpenRegularFile, ADirectoryOrAMissingNameIsRefusedWithItsKindAndReason) {
    TempDir dir;
    WriteFile(dir / "file", "abc");
    fs::create_directory(dir / "dir");
    EXPECT_TRUE(OpenRegularFile(dir / "file", Access::kReadWrite).Ok());
    const Error directory = OpenRegularFile(dir / "dir", Access::kRead).GetError();
    EXPECT_EQ(directory.Kind(), ErrorKind::kIsDirectory);
    const Error missing = OpenRegularFile(dir / "missing", Access::kRead).GetError();
    EXPECT_EQ(missing.Kind(), ErrorKind::kNotFound);
    for (const Error& refusal : {directory, missing}) {
        ASSERT_FALSE(refusal.Reason().empty());
        EXPECT_NE(refusal.Reason().back(), '.') << "the full stop is the caller's to add";
    }
}

TEST(OpenRegularFile, AFileWithoutWriteBitsIsOpenedForReadingOnlyWhenThatIsAllowed) {
    TempDir dir;
    const fs::path file = dir / "file";
    WriteFile(file, "abc");
    constexpr fs::perms kWriteBits =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(file, kWriteBits, fs::perm_options::remove);
    Result<FileStatus> status = StatusOf(file);
    ASSERT_TRUE(status.Ok());
    EXPECT_FALSE(status->writeBits);
    Result<File> either = OpenRegularFile(file, Access::kReadWriteElseRead);
    ASSERT_TRUE(either.Ok());
    EXPECT_FALSE(either->Writable()) << "read-only even for the superuser";
    Result<File> reading = OpenRegularFile(file, Access::kRead);
    ASSERT_TRUE(reading.Ok());
    EXPECT_FALSE(reading->Writable());
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    Result<File> writing = OpenRegularFile(file, Access::kReadWriteElseRead);
    ASSERT_TRUE(writing.Ok());
    EXPECT_TRUE(writing->Writable());
}

TEST(File, AReadNearTheEndIsShortAndOnePastItReadsNothing) {
    TempDir dir;
    WriteFile(dir / "file", "0123456789");
    Result<File> file = OpenRegularFile(dir / "file", Access::kReadWrite);
    ASSERT_TRUE(file.Ok());
    char bytes[8] = {};
    Transfer got = file->ReadAt(6, bytes, sizeof bytes);
    EXPECT_TRUE(got.error.Ok());
    EXPECT_EQ(std::string(bytes, got.bytes), "6789");
    // At the end nothing is read, and that is no error.
    Transfer atEnd = file->ReadAt(10, bytes, sizeof bytes);
    EXPECT_TRUE(atEnd.error.Ok());
    EXPECT_EQ(atEnd.bytes, 0u);
    EXPECT_EQ(file->ReadAt(4000, bytes, sizeof bytes).bytes, 0u);
    // Beyond 4 GiB the offset's high half counts: a read there finds the end
    // too. (Not under emscripten 3.1.6, whose pread drops the high half; a
    // page holds no file that large.)
#ifndef __EMSCRIPTEN__
    EXPECT_EQ(file->ReadAt(std::int64_t{1} << 33, bytes, sizeof bytes).bytes, 0u);
#endif

    Transfer put = file->WriteAt(12, "xy", 2);
    EXPECT_TRUE(put.error.Ok());
    EXPECT_EQ(put.bytes, 2u);
    // The reads and writes at offsets keep to them, whatever a file pointer did.
    got = file->ReadAt(0, bytes, 4);
    EXPECT_EQ(std::string(bytes, got.bytes), "0123");
    EXPECT_TRUE(file->FlushData().Ok());
    EXPECT_EQ(ReadFile(dir / "file"), std::string("0123456789\0\0xy", 14));
    EXPECT_TRUE(file->Flush().Ok());
    EXPECT_TRUE(file->Truncate(13).Ok());
    EXPECT_EQ(ReadFile(dir / "file"), std::string("0123456789\0\0x", 13));
}

TEST(File, TheIdentityOfAnOpenFileIsItsNamesUntilAnotherFileTakesTheName) {
    TempDir dir;
    WriteFile(dir / "file", "old");
    Result<File> file = OpenRegularFile(dir / "file", Access::kRead);
    ASSERT_TRUE(file.Ok());
    Result<FileStatus> opened = file->Status();
    Result<FileStatus> named = StatusOf(dir / "file");
    ASSERT_TRUE(opened.Ok() && named.Ok());
    EXPECT_EQ(opened->identity, named->identity);
    EXPECT_NE(named->identity.index, 0u);
    EXPECT_EQ(opened->size, 3);
#ifdef __EMSCRIPTEN__
    // Its fstat looks the descriptor's name up again, and takes a new file
    // under the name for the open one. (Nothing but the editor changes a
    // page's files.)
    GTEST_SKIP() << "emscripten's fstat reads whatever file has the name now";
#endif
    // The open file moves away (as an editor saving by rename does) and a new one takes its name.
    ASSERT_TRUE(Rename(dir / "file", dir / "moved").Ok());
    WriteFile(dir / "file", "new");
    EXPECT_NE(file->Status()->identity, StatusOf(dir / "file")->identity);
    EXPECT_EQ(file->Status()->identity, StatusOf(dir / "moved")->identity);
}

TEST(File, TwoOpenFilesOfOneProgramQueueBehindEachOthersLock) {
    using std::chrono::milliseconds;
    TempDir dir;
    WriteFile(dir / "file", std::string(100, 'a'));
    Result<File> first = OpenRegularFile(dir / "file", Access::kReadWrite);
    Result<File> second = OpenRegularFile(dir / "file", Access::kReadWrite);
    ASSERT_TRUE(first.Ok() && second.Ok());
    ASSERT_TRUE(first->LockForWriting(10, 20, milliseconds(0)).Ok());
    // The holder writes its range; a range beside it is free at once; an overlapping one is not.
    EXPECT_TRUE(first->WriteAt(10, "bb", 2).error.Ok());
    ASSERT_TRUE(second->LockForWriting(30, 5, milliseconds(0)).Ok());
    second->Unlock(30, 5);
    const Error waited = second->LockForWriting(29, 5, milliseconds(50));
    EXPECT_EQ(waited.Kind(), ErrorKind::kLocked);
    EXPECT_EQ(waited.Reason(), "another program keeps the file locked");
    first->Unlock(10, 20);
    EXPECT_TRUE(second->LockForWriting(29, 5, milliseconds(0)).Ok());
}

TEST(CreateFileBeside, EachNameIsNewAndUnguessable) {
    TempDir dir;
    const fs::path beside = dir / "VXLN2.INI";
    fs::path first;
    fs::path second;
    ASSERT_TRUE(CreateFileBeside(beside, first).Ok());
    ASSERT_TRUE(CreateFileBeside(beside, second).Ok());
    EXPECT_NE(first, second);
    for (const fs::path& name : {first, second}) {
        const std::string text = name.filename().string();
        ASSERT_EQ(text.size(), std::string("VXLN2.INI.tmp").size() + 16) << text;
        EXPECT_EQ(text.substr(0, 13), "VXLN2.INI.tmp");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
    }
}

}  // namespace
}  // namespace platform
