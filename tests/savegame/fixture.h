#pragma once

// What the saved-game tests need beyond the shared support: the full-size
// sample image, open descriptors, directory snapshots and a file size limit.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "editor/savegame/savegame.h"
#include "support/byte_image.h"
#include "support/file_bytes.h"
#include "support/save_queries.h"
#include "support/temp_dir.h"

namespace vexlan {
// Outcomes by name in test failures.
void PrintTo(WriteOutcome outcome, std::ostream* out);
}  // namespace vexlan

namespace vexlan::testing {

using support::Message;
using support::PutText;
using support::PutWord;
using support::ReadFile;
using support::TempDir;
using support::WriteFile;

// A saved-game image of full size; every byte starts as the sample filler, so
// no record is owned by any leader and no record stops the scan.
std::string FullSizeImage();

// Writes `image` as SAVE1.GAM into `dir` and opens slot 1; null (a test
// failure) when it cannot be opened.
std::unique_ptr<SavedGame> OpenImage(const TempDir& dir, const std::string& image);

// Reads the colony at `recordOffset` as showing it does, then writes `values`
// over it as Write Changes does. A colony that cannot be read is a test failure.
WriteResult ShowAndWrite(SavedGame& game, std::int64_t recordOffset, const ColonyValues& values);

// Number of open file descriptors (handles on Windows) of this process; -1
// where the system does not say (Wine counts none): the checks of it are left out.
int OpenDescriptorCount();

// Names, kinds, sizes and modification times of a directory's entries.
struct EntryState {
    std::filesystem::file_type type;
    std::uintmax_t size;
    std::int64_t modifiedNanoseconds;
    friend bool operator==(const EntryState&, const EntryState&) = default;
};
std::map<std::string, EntryState> SnapshotDirectory(const std::filesystem::path& dir);

// Limits the size of files this process may write (writes beyond it fail
// with "File too large") until destroyed.
class FileSizeLimit {
  public:
    // Windows and a page set a program no file-size limit: there the tests
    // of one skip.
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
    static constexpr bool kPossible = false;
#else
    static constexpr bool kPossible = true;
#endif
    explicit FileSizeLimit(std::int64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    // Unused where there is no limit.
    [[maybe_unused]] std::uint64_t oldSoft_;
    [[maybe_unused]] void (*oldHandler_)(int);
};

}  // namespace vexlan::testing
