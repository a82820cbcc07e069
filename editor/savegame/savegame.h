#pragma once

// Access to the game's saved games SAVE1.GAM ... SAVE7.GAM: the slot test, the
// leader table, the planet records. Every access reads or writes a few bytes
// at an absolute offset of the open file at the moment it is needed; nothing
// is cached and no other byte of the file is touched. Uses no toolkit code.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/savegame/colony_fields.h"
#include "platform/file.h"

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
// the same. A file is of that layout when it has exactly that release's size,
// every header word is in its range and its leader tables do not say
// otherwise (LayoutOf); any other file is read the documented way.
enum class SaveLayout { kDocumented, kRelease13 };

constexpr std::int64_t kRelease13FileSize = 59036;
// The size of every saved game the game writes.
constexpr std::int64_t kSavedGameSize = kRelease13FileSize;
constexpr std::int64_t kRelease13LeaderTableOffset = 57786;
// Four words: leaders in the game, difficulty, stars (planet records in use), galaxy size.
constexpr std::int64_t kRelease13HeaderOffset = 58066;

struct Release13Header {
    std::int16_t leaderCount = 0;  // 2 ... 6
    std::int16_t difficulty = 0;   // 0 ... 4
    std::int16_t starCount = 0;    // 24 ... 108
    std::int16_t galaxySize = 0;   // 0 ... 3
};

// True when a file of `fileSize` bytes whose header words read `header` may
// be of the 1.3 release.
bool HeaderAdmitsRelease13(std::int64_t fileSize, const Release13Header& header);
// True when the bytes at the documented leader table read as a game's leader
// table: two to six entries before the two zero bytes that end it (or all
// six), each a name of printable characters padded with zeros or blanks.
bool PlausibleDocumentedLeaders(std::string_view table);
// True when the bytes at the release's leader table read as one of
// `leaderCount` (two or more) names: each of printable characters ended by a
// zero byte within its entry, whatever an older name left after it.
bool PlausibleRelease13Leaders(std::string_view table, int leaderCount);
// The layout of a file of `fileSize` bytes whose header words read `header`
// and whose leader tables, read as either layout places them, hold
// `documentedLeaders` and `release13Leaders`: the release when the header
// admits it, unless only the documented table reads as one.
SaveLayout LayoutOf(std::int64_t fileSize, const Release13Header& header,
                    std::string_view documentedLeaders, std::string_view release13Leaders);

// A planet owned by the leader a colony scan looked for.
struct Colony {
    std::string name;     // raw bytes, trailing blanks removed
    std::int64_t offset;  // of its planet record
};

// Colony-list position -> planet record offset, rebuilt by every scan.
using ColonyOffsets = std::vector<std::int64_t>;

using WrittenSpan = std::array<unsigned char, kWrittenSpanSize>;

// A colony as the window showed it: its record, and the bytes of the written
// span as they were read for showing. Its values lie in the span.
struct ShownColony {
    std::int64_t recordOffset = 0;
    WrittenSpan span{};
    ColonyValues Values() const;
};

// What went wrong with a file: its name and the system's reason.
struct FileError {
    std::string file;
    std::string reason;
    // What kind of failure the reason tells, where the system's error gave it.
    platform::ErrorKind kind = platform::ErrorKind::kOther;
};

// Where a reading operation reports the first read that failed. A read past
// the end of the file is no failure: those bytes read as zeros.
using ReadError = std::optional<FileError>;

// What Write Changes did to the file.
enum class WriteOutcome {
    kWritten,            // every word, flushed to the disk
    kChangedSinceShown,  // a written word is no longer what was shown: nothing written
    kNothingWritten,     // failed before any byte of the record was written
    kPartlyWritten,      // failed after some of it was written, or flushing failed
    // Every word went out, but another program moved the file meanwhile (a
    // rename over it, a cut): the reason, said after the file's name, tells
    // where the words are now.
    kMovedDuringWrite,
    kNotBackedUp,  // the copy to be made before writing could not be: nothing written
};

// Runs once a write has passed every check, just before its bytes go out:
// the copy of the saved game before its first write. The reason it failed,
// which stops the write, or empty.
using BeforeWriting = std::function<std::string()>;

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::kWritten;
    FileError error;  // the file always; the reason unless written or changed
};

// How long a write waits for another program's lock on the record's bytes
// (another editor writing the same colony) before it gives up.
constexpr std::chrono::milliseconds kRecordLockPatience{10000};

