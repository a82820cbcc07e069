/*
 * Routes the reads, writes and flushes asked of it through replaceable function pointers, so a
 * test can put its own call in place of the file's. The public functions call through the current
 * pointer, and each Replace function swaps one pointer and hands back the old one. No pointer is
 * ever null, because null is turned into the default call, so callers use them unchecked.
 */
#include "editor/savegame/file_access.h"

#include <cstring>

namespace vexlan::file_access {
namespace {

platform::Transfer ReadOfTheFile(const platform::File& file, std::int64_t offset, void* bytes,
                                 std::size_t count) {
    return file.ReadAt(offset, bytes, count);
}

ReadCall g_readCall = ReadOfTheFile;

platform::Transfer WriteOfTheFile(platform::File& file, std::int64_t offset, const void* bytes,
                                  std::size_t count) {
    return file.WriteAt(offset, bytes, count);
}

WriteCall g_writeCall = WriteOfTheFile;
// Starts with the same default as g_writeCall but is swapped on its own, so replacing one leaves
// the other alone.
WriteCall g_copyWriteCall = WriteOfTheFile;

platform::Error FlushOfTheFile(platform::File& file, Flushed which) {
    return which == Flushed::kSave ? file.FlushData() : file.Flush();
}

FlushCall g_flushCall = FlushOfTheFile;

}  // namespace

platform::Error ReadAt(const platform::File& file, std::int64_t offset, unsigned char* bytes,
                       std::int64_t count) {
    // `bytes` must have room for `count`. Zeroing first is what makes bytes past the end read as
    // zeros: 8 bytes asked for 2 before the end get 2, then a transfer of 0 ends the loop with 6
    // zeros left.
    std::memset(bytes, 0, static_cast<std::size_t>(count));
    std::int64_t done = 0;
    while (done < count) {
        const platform::Transfer got =
            g_readCall(file, offset + done, bytes + done, static_cast<std::size_t>(count - done));
        if (got.error.Failed()) {
            // Half a word from before the failure is no value either.
            std::memset(bytes, 0, static_cast<std::size_t>(count));
            return got.error;
        }
        if (got.bytes == 0) return {};  // the end of the file
        // A short transfer is no error; the next turn asks for the rest.
        done += static_cast<std::int64_t>(got.bytes);
    }
    return {};
}

ReadCall ReplaceReadCall(ReadCall call) {
    ReadCall previous = g_readCall;
    g_readCall = call != nullptr ? call : ReadOfTheFile;
    return previous;
}

platform::Transfer WriteAt(platform::File& file, std::int64_t offset, const void* bytes,
                           std::size_t count) {
    return g_writeCall(file, offset, bytes, count);
}

WriteCall ReplaceWriteCall(WriteCall call) {
    WriteCall previous = g_writeCall;
    g_writeCall = call != nullptr ? call : WriteOfTheFile;
    return previous;
}

platform::Transfer CopyWriteAt(platform::File& file, std::int64_t offset, const void* bytes,
                               std::size_t count) {
    return g_copyWriteCall(file, offset, bytes, count);
}

WriteCall ReplaceCopyWriteCall(WriteCall call) {
    WriteCall previous = g_copyWriteCall;
    g_copyWriteCall = call != nullptr ? call : WriteOfTheFile;
    return previous;
}

platform::Error Flush(platform::File& file, Flushed which) {
    return g_flushCall(file, which);
}

FlushCall ReplaceFlushCall(FlushCall call) {
    FlushCall previous = g_flushCall;
    g_flushCall = call != nullptr ? call : FlushOfTheFile;
    return previous;
}

}  // namespace vexlan::file_access
