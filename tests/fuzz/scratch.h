#pragma once

// Files for the fuzz targets: one directory per process, reused by every
// input, and plain whole-file helpers that report failure instead of throwing.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vexlan::fuzz {

// Made on first use, removed with everything in it when the process exits.
const std::filesystem::path& ScratchDir();

// Empties the scratch directory, so each input starts from nothing.
void ClearScratchDir();

// Creates or replaces `path` with exactly these bytes.
bool WriteWholeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);

// At most `limit` bytes from the start of `path`, or nothing if it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFilePrefix(const std::filesystem::path& path,
                                                        std::size_t limit);

// Size, modification time and allocated blocks: enough to see any write.
struct FileStamp {
    off_t size = -1;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t blocks = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
FileStamp StampOf(const std::filesystem::path& path);

// The names in the scratch directory, sorted.
std::vector<std::string> ScratchNames();

int OpenDescriptorCount();

}  // namespace vexlan::fuzz
