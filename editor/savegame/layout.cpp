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

// The entry `index` of a table; shorter where the table is cut short.
std::string_view Entry(std::string_view table, int index) {
    const auto at = static_cast<std::size_t>(kLeaderNameSize * index);
    if (at >= table.size()) return {};
    return table.substr(at, static_cast<std::size_t>(kLeaderNameSize));
}

bool EndsTable(std::string_view entry) {
    return entry.size() < 2 || (entry[0] == '\0' && entry[1] == '\0');
}

bool PlausibleDocumentedLeaders(std::string_view table) {
    int names = 0;
    for (; names < kLeaderCount && !EndsTable(Entry(table, names)); ++names) {
        if (!PaddedName(Entry(table, names))) return false;
    }
    return names >= kFewestLeaders;
}

bool PlausibleRelease13Leaders(std::string_view table, int leaderCount) {
    for (int index = 0; index < leaderCount; ++index) {
        const std::string_view entry = Entry(table, index);
        if (EndsTable(entry)) return false;
        const std::size_t zero = entry.find('\0');
        if (zero == std::string_view::npos) return false;
        for (char byte : entry.substr(0, zero))
            if (!Printable(byte)) return false;
    }
    return leaderCount >= kFewestLeaders;
}

// Header words in range can happen in a file of the documented layout, so the
// leader tables decide. Where both read as tables (text in the 22 bytes before
// a release's table, long names in a documented one), or neither does, the
// header's word stands.
SaveLayout LayoutOf(std::int64_t fileSize, const Release13Header& header,
                    std::string_view documentedLeaders, std::string_view release13Leaders) {
    if (!HeaderAdmitsRelease13(fileSize, header)) return SaveLayout::kDocumented;
    if (PlausibleDocumentedLeaders(documentedLeaders) &&
        !PlausibleRelease13Leaders(release13Leaders, header.leaderCount))
        return SaveLayout::kDocumented;
    return SaveLayout::kRelease13;
}

namespace layout {

Detected DetectLayout(const platform::File& file) {
    Detected detected;
    const platform::Result<platform::FileStatus> status = file.Status();
    // A file whose size cannot be learnt is no file of the release.
    if (status.Failed() || status->size != kRelease13FileSize) return detected;
    unsigned char words[8];
    detected.readFailure = file_access::ReadAt(file, kRelease13HeaderOffset, words, sizeof words);
    if (detected.readFailure.Failed()) return detected;
    detected.header = {DecodeWord(words), DecodeWord(words + 2), DecodeWord(words + 4),
                       DecodeWord(words + 6)};
    if (!HeaderAdmitsRelease13(status->size, detected.header)) return detected;
    // Both leader tables in one read: the documented one, then the release's.
    constexpr std::int64_t kTableSize = kLeaderCount * kLeaderNameSize;
    std::string tables(
        static_cast<std::size_t>(kRelease13LeaderTableOffset + kTableSize - kLeaderTableOffset),
        '\0');
    detected.readFailure = file_access::ReadAt(file, kLeaderTableOffset,
                                               reinterpret_cast<unsigned char*>(tables.data()),
                                               static_cast<std::int64_t>(tables.size()));
    if (detected.readFailure.Failed()) return detected;
    const std::string_view both = tables;
    detected.layout = LayoutOf(
        status->size, detected.header, both.substr(0, static_cast<std::size_t>(kTableSize)),
        both.substr(static_cast<std::size_t>(kRelease13LeaderTableOffset - kLeaderTableOffset)));
    return detected;
}

}  // namespace layout
}  // namespace vexlan
