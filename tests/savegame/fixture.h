#pragma once

// Small builders and guards for the saved-game tests: temporary directories,
// whole-file images, directory snapshots and a limit on file sizes.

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