// "SAVE3.GAM" for slot 3.
std::string SlotFileName(int slot);
// The file of the slot in `dir`: SAVEn.GAM, else the first name (in name order)
// that matches it without regard to case; empty when there is none.
std::filesystem::path SlotPath(int slot, const std::filesystem::path& dir = ".");
// The slot holds a saved game: its file is a regular file whose first word is
// not zero (missing bytes read as zero) or cannot be read at all, so that
// choosing it reports why. Creates, changes and deletes nothing, leaves no
// file open, and never blocks on a FIFO or device of that name.
bool SlotHoldsGame(int slot, const std::filesystem::path& dir = ".");
// The same test for the file `path`, whatever its name.
bool FileHoldsGame(const std::filesystem::path& path);
// SlotHoldsGame for every slot at once (index kFirstSlot ... kLastSlot), the
// directory listed once for all of them: what the main window asks at start.
std::array<bool, kLastSlot + 1> SlotsHoldingGames(const std::filesystem::path& dir = ".");
struct OpenResult;

// One state of a saved game's file: which file it is and what it holds.
// Equal exactly when the name leads to the same file with the same bytes
// (a hole and written zeros aside).
struct FileState {
    platform::FileIdentity identity;
    std::int64_t size = 0;
    std::uint64_t fingerprint = 0;  // of its bytes, where it has data
    friend bool operator==(const FileState&, const FileState&) = default;
};

// What the slot is opened for: editing tries reading and writing first;
// reading never asks for write access, so the file is not even opened for it.
enum class OpenFor { kEditing, kReading };

// The one open saved game; closed when destroyed.
class SavedGame {
  public:
    ~SavedGame();
    SavedGame(const SavedGame&) = delete;
    SavedGame& operator=(const SavedGame&) = delete;

    const std::string& FileName() const { return fileName_; }
    // The file's path as it was opened (the game directory and its name).
    const std::filesystem::path& Path() const { return path_; }
    bool ReadOnly() const { return !file_.Writable(); }
    // Decided once, when the slot was opened.
    SaveLayout Layout() const { return shape_.layout; }
    // The file's size now; empty when the system cannot tell it.
    std::optional<std::int64_t> FileSize() const;
    // The whole file as it is now, byte for byte, into the new, empty
    // `target`: only where it holds data, so its holes stay holes there.
    platform::Error CopyTo(platform::File& target) const;
    // What the open file is now: its size, what it takes on the disk, its mode.
    platform::Result<platform::FileStatus> Status() const { return file_.Status(); }
    // The open file's state now; the failure when it cannot be read whole.
    platform::Result<FileState> State() const;

    // Each reading operation stops at the first read that fails and reports it
    // in `error` (when given); what it read until then is returned.
    std::vector<std::string> ReadLeaderNames(ReadError* error = nullptr) const;
    std::vector<Colony> ScanColonies(int leader, ReadError* error = nullptr) const;
    // The colony's values, all zeros when the read fails.
    ColonyValues ReadColonyValues(std::int64_t recordOffset, ReadError* error = nullptr) const;
    // The colony to show: its written span in one read; empty when that fails.
    std::optional<ShownColony> ReadColony(std::int64_t recordOffset,
                                          ReadError* error = nullptr) const;

    // Write Changes: writes the words of `values` over the colony `shown`,
    // but only while the file is still the one opened and the written words
    // still hold what was shown (other bytes may differ: they are not
    // ours). The span is read again, the words are put into it, and it goes
    // back in one positioned write, so a process killed meanwhile leaves the
    // old record or the new one; then it is flushed to the disk. A lock on
    // the span is held from the reading to the flush, so another editor (any
    // program that locks) writing the colony waits or is waited for; after
    // the flush the name must still lead to the file and its size be as it
    // was, else the result says what moved. `shown` then holds what the file
    // holds, so the same colony can be written again.
    WriteResult WriteColonyValues(ShownColony& shown, const ColonyValues& values,
                                  const BeforeWriting& beforeWriting = {});
    // The whole file as it is now, byte for byte; why not, when it cannot be read.
    platform::Error ReadWhole(std::string& bytes) const;
    // Restoring a copy (restore_copy.cpp): the file's whole contents become
    // `bytes`, written in place so its name, owner and mode stay, but only
    // while the name still leads to the file opened and the file is still in
    // the state `expected` (as it was when the copy was chosen; anything else
    // is kChangedSinceShown). The whole file is locked from that reading to the
    // flush; `beforeWriting` runs once every check has passed (the copy of
    // the file as it is now); then one write of all the bytes, the end cut
    // where the copy is shorter, and the flush. After it the name must still
    // lead to the file and its size be the copy's, else kMovedDuringWrite.
    WriteResult ReplaceContents(std::string_view bytes, const FileState& expected,
                                const BeforeWriting& beforeWriting);
    // Undo: puts the written words of `before` back over the colony as
    // `written` holds it, with the same safety as WriteColonyValues: only while
    // the written words are still what `written` holds; one positioned write,
    // flushed. `written` then holds what the file holds.
    WriteResult RestoreWords(ShownColony& written, const WrittenSpan& before);

