#pragma once

// Reading a saved game's bytes, shared by the slot test and the open saved
// game, and writing a colony's record: every read of a saved game and every
// write of its words goes through here, and through the one call of each a
// test may replace. Two writes do not: the copy of a backup goes to the new
// file directly (SavedGame::CopyTo), and words that landed past the end of a
// file shortened meanwhile are cut off again with File::Truncate.

#include <cstddef>
#include <cstdint>

#include "platform/error.h"
#include "platform/file.h"

namespace vexlan::file_access {

// Fills `count` bytes from `offset`. Bytes past the end of the file read as
// zeros and are no error. On a failed read everything reads as zeros too.
platform::Error ReadAt(const platform::File& file, std::int64_t offset, unsigned char* bytes,
                       std::int64_t count);

// The call every read goes through: File::ReadAt, unless a test has put one
// that fails in its place. Returns the call it replaced; null puts the
// file's own read back.
using ReadCall = platform::Transfer (*)(const platform::File& file, std::int64_t offset,
                                        void* bytes, std::size_t count);
ReadCall ReplaceReadCall(ReadCall call);

// Every byte of `count` at `offset`, as File::WriteAt writes them, through
// the one call a test may replace to act at the very moment of a write.
platform::Transfer WriteAt(platform::File& file, std::int64_t offset, const void* bytes,
                           std::size_t count);
using WriteCall = platform::Transfer (*)(platform::File& file, std::int64_t offset,
                                         const void* bytes, std::size_t count);
WriteCall ReplaceWriteCall(WriteCall call);

}  // namespace vexlan::file_access
