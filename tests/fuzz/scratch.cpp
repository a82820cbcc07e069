/*
 * Gives one process a temporary directory to fill and empty between runs, with file helpers that
 * turn a failed system call into a false, empty or default result. Clearing and listing both reach
 * the directory through ScratchDir, so whichever runs first creates it. Stamps and descriptor
 * counts are snapshots, meant to be compared before and after some work.
 */
#include "fuzz/scratch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/write_all.h"
#include "support/temp_dir.h"

namespace vexlan::fuzz {
namespace fs = std::filesystem;

const fs::path& ScratchDir() {
    static support::TempDir dir;
    return dir.Path();
}

void ClearScratchDir() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(ScratchDir(), error)) {
        fs::remove_all(entry.path(), error);
    }
}

bool WriteWholeFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The result is kept rather than returned at once, so the descriptor is closed after a failed
    // write too.
    bool written = platform::WriteAll(fd, data, size) == 0;
    bool closed = ::close(fd) == 0;
    return closed && written;
}

std::optional<std::vector<std::uint8_t>> ReadFilePrefix(const fs::path& path, std::size_t limit) {
    // With O_NONBLOCK, opening a FIFO returns at once instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(limit);
    std::size_t done = 0;
    while (done < limit) {
        ssize_t got = ::read(fd, bytes.data() + done, limit - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

FileStamp StampOf(const fs::path& path) {
    struct stat info {};
    // A symbolic link is stamped itself, not its target. On failure the default size of -1 stays
    // distinct from an empty file's 0.
    if (::lstat(path.c_str(), &info) != 0) return {};
    return {info.st_size,
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<std::int64_t>(info.st_blocks)};
}

std::vector<std::string> ScratchNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(ScratchDir(), error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

int OpenDescriptorCount() {
    int count = 0;
    std::error_code error;
    // The count includes the descriptor this iteration holds, so only differences between counts
    // mean something.
    for (fs::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
         it.increment(error)) {
        ++count;
    }
    return count;
}

}  // namespace vexlan::fuzz
