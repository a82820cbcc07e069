#include "editor/savegame/savegame.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "editor/savegame/file_access.h"
#include "editor/savegame/layout.h"
#include "platform/write_all.h"

namespace vexlan {

const std::array<const char*, 14> kPlanetTypeNames = {
    "None",    "Radiated", "Toxic",  "Inferno", "Dead",  "Tundra", "Barren",
    "Minimal", "Desert",   "Steppe", "Arid",    "Ocean", "Jungle", "Terran"};
const std::array<const char*, 4> kEnvironmentNames = {"Hostile", "Friendly", "Fertile", "Gaia"};
const std::array<const char*, 7> kSpecialNames = {"Ultra Poor", "Poor",       "Normal", "Artifacts",
                                                  "Rich",       "Ultra Rich", "Orion"};

namespace {

constexpr const char* kReadOnlyReason = "the file is read-only";
constexpr const char* kGoneReason = "the file was removed or replaced since it was opened";
constexpr const char* kShortReason = "the file has become too short to hold this colony";

std::string TrimTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// -32768 has no predecessor in 16 bits; it stays as it is instead of wrapping.
std::int16_t Predecessor(std::int16_t value) {
    if (value == std::numeric_limits<std::int16_t>::min()) return value;
    return static_cast<std::int16_t>(value - 1);
}

}  // namespace

SavedGame::SavedGame(int fd, std::string fileName, bool readOnly, const TableShape& shape)
    : fd_(fd), fileName_(std::move(fileName)), readOnly_(readOnly), shape_(shape) {}

SavedGame::~SavedGame() {
    file_access::Close(fd_);
}

std::int16_t SavedGame::ReadWord(std::int64_t offset) const {
    unsigned char bytes[2];
    file_access::ReadAt(fd_, offset, bytes, 2);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

std::string SavedGame::ReadBytes(std::int64_t offset, std::int64_t count) const {
    std::string text(static_cast<std::size_t>(count), '\0');
    file_access::ReadAt(fd_, offset, reinterpret_cast<unsigned char*>(text.data()), count);
    return text;
}

// The release ends a name at its first zero byte and leaves old bytes behind
// it; the documented layout keeps every byte of the field.
std::string SavedGame::ShownName(std::string name) const {
    if (const auto zero = name.find('\0');
        shape_.layout == SaveLayout::kRelease13 && zero != std::string::npos) {
        name.erase(zero);
    }
    return TrimTrailingBlanks(std::move(name));
}

bool SavedGame::WriteWord(std::int64_t offset, std::int16_t value, FileError& error) {
    const auto bits = static_cast<std::uint16_t>(value);
    const unsigned char bytes[2] = {static_cast<unsigned char>(bits & 0xFF),
                                    static_cast<unsigned char>(bits >> 8)};
    int failure = platform::WriteAllAt(fd_, offset, bytes, sizeof bytes);
    if (failure == 0) return true;
    error = FileError{fileName_, std::strerror(failure)};
    return false;
}

std::vector<std::string> SavedGame::ReadLeaderNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < shape_.leaderCount; ++i) {
        std::string entry =
            ReadBytes(shape_.leaderTableOffset + kLeaderNameSize * i, kLeaderNameSize);
        // Two zero bytes mark the end of the table.
        if (entry[0] == '\0' && entry[1] == '\0') break;
        names.push_back(ShownName(std::move(entry)));
    }
    return names;
}

std::vector<Colony> SavedGame::ScanColonies(int leader) const {
    std::vector<Colony> colonies;
    // In the release the records past the stars are no planets, and the word
    // at +88 is a production slider whose 100 ends nothing.
    const bool stopsAtScanStop = shape_.layout == SaveLayout::kDocumented;
    for (int k = 0; k < shape_.recordCount; ++k) {
        const std::int64_t record = kPlanetRecordSize * k;
        const std::int16_t owner = ReadWord(record + PlanetRecord::owner);
        if (stopsAtScanStop && ReadWord(record + PlanetRecord::scanStop) == kScanStopValue) break;
        if (owner == leader) {
            colonies.push_back(
                {ShownName(ReadBytes(record + PlanetRecord::name, kPlanetNameSize)), record});
        }
    }
    return colonies;
}

