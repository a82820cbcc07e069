/*
 * Tells the layout from the file's size and four header words: DetectLayout reads them, LayoutOf
 * judges them without touching the file. Callers must look at readFailure before they use the
 * layout.
 */
#include "editor/savegame/layout.h"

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
    // Both ends of each range are allowed. leaderCount and starCount later bound SavedGame's loops
    // over its tables, so neither may exceed the table's size.
    if (!InRange(header.leaderCount, 2, kLeaderCount) || !InRange(header.difficulty, 0, 4) ||
        !InRange(header.starCount, 24, kPlanetRecordCount) || !InRange(header.galaxySize, 0, 3)) {
        return SaveLayout::kDocumented;
    }
    return SaveLayout::kRelease13;
}

namespace layout {

Detected DetectLayout(const platform::File& file) {
    Detected detected;
    const platform::Result<platform::FileStatus> status = file.Status();
    // A file whose size cannot be learnt is no file of the release.
    if (!status || status->size != kRelease13FileSize) return detected;
    unsigned char words[8];
    detected.readFailure = file_access::ReadAt(file, kRelease13HeaderOffset, words, sizeof words);
    if (detected.readFailure) return detected;
    // Four words of two bytes each; their order must match the members of Release13Header.
    detected.header = {DecodeWord(words), DecodeWord(words + 2), DecodeWord(words + 4),
                       DecodeWord(words + 6)};
    detected.layout = LayoutOf(status->size, detected.header);
    return detected;
}

}  // namespace layout
}  // namespace vexlan
