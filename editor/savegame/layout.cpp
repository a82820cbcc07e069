#include "editor/savegame/layout.h"

#include <sys/stat.h>

#include "editor/savegame/file_access.h"
#include "editor/savegame/word.h"

namespace vexlan {
namespace {

bool InRange(std::int16_t value, int low, int high) {
    return value >= low && value <= high;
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

namespace layout {

Detected DetectLayout(int fd) {
    Detected detected;
    struct stat info {};
    // A file whose size cannot be learnt is no file of the release.
    if (::fstat(fd, &info) != 0 || info.st_size != kRelease13FileSize) return detected;
    unsigned char words[8];
    detected.readFailure = file_access::ReadAt(fd, kRelease13HeaderOffset, words, sizeof words);
    if (detected.readFailure != 0) return detected;
    detected.header = {DecodeWord(words), DecodeWord(words + 2), DecodeWord(words + 4),
                       DecodeWord(words + 6)};
    detected.layout = LayoutOf(static_cast<std::int64_t>(info.st_size), detected.header);
    return detected;
}

}  // namespace layout
}  // namespace vexlan
