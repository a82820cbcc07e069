// The one write-every-byte loop, on descriptors that take a little at a time,
// refuse, or are full.
#include "platform/posix/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/posix/pipe.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

// Far more than a pipe holds, so the writer meets a full pipe many times.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    // The letters run from a to w and repeat every 23 bytes. No power of two and no block of 1000
    // is a multiple of 23, so losing or doubling such a block shifts all that follows: 1000 bytes
    // shift it by 11 letters.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
}

TEST(WriteAll, ANonBlockingPipeThatTakesALittleAtATimeGetsEveryByte) {
    int ends[2];
    ASSERT_EQ(platform::MakePipe(ends, true), 0);
    const std::string sent = Pattern(1 << 20);
    std::string got;
    std::thread reader([&] {
        // Only the read end is made blocking. Left as it was, a read from an empty pipe would
        // return -1 and end the loop below before the writer is done.
        int flags = ::fcntl(ends[0], F_GETFL);
        ::fcntl(ends[0], F_SETFL, flags & ~O_NONBLOCK);
        char chunk[1000];  // smaller than what the writer offers: partial writes
        ssize_t n;
        while ((n = ::read(ends[0], chunk, sizeof chunk)) > 0) got.append(chunk, n);
    });
    // The order matters: the reader must already be draining the pipe, and only closing the write
    // end lets its read return 0, without which the join would wait forever.
    EXPECT_EQ(WriteAll(ends[1], sent.data(), sent.size()), 0);
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    // Compared as a truth value, so a failure prints two sizes and not a megabyte of letters.
    EXPECT_TRUE(got == sent) << got.size() << " of " << sent.size() << " bytes";
}

TEST(WriteAll, AFailureIsReportedWithItsReason) {
    // Linux's /dev/full refuses each write with ENOSPC. A system without it skips this part.
    int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full >= 0) {
        EXPECT_EQ(WriteAll(full, "abc", 3), ENOSPC);
        ::close(full);
    }
    int ends[2];
    ASSERT_EQ(platform::MakePipe(ends, false), 0);
    EXPECT_EQ(WriteAll(ends[0], "abc", 3), EBADF) << "the read end takes no writing";
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_EQ(WriteAll(ends[1], "abc", 3), EBADF) << "a closed descriptor";
    // The descriptor is closed by now, so success shows that zero bytes never reach the system.
    EXPECT_EQ(WriteAll(ends[1], "", 0), 0) << "nothing to write is done at once";
}

TEST(WriteAll, AtAnOffsetTheFilePositionStays) {
    vexlan::support::TempDir dir;
    std::string path = (dir / "file").string();
    vexlan::support::WriteFile(path, "0123456789");
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Bytes 3 to 5, "345", become "xyz" while the position stays at 0. The plain write after it
    // therefore lands on the first byte, giving A12xyz6789.
    EXPECT_EQ(WriteAllAt(fd, 3, "xyz", 3), 0);
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 0);
    EXPECT_EQ(WriteAll(fd, "A", 1), 0);
    ::close(fd);
    EXPECT_EQ(vexlan::support::ReadFile(path), "A12xyz6789");
}

}  // namespace
}  // namespace platform
