#pragma once

// Small builders and guards for the saved-game tests: temporary directories,
// whole-file images, directory snapshots and a truly read-only file.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace vexlan::testing {

using support::ReadFile;
using support::TempDir;
using support::WriteFile;

// A saved-game image of full size; every byte starts as the sample filler, so
// no record is owned by any leader and no record stops the scan.
std::string FullSizeImage();
void PutWord(std::string& image, std::int64_t offset, std::int16_t value);
void PutText(std::string& image, std::int64_t offset, std::string_view text);

// Number of open file descriptors of this process.
int OpenDescriptorCount();

// Names, kinds, sizes and modification times of a directory's entries.
struct EntryState {
    std::filesystem::file_type type;
    std::uintmax_t size;
    std::int64_t modifiedNanoseconds;
    friend bool operator==(const EntryState&, const EntryState&) = default;
};
std::map<std::string, EntryState> SnapshotDirectory(const std::filesystem::path& dir);

// Makes a file unwritable even for root (immutable flag), or by its mode for
// other users; undoes it when destroyed. Active() is false when neither works.
class ReadOnlyGuard {
  public:
    explicit ReadOnlyGuard(std::filesystem::path path);
    ~ReadOnlyGuard();
    ReadOnlyGuard(const ReadOnlyGuard&) = delete;
    ReadOnlyGuard& operator=(const ReadOnlyGuard&) = delete;
    bool Active() const { return active_; }

  private:
    void Undo();
    std::filesystem::path path_;
    bool immutable_ = false;
    bool chmodded_ = false;
    bool active_ = false;
};

// Limits the size of files this process may write (writes beyond it fail
// with "File too large") until destroyed.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(std::int64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    std::uint64_t oldSoft_;
    void (*oldHandler_)(int);
};

}  // namespace vexlan::testing
