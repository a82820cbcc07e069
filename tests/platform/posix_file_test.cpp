// The file services' own cases on a POSIX system, beside the contract of
// file_test.cpp: FIFOs and symbolic links, the system's reasons, a rename
// over the name of an open file, a lock waited for across threads and one
// that outlives another open file's close, and the file-size limit.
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

#include "platform/file.h"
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

// Windows lets no rename replace the name of a file held open; here one may.
TEST(File, AFileRenamedOverTheNameOfAnOpenOneIsAnotherFile) {
    TempDir dir;
    WriteFile(dir / "file", "old");
    Result<File> file = OpenRegularFile(dir / "file", Access::kRead);
    ASSERT_TRUE(file.Ok());
    Result<FileStatus> named = StatusOf(dir / "file");
    ASSERT_TRUE(named.Ok());
    EXPECT_EQ(file->Status()->identity, named->identity);

    WriteFile(dir / "new", "new");
    ASSERT_TRUE(Rename(dir / "new", dir / "file").Ok());
    named = StatusOf(dir / "file");
    ASSERT_TRUE(named.Ok());
    EXPECT_NE(file->Status()->identity, named->identity);
}

TEST(File, ALockWaitedForIsTakenOnceTheOtherOpenFileLetsGo) {
    using std::chrono::milliseconds;
    TempDir dir;
    WriteFile(dir / "file", std::string(100, 'a'));
    Result<File> first = OpenRegularFile(dir / "file", Access::kReadWrite);
    Result<File> second = OpenRegularFile(dir / "file", Access::kReadWrite);
    ASSERT_TRUE(first.Ok() && second.Ok());
    ASSERT_TRUE(first->LockForWriting(10, 20, milliseconds(0)).Ok());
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
