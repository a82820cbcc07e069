#pragma once

// Access to the game's saved games SAVE1.GAM ... SAVE7.GAM: the slot test, the
// leader table, the planet records. Every access reads or writes a few bytes
// at an absolute offset of the open file at the moment it is needed; nothing
// is cached and no other byte of the file is touched. Uses no toolkit code.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vexlan {

constexpr int kFirstSlot = 1;
constexpr int kLastSlot = 7;

constexpr std::int64_t kPlanetRecordSize = 184;
constexpr int kPlanetRecordCount = 108;
constexpr std::int64_t kLeaderTableOffset = 57764;
constexpr std::int64_t kLeaderNameSize = 15;
constexpr int kLeaderCount = 6;
constexpr std::int64_t kPlanetNameSize = 9;
constexpr std::int16_t kScanStopValue = 100;

// How a saved game's file is laid out. The game's 1.3 release, the one players
// have, keeps its leader table 22 bytes later, counts its leaders and stars in
// header words after it and ends names at a zero byte; its planet records are
// the same. A file is of that layout when it has exactly that release's size
// and every header word is in its range; any other file is read the
// documented way.
enum class SaveLayout { kDocumented, kRelease13 };

constexpr std::int64_t kRelease13FileSize = 59036;
constexpr std::int64_t kRelease13LeaderTableOffset = 57786;
// Four words: leaders in the game, difficulty, stars (planet records in use), galaxy size.
constexpr std::int64_t kRelease13HeaderOffset = 58066;

struct Release13Header {
    std::int16_t leaderCount = 0;  // 2 ... 6
    std::int16_t difficulty = 0;   // 0 ... 4
    std::int16_t starCount = 0;    // 24 ... 108
    std::int16_t galaxySize = 0;   // 0 ... 3
};

// The layout of a file of `fileSize` bytes whose header words read `header`.
SaveLayout LayoutOf(std::int64_t fileSize, const Release13Header& header);

// Field offsets inside a planet record.
namespace PlanetRecord {
constexpr std::int64_t name = 0;
constexpr std::int64_t maxPopulationCopy1 = 26;
constexpr std::int64_t maxPopulationCopy2 = 28;
constexpr std::int64_t maxPopulation = 30;
constexpr std::int64_t planetType = 32;
constexpr std::int64_t environment = 38;
constexpr std::int64_t special = 40;
constexpr std::int64_t pollution = 52;
constexpr std::int64_t owner = 54;
constexpr std::int64_t colonists = 58;
constexpr std::int64_t colonistsMinusOne = 60;
constexpr std::int64_t factories = 62;
constexpr std::int64_t scanStop = 88;
constexpr std::int64_t bases = 94;
}  // namespace PlanetRecord

// The texts of the coded properties; a code is a position in its table.
extern const std::array<const char*, 14> kPlanetTypeNames;
extern const std::array<const char*, 4> kEnvironmentNames;
extern const std::array<const char*, 7> kSpecialNames;

// The eight editable values of one planet.
struct ColonyValues {
    std::int16_t maxPopulation = 0;
    std::int16_t pollution = 0;
    std::int16_t planetType = 0;
    std::int16_t environment = 0;
    std::int16_t special = 0;
    std::int16_t colonists = 0;
    std::int16_t factories = 0;
    std::int16_t bases = 0;
    friend bool operator==(const ColonyValues&, const ColonyValues&) = default;
};

// A planet owned by the leader a colony scan looked for.
struct Colony {
    std::string name;     // raw bytes, trailing blanks removed
    std::int64_t offset;  // of its planet record
};

// Colony-list position -> planet record offset, rebuilt by every scan.
using ColonyOffsets = std::vector<std::int64_t>;

// What went wrong with a file: its name and the system's reason.
struct FileError {
    std::string file;
    std::string reason;
    std::string Message() const { return file + ": " + reason; }
};

// "SAVE3.GAM" for slot 3.
std::string SlotFileName(int slot);
// The file of the slot in `dir`: SAVEn.GAM, else the first name (in name order)
// that matches it without regard to case; empty when there is none.
std::filesystem::path SlotPath(int slot, const std::filesystem::path& dir = ".");
// The slot holds a saved game: its file is a regular file whose first word is
// not zero (missing bytes read as zero). Creates, changes and deletes nothing,
// leaves no file open, and never blocks on a FIFO or device of that name.
bool SlotHoldsGame(int slot, const std::filesystem::path& dir = ".");
// The layout of the slot's file, decided as opening the slot decides it; empty
// when the slot has no regular file that can be read. Says nothing of whether
// the slot holds a saved game (SlotHoldsGame does). Creates, changes and
// deletes nothing and leaves no file open.
std::optional<SaveLayout> SlotLayout(int slot, const std::filesystem::path& dir = ".");

struct OpenResult;

// The one open saved game; closed when destroyed.
class SavedGame {
  public:
    ~SavedGame();
    SavedGame(const SavedGame&) = delete;
    SavedGame& operator=(const SavedGame&) = delete;

    const std::string& FileName() const { return fileName_; }
    bool ReadOnly() const { return readOnly_; }
    // Decided once, when the slot was opened.
    SaveLayout Layout() const { return shape_.layout; }

    std::vector<std::string> ReadLeaderNames() const;
    std::vector<Colony> ScanColonies(int leader) const;
    ColonyValues ReadColonyValues(std::int64_t recordOffset) const;
    // Writes the eleven words in order, stopping at the first that fails, then
    // flushes them to the disk. Returns the error, or null on success. The word
    // at +60 is colonists - 1, except that -32768 stays -32768.
    std::unique_ptr<FileError> WriteColonyValues(std::int64_t recordOffset,
                                                 const ColonyValues& values);

  private:
    // Where the reading finds the leaders and how far it looks.
    struct TableShape {
        SaveLayout layout = SaveLayout::kDocumented;
        std::int64_t leaderTableOffset = kLeaderTableOffset;
        int leaderCount = kLeaderCount;        // entries the leader table may hold
        int recordCount = kPlanetRecordCount;  // records the colony scan examines
    };
    friend OpenResult OpenSlot(int slot, const std::filesystem::path& dir);
    SavedGame(int fd, std::string fileName, bool readOnly, const TableShape& shape);
    // A name field's bytes as the lists show them.
    std::string ShownName(std::string bytes) const;
    std::int16_t ReadWord(std::int64_t offset) const;
    std::string ReadBytes(std::int64_t offset, std::int64_t count) const;
    bool WriteWord(std::int64_t offset, std::int16_t value, FileError& error);

    int fd_;
    std::string fileName_;
    bool readOnly_;
    TableShape shape_;
};

struct OpenResult {
    std::unique_ptr<SavedGame> game;  // null when the file could not be opened
    FileError error;                  // empty when game is set
};

// Opens the slot's file for reading and writing, else for reading only. When it
// cannot be opened at all (missing, no permission, not a regular file) the
// result holds no game and the error names the file and the reason; nothing
// is left open then. The caller closes any open saved game first (by dropping it).
OpenResult OpenSlot(int slot, const std::filesystem::path& dir = ".");

}  // namespace vexlan
