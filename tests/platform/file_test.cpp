// The file services: which names are opened at all, what a positioned read
// gives at the end, the identity of an open file against its name, the lock
// two open files of one program queue behind and that outlives another's
// close, and the file-size limit.
#include "platform/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/process.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using vexlan::support::ReadFile;
using vexlan::support::TempDir;
using vexlan::support::WriteFile;

TEST(OpenRegularFile, OnlyARegularFileIsOpenedAndEveryRefusalSaysWhy) {
    TempDir dir;
    WriteFile(dir / "file", "abc");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "dir");
    fs::create_symlink(dir / "file", dir / "link");
    struct Case {
        const char* name;
        Links links;
        ErrorKind kind;
        const char* reason;
    };
    const Case cases[] = {
        {"file", Links::kFollow, ErrorKind::kNone, ""},
        {"link", Links::kFollow, ErrorKind::kNone, ""},
        {"link", Links::kNoFollow, ErrorKind::kNotRegular, "not a regular file"},
        // Opening a FIFO for reading would wait for a writer: it is never opened.
        {"fifo", Links::kFollow, ErrorKind::kNotRegular, "not a regular file"},
        {"dir", Links::kFollow, ErrorKind::kIsDirectory, "Is a directory"},
        {"missing", Links::kFollow, ErrorKind::kNotFound, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.links == Links::kNoFollow ? ", no links" : ""));
        Result<File> file = OpenRegularFile(dir / c.name, Access::kReadWrite, c.links);
        EXPECT_EQ(file.Ok(), c.kind == ErrorKind::kNone);
        EXPECT_EQ(file.GetError().Kind(), c.kind);
        EXPECT_EQ(file.GetError().Reason(), c.reason);
    }
}

