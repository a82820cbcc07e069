#include "editor/savegame/layout.h"

#include "editor/savegame/file_access.h"
#include "editor/savegame/word.h"

namespace vexlan {
namespace {

bool InRange(std::int16_t value, int low, int high) {
    return value >= low && value <= high;
}

// The game's names are typed text: ASCII from the blank to the tilde.
bool Printable(char byte) {
    return byte >= ' ' && byte <= '~';
}

// A name, then zeros and blanks only to the end of the entry.
bool PaddedName(std::string_view entry) {
    bool padding = false;
    for (char byte : entry) {
        if (byte == '\0') {
            padding = true;
        } else if (!Printable(byte) || (padding && byte != ' ')) {
            return false;
        }
    }
    return true;
}

constexpr int kFewestLeaders = 2;

}  // namespace

bool HeaderAdmitsRelease13(std::int64_t fileSize, const Release13Header& header) {
    return fileSize == kRelease13FileSize &&
           InRange(header.leaderCount, kFewestLeaders, kLeaderCount) &&
           InRange(header.difficulty, 0, 4) && InRange(header.starCount, 24, kPlanetRecordCount) &&
           InRange(header.galaxySize, 0, 3);
}

bool PlausibleDocumentedLeaders(std::string_view table) {
    int names = 0;
    for (; names < kLeaderCount; ++names) {
        const auto at = static_cast<std::size_t>(kLeaderNameSize * names);
        if (at + 2 > table.size()) break;
        const std::string_view entry = table.substr(at, static_cast<std::size_t>(kLeaderNameSize));
        if (entry[0] == '\0' && entry[1] == '\0') break;
        if (!PaddedName(entry)) return false;
    }
    return names >= kFewestLeaders;
}

// Header words in range can happen in a file of the documented layout, so its
// leader table decides. A release's table read 22 bytes early is no table (its
// entries begin in the data before it, and a name's zero byte is followed by
// the next name), while a documented table read the release's way may well
// pass, blank padding being printable: the documented reading is the one that tells.
SaveLayout LayoutOf(std::int64_t fileSize, const Release13Header& header,
                    std::string_view documentedLeaders) {
    if (!HeaderAdmitsRelease13(fileSize, header) || PlausibleDocumentedLeaders(documentedLeaders))
        return SaveLayout::kDocumented;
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
    detected.header = {DecodeWord(words), DecodeWord(words + 2), DecodeWord(words + 4),
                       DecodeWord(words + 6)};
    if (!HeaderAdmitsRelease13(status->size, detected.header)) return detected;
    std::string table(static_cast<std::size_t>(kLeaderCount * kLeaderNameSize), '\0');
    detected.readFailure = file_access::ReadAt(file, kLeaderTableOffset,
                                               reinterpret_cast<unsigned char*>(table.data()),
                                               static_cast<std::int64_t>(table.size()));
    if (detected.readFailure) return detected;
    detected.layout = LayoutOf(status->size, detected.header, table);
    return detected;
}

}  // namespace layout
}  // namespace vexlan
