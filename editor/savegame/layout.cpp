#include "editor/savegame/layout.h"

#include <sys/stat.h>

#include "editor/savegame/file_access.h"

namespace vexlan {
namespace {

bool InRange(std::int16_t value, int low, int high) {
    return value >= low && value <= high;
}

std::int16_t WordOf(const unsigned char* bytes) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

}  // namespace

SaveLayout LayoutOf(std::int64_t fileSize, const Release13Header& header) {
    if (fileSize != kRelease13FileSize) return SaveLayout::kDocumented;
    if (!InRange(header.leaderCount, 2, kLeaderCount) || !InRange(header.difficulty, 0, 4) ||
        !InRange(header.starCount, 24, kPlanetRecordCount) || !InRange(header.galaxySize, 0, 3)) {
        return SaveLayout::kDocumented;
    }
    return SaveLayout::kRelease13;
}

std::optional<SaveLayout> SlotLayout(int slot, const std::filesystem::path& dir) {
    const std::filesystem::path path = SlotPath(slot, dir);
    if (path.empty()) return std::nullopt;
    file_access::OpenedFile file = file_access::OpenRegularFile(path, /*wantWrite=*/false);
    if (file.fd < 0) return std::nullopt;
    const layout::Detected detected = layout::DetectLayout(file.fd);
    file_access::Close(file.fd);
    if (detected.readFailure != 0) return std::nullopt;
    return detected.layout;
}

namespace layout {

Detected DetectLayout(int fd) {
    Detected detected;
    struct stat info {};
    // A file whose size cannot be learnt is no file of the release.
    if (::fstat(fd, &info) != 0 || info.st_size != kRelease13FileSize) return detected;
    unsigned char words[8];
    detected.readFailure = file_access::ReadAt(fd, kRelease13HeaderOffset, words, sizeof words);
    if (detected.readFailure != 0) return detected;
    detected.header = {WordOf(words), WordOf(words + 2), WordOf(words + 4), WordOf(words + 6)};
    detected.layout = LayoutOf(static_cast<std::int64_t>(info.st_size), detected.header);
    return detected;
}

}  // namespace layout
}  // namespace vexlan