  private:
    // Where the reading finds the leaders and how far it looks.
    struct TableShape {
        SaveLayout layout = SaveLayout::kDocumented;
        std::int64_t leaderTableOffset = kLeaderTableOffset;
        int leaderCount = kLeaderCount;        // entries the leader table may hold
        int recordCount = kPlanetRecordCount;  // records the colony scan examines
    };
    friend OpenResult OpenSavedGame(const std::filesystem::path& path, OpenFor purpose);
    SavedGame(platform::File file, std::filesystem::path path, const TableShape& shape);
    // Reads the file, `size` bytes of it, where it holds data, a chunk at a
    // time, handing each to `take` with its offset; stops at the first failure.
    using ChunkTaker = std::function<platform::Error(
        std::int64_t offset, const unsigned char* bytes, std::size_t count)>;
    platform::Error ReadDataChunks(std::int64_t size, const ChunkTaker& take) const;
    // A name field's bytes as the lists show them.
    std::string ShownName(std::string bytes) const;
    // False, with `error` set, when the read fails; the bytes are zeros then.
    bool Read(std::int64_t offset, unsigned char* bytes, std::int64_t count,
              ReadError* error) const;
    bool ReadWord(std::int64_t offset, std::int16_t& word, ReadError* error) const;
    bool ReadBytes(std::int64_t offset, std::int64_t count, std::string& bytes,
                   ReadError* error) const;
    // Why the file may not be written now (read-only, its name leads
    // elsewhere), if it may not; else the open file's status in `status`.
    std::optional<FileError> NotWritableHere(platform::FileStatus& status) const;
    // Why the colony at `recordOffset` may not be written now, if it may not;
    // else the file's size in `size`.
    std::optional<FileError> WriteRefusal(std::int64_t recordOffset, std::int64_t& size) const;
    // What moved while the span at `spanOffset` went out, as the reason of a
    // kMovedDuringWrite; nothing when the name still leads to the file and
    // its size is still `sizeBefore`.
    std::optional<std::string> MovedDuringWrite(std::int64_t spanOffset, std::int64_t sizeBefore);
    // Writes the written words of `words` over the colony `shown`, as
    // WriteColonyValues says.
    WriteResult WriteWords(ShownColony& shown, const WrittenSpan& words,
                           const BeforeWriting& beforeWriting);
    FileError Failure(std::string reason,
                      platform::ErrorKind kind = platform::ErrorKind::kOther) const {
        return {fileName_, std::move(reason), kind};
    }
    FileError Failure(const platform::Error& error) const {
        return Failure(error.Reason(), error.Kind());
    }
    // A file opened for reading only is opened for writing again before each
    // write: what kept it from writing then may have let go, and what keeps
    // it now is the reason told. Nothing when it is writable now.
    std::optional<FileError> ReopenForWriting();

    platform::File file_;
    std::filesystem::path path_;  // as opened, to see whether it still names this file
    std::string fileName_;
    TableShape shape_;
    // Its size when opened, then after each write of ours: a file shorter
    // than that was cut short by another program and is written no more.
    std::int64_t knownSize_ = 0;
    const char* knownSince_ = "it was opened";
};

struct OpenResult {
    std::unique_ptr<SavedGame> game;  // null when the file could not be opened
    FileError error;                  // empty when game is set
};

// Opens the slot's file for reading and writing, else for reading only (for
// reading only at once with OpenFor::kReading). When it cannot be opened at
// all (missing, no permission, not a regular file) the result holds no game
// and the error names the file and the reason; nothing is left open then. The
// caller closes any open saved game first (by dropping it).
OpenResult OpenSlot(int slot, const std::filesystem::path& dir = ".",
                    OpenFor purpose = OpenFor::kEditing);
// The same for the saved game in the file `path`, whatever its name: a copy
// in VXLNBAK, a file named on the command line.
OpenResult OpenSavedGame(const std::filesystem::path& path, OpenFor purpose = OpenFor::kEditing);

}  // namespace vexlan
