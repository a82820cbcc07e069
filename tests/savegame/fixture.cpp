/*
 * Prepares full-size sample saves, opens and writes them through the editor's own calls, and
 * measures side effects on the process and the file system. A test can go from FullSizeImage
 * through OpenImage to ShowAndWrite; what fails there is recorded as a test failure and the caller
 * still gets a result. Descriptor counts and directory snapshots are meant to be taken before and
 * after an action and compared.
 */
#include "savegame/fixture.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/windows/win32.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#endif

#include <chrono>
#include <stdexcept>

#include "support/portable.h"
#include "tools/sample_layout.h"

namespace vexlan {

void PrintTo(WriteOutcome outcome, std::ostream* out) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when one is added. A value outside the enum leaves the switch and is printed as its number.
    switch (outcome) {
        case WriteOutcome::kWritten:
            *out << "written";
            return;
        case WriteOutcome::kChangedSinceShown:
            *out << "changed since shown";
            return;
        case WriteOutcome::kNothingWritten:
            *out << "nothing written";
            return;
        case WriteOutcome::kPartlyWritten:
            *out << "partly written";
            return;
        case WriteOutcome::kMovedDuringWrite:
            *out << "moved during the write";
            return;
        case WriteOutcome::kNotBackedUp:
            *out << "not backed up";
            return;
    }
    *out << "outcome " << static_cast<int>(outcome);
}

}  // namespace vexlan

namespace vexlan::testing {

namespace fs = std::filesystem;

std::string FullSizeImage() {
    std::string image(static_cast<std::size_t>(samples::kSaveFileSize), '\0');
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(samples::FillerByte(static_cast<std::int64_t>(i)));
    return image;
}

std::unique_ptr<SavedGame> OpenImage(const TempDir& dir, const std::string& image) {
    WriteFile(dir / "SAVE1.GAM", image);
    OpenResult opened = OpenSlot(1, dir.Path());
    // An ASSERT macro cannot be used in a function that returns a value, so a failed open goes on
    // and hands back null, which the caller has to check.
    EXPECT_NE(opened.game, nullptr) << Message(opened.error);
    return std::move(opened.game);
}

WriteResult ShowAndWrite(SavedGame& game, std::int64_t recordOffset, const ColonyValues& values) {
    ReadError error;
    std::optional<ShownColony> shown = game.ReadColony(recordOffset, &error);
    if (!shown) {
        ADD_FAILURE() << "the colony cannot be read: " << Message(*error);
        return {WriteOutcome::kNothingWritten, *error};
    }
    return game.WriteColonyValues(*shown, values);
}

int OpenDescriptorCount() {
#ifdef _WIN32
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    // The count starts at 0, so a failed call gives -1 as well.
    return count > 0 ? static_cast<int>(count) : -1;
#elif defined(__EMSCRIPTEN__)
    // The program's descriptors are emscripten's own; /proc would list node's.
    constexpr int kDescriptorsLookedAt = 4096;
    int count = 0;
    for (int fd = 0; fd < kDescriptorsLookedAt; ++fd)
        if (::fcntl(fd, F_GETFD) != -1) ++count;
    return count;
#else
    int count = 0;
    // The iterator's own descriptor is listed too. It adds one to each count, so the difference
    // between two counts stays right.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
#endif
}

std::map<std::string, EntryState> SnapshotDirectory(const fs::path& dir) {
    std::map<std::string, EntryState> entries;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // A symbolic link is recorded as a link, with size 0, while its time below is that of its
        // target.
        const fs::file_type type = entry.symlink_status().type();
        std::error_code noSize;
        const std::uintmax_t size = type == fs::file_type::regular ? entry.file_size(noSize) : 0;
        std::error_code noTime;
        const auto modified = fs::last_write_time(entry.path(), noTime);
        entries[entry.path().filename().string()] = {
            type, size,
            static_cast<std::int64_t>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch())
                    .count())};
    }
    return entries;
}

#if defined(_WIN32) || defined(__EMSCRIPTEN__)
FileSizeLimit::FileSizeLimit(std::int64_t /*bytes*/) : oldSoft_(0), oldHandler_(nullptr) {}
FileSizeLimit::~FileSizeLimit() = default;
#else
FileSizeLimit::FileSizeLimit(std::int64_t bytes) {
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    oldSoft_ = static_cast<std::uint64_t>(limit.rlim_cur);
    // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the soft
    // one again without privileges.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    // Going beyond the limit raises SIGXFSZ, which would end the test program.
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
}

FileSizeLimit::~FileSizeLimit() {
    // The limit is read again so that the hard limit is passed back as it stands.
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(oldSoft_);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    (void)::signal(SIGXFSZ, oldHandler_);
}
#endif

}  // namespace vexlan::testing