ColonyValues SavedGame::ReadColonyValues(std::int64_t recordOffset) const {
    ColonyValues values;
    values.pollution = ReadWord(recordOffset + PlanetRecord::pollution);
    values.maxPopulation = ReadWord(recordOffset + PlanetRecord::maxPopulation);
    values.planetType = ReadWord(recordOffset + PlanetRecord::planetType);
    values.environment = ReadWord(recordOffset + PlanetRecord::environment);
    values.special = ReadWord(recordOffset + PlanetRecord::special);
    values.colonists = ReadWord(recordOffset + PlanetRecord::colonists);
    values.factories = ReadWord(recordOffset + PlanetRecord::factories);
    values.bases = ReadWord(recordOffset + PlanetRecord::bases);
    return values;
}

std::unique_ptr<FileError> SavedGame::WriteColonyValues(std::int64_t recordOffset,
                                                        const ColonyValues& values) {
    if (readOnly_) return std::make_unique<FileError>(FileError{fileName_, kReadOnlyReason});
    // The game keeps the maximum population three times and colonists - 1 beside colonists.
    const std::pair<std::int64_t, std::int16_t> words[] = {
        {PlanetRecord::pollution, values.pollution},
        {PlanetRecord::maxPopulationCopy1, values.maxPopulation},
        {PlanetRecord::maxPopulationCopy2, values.maxPopulation},
        {PlanetRecord::maxPopulation, values.maxPopulation},
        {PlanetRecord::planetType, values.planetType},
        {PlanetRecord::environment, values.environment},
        {PlanetRecord::special, values.special},
        {PlanetRecord::colonists, values.colonists},
        {PlanetRecord::colonistsMinusOne, Predecessor(values.colonists)},
        {PlanetRecord::factories, values.factories},
        {PlanetRecord::bases, values.bases},
    };
    // Words written to a file that is no longer there would be lost without a
    // trace, and words past a shortened end would pad it out with zeros.
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        return std::make_unique<FileError>(FileError{fileName_, std::strerror(errno)});
    }
    if (info.st_nlink == 0) return std::make_unique<FileError>(FileError{fileName_, kGoneReason});
    std::int64_t end = 0;
    for (const auto& word : words) end = std::max(end, recordOffset + word.first + 2);
    if (info.st_size < end) return std::make_unique<FileError>(FileError{fileName_, kShortReason});
    FileError error;
    for (const auto& [field, value] : words) {
        if (!WriteWord(recordOffset + field, value, error)) {
            return std::make_unique<FileError>(std::move(error));
        }
    }
    if (int failure = file_access::SyncData(fd_); failure != 0) {
        return std::make_unique<FileError>(FileError{fileName_, std::strerror(failure)});
    }
    return nullptr;
}

OpenResult OpenSlot(int slot, const std::filesystem::path& dir) {
    OpenResult result;
    const std::filesystem::path path = SlotPath(slot, dir);
    if (path.empty()) {
        result.error = FileError{SlotFileName(slot), std::strerror(ENOENT)};
        return result;
    }
    const std::string fileName = path.filename().string();
    file_access::OpenedFile file = file_access::OpenRegularFile(path, /*wantWrite=*/true);
    if (file.fd < 0) {
        result.error = FileError{fileName, file.reason};
        return result;
    }
    SavedGame::TableShape shape;
    if (const layout::Detected detected = layout::DetectLayout(file.fd);
        detected.layout == SaveLayout::kRelease13) {
        shape = {SaveLayout::kRelease13, kRelease13LeaderTableOffset, detected.header.leaderCount,
                 detected.header.starCount};
    }
    result.game.reset(new SavedGame(file.fd, fileName, file.readOnly, shape));
    return result;
}

}  // namespace vexlan