TEST(OpenRegularFile, AFileWithoutWriteBitsIsOpenedForReadingOnlyWhenThatIsAllowed) {
    TempDir dir;
    WriteFile(dir / "file", "abc");
    ASSERT_EQ(::chmod((dir / "file").c_str(), 0444), 0);
    Result<File> either = OpenRegularFile(dir / "file", Access::kReadWriteElseRead);
    ASSERT_TRUE(either.Ok());
    EXPECT_FALSE(either->Writable()) << "read-only even for the superuser";
    Result<File> reading = OpenRegularFile(dir / "file", Access::kRead);
    ASSERT_TRUE(reading.Ok());
    EXPECT_FALSE(reading->Writable());
    ASSERT_EQ(::chmod((dir / "file").c_str(), 0644), 0);
    Result<File> writing = OpenRegularFile(dir / "file", Access::kReadWriteElseRead);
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
    EXPECT_EQ(file->ReadAt(10, bytes, sizeof bytes).bytes, 0u);
    EXPECT_EQ(file->ReadAt(4000, bytes, sizeof bytes).bytes, 0u);

    Transfer put = file->WriteAt(12, "xy", 2);
    EXPECT_TRUE(put.error.Ok());
    EXPECT_EQ(put.bytes, 2u);
    EXPECT_TRUE(file->FlushData().Ok());
    EXPECT_EQ(ReadFile(dir / "file"), std::string("0123456789\0\0xy", 14));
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
    EXPECT_EQ(opened->size, 3);

    WriteFile(dir / "new", "new");
    ASSERT_TRUE(Rename(dir / "new", dir / "file").Ok());
    named = StatusOf(dir / "file");
    ASSERT_TRUE(named.Ok());
    EXPECT_NE(file->Status()->identity, named->identity);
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

TEST(File, TwoOpenFilesOfOneProgramQueueBehindEachOthersLock) {
    using std::chrono::milliseconds;
    TempDir dir;
    WriteFile(dir / "file", std::string(100, 'a'));
    Result<File> first = OpenRegularFile(dir / "file", Access::kReadWrite);
    Result<File> second = OpenRegularFile(dir / "file", Access::kReadWrite);
    ASSERT_TRUE(first.Ok() && second.Ok());
    ASSERT_TRUE(first->LockForWriting(10, 20, milliseconds(0)).Ok());
    // A range beside the locked one is free at once; an overlapping one is not.
    ASSERT_TRUE(second->LockForWriting(30, 5, milliseconds(0)).Ok());
    second->Unlock(30, 5);
    const Error waited = second->LockForWriting(29, 5, milliseconds(50));
    EXPECT_EQ(waited.Kind(), ErrorKind::kLocked);
    EXPECT_EQ(waited.Reason(), "another program keeps the file locked");

    std::atomic<bool> locked{false};
    std::thread waiter([&] {
        EXPECT_TRUE(second->LockForWriting(0, 11, milliseconds(10000)).Ok());
        locked = true;
        second->Unlock(0, 11);
    });
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_FALSE(locked.load()) << "the second open file took an overlapping lock";
    first->Unlock(10, 20);
    waiter.join();
    EXPECT_TRUE(locked.load());
}

// Another program finds the range locked for as long as the open file holds
// it, though another open file of the same file was closed meanwhile (POSIX's
// own locks belong to the process and would be dropped by that close).
TEST(File, ALockOutlivesTheCloseOfAnotherOpenFileOfTheSameFile) {
    using std::chrono::milliseconds;
    TempDir dir;
    WriteFile(dir / "file", std::string(100, 'a'));
    Result<File> holder = OpenRegularFile(dir / "file", Access::kReadWrite);
    ASSERT_TRUE(holder.Ok());
    ASSERT_TRUE(holder->LockForWriting(10, 20, milliseconds(0)).Ok());
    {
        Result<File> other = OpenRegularFile(dir / "file", Access::kRead);
        ASSERT_TRUE(other.Ok());
        EXPECT_TRUE(other->Close().Ok());
    }
    auto lockedInAChild = [&dir] {
        pid_t child = ::fork();
        if (child == 0) {
            // The system's own answer, as another program gets it: the child's
            // copy of this program's state is no other program's.
            const int fd = ::open((dir / "file").c_str(), O_RDWR);
            struct flock range {};
            range.l_type = F_WRLCK;
            range.l_whence = SEEK_SET;
            range.l_start = 15;
            range.l_len = 1;
            const bool locked = fd >= 0 && ::fcntl(fd, F_SETLK, &range) != 0 &&
                                (errno == EAGAIN || errno == EACCES);
            ::_exit(locked ? 0 : 1);
        }
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    };
    EXPECT_TRUE(lockedInAChild()) << "the close of the other open file dropped the lock";
    holder->Unlock(10, 20);
    EXPECT_FALSE(lockedInAChild()) << "the lock outlived its Unlock";
}

// In a child, so the lowered limit stays there: the limit is known before a
// write, and a write past it (the limit lowered from outside meanwhile) fails
// with its reason instead of ending the program.
TEST(FileSizeLimit, IsKnownBeforeAWriteAndAWritePastItFailsWithoutEndingTheProgram) {
    EXPECT_TRUE(CheckSizeLimit(1 << 30, 1 << 20).Ok()) << "no limit here";
    TempDir dir;
    WriteFile(dir / "file", "");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TreatFileSizeLimitAsError();
        struct rlimit limit {
            1000, 1000
        };
        Result<File> file = OpenRegularFile(dir / "file", Access::kReadWrite);
        const std::string bytes(20, 'x');
        bool ok = file.Ok() && ::setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                  CheckSizeLimit(990, 10).Ok() &&
                  CheckSizeLimit(990, 11).Kind() == ErrorKind::kTooLarge &&
                  CheckSizeLimit(1000, 0).Kind() == ErrorKind::kNone &&
                  CheckSizeLimit(990, 11).Reason() == "File too large";
        const Transfer past = file->WriteAt(990, bytes.data(), bytes.size());
        ok = ok && past.bytes == 10 && past.error.Kind() == ErrorKind::kTooLarge;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "a check failed");
    EXPECT_EQ(ReadFile(dir / "file"), std::string(990, '\0') + std::string(10, 'x'));
}

}  // namespace
}  // namespace platform
