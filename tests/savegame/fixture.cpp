#include "savegame/fixture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <stdexcept>

#include "tools/sample_layout.h"

namespace vexlan {

void PrintTo(WriteOutcome outcome, std::ostream* out) {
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
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

std::map<std::string, EntryState> SnapshotDirectory(const fs::path& dir) {
    std::map<std::string, EntryState> entries;
    for (const auto& entry : fs::directory_iterator(dir)) {
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0) throw std::runtime_error("lstat failed");
        entries[entry.path().filename().string()] = {
            entry.symlink_status().type(), static_cast<std::uintmax_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    }
    return entries;
}

FileSizeLimit::FileSizeLimit(std::int64_t bytes) {
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    oldSoft_ = static_cast<std::uint64_t>(limit.rlim_cur);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    // Going beyond the limit raises SIGXFSZ, which would end the test program.
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
}

FileSizeLimit::~FileSizeLimit() {
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(oldSoft_);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    (void)::signal(SIGXFSZ, oldHandler_);
}

}  // namespace vexlan::testing
