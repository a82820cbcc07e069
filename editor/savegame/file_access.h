#pragma once

// Reading a saved game's bytes, shared by the slot test and the open saved
// game, writing a record's, and writing and flushing a copy: every read,
// write and flush of a file's bytes goes through here, and through the one
// call of each a test may replace. Cutting a file to its length does not
// (a copy past a hole at its end; the words taken out again of a saved game
// shortened while they were written, with that file's own flush), nor does
// the flush of the copies' folder.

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

// The writes of a copy into VXLNBAK, through a call of their own, so a test
// can fail or stop a copy without touching the saved game's write.
platform::Transfer CopyWriteAt(platform::File& file, std::int64_t offset, const void* bytes,
                               std::size_t count);
WriteCall ReplaceCopyWriteCall(WriteCall call);

// Which file a flush pushes to the disk.
enum class Flushed {
    kSave,  // the saved game after a colony's words went out: its data
    kCopy,  // a new copy before it takes its name: its data and its mode
};
// The flush, as File::FlushData (kSave) or File::Flush (kCopy) does it,
// through the one call a test may replace to make it fail.
platform::Error Flush(platform::File& file, Flushed which);
using FlushCall = platform::Error (*)(platform::File& file, Flushed which);
FlushCall ReplaceFlushCall(FlushCall call);

}  // namespace vexlan::file_access
