// The open saved game as a whole: copied into a new file, or told apart
// from another state of it.

#include <algorithm>
#include <vector>

#include "editor/savegame/file_access.h"
#include "editor/savegame/savegame.h"

namespace vexlan {
namespace {

// Takes the file's size from one status call, then walks its data in chunks and hands each to a
// callback, which writes it to another file, places it in a string or hashes it. Holes are passed
// over, so each caller accounts for them itself. The first failure, from a read or from the
// callback, ends the walk and is returned.
constexpr std::int64_t kChunk = std::int64_t{64} * 1024;

// FNV-1a, 64 bits: a fingerprint, not a defence against a forger.
constexpr std::uint64_t kFingerprintStart = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFingerprintPrime = 0x100000001b3ULL;

// Folds the bytes into `hash` and returns the new value, so feeding a result back in continues the
// same fingerprint. A count of zero leaves it unchanged.
std::uint64_t Mix(std::uint64_t hash, const unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * kFingerprintPrime;
    return hash;
}

}  // namespace

// The buffer is reused for each chunk, so `take` must use or copy the bytes before it returns.
platform::Error SavedGame::ReadDataChunks(std::int64_t size, const ChunkTaker& take) const {
    std::vector<unsigned char> chunk(static_cast<std::size_t>(kChunk));
    std::int64_t offset = 0;
    while (offset < size) {
        const platform::Result<platform::Extent> data = file_.DataFrom(offset, size);
        if (data.Failed()) return data.GetError();
        // Nothing but a hole is left before `size`.
        if (data->start >= size) break;
        for (offset = data->start; offset < data->end; offset += kChunk) {
            // The last chunk of an extent may be short: one from 0 to 150000 goes out as 65536,
            // 65536 and 18928 bytes.
            const std::int64_t count = std::min(kChunk, data->end - offset);
            if (const platform::Error failure =
                    file_access::ReadAt(file_, offset, chunk.data(), count);
                failure.Failed())
                return failure;
            if (const platform::Error failure =
                    take(offset, chunk.data(), static_cast<std::size_t>(count));
                failure.Failed())
                return failure;
        }
        offset = std::max(offset, data->end);
    }
    return {};
}

platform::Error SavedGame::CopyTo(platform::File& target) const {
    const platform::Result<platform::FileStatus> status = file_.Status();
    if (status.Failed()) return status.GetError();
    const platform::Error failure = ReadDataChunks(
        status->size,
        [&target](std::int64_t offset, const unsigned char* bytes, std::size_t count) {
            return file_access::CopyWriteAt(target, offset, bytes, count).error;
        });
    if (failure.Failed()) return failure;
    // The length, past a hole at the end too.
    return target.Truncate(status->size);
}

// When the status fails, `bytes` is untouched; when a later read fails, it holds the chunks read
// so far and zeros elsewhere.
platform::Error SavedGame::ReadWhole(std::string& bytes) const {
    const platform::Result<platform::FileStatus> status = file_.Status();
    if (status.Failed()) return status.GetError();
    // A hole reads as the zeros it stands for.
    bytes.assign(static_cast<std::size_t>(status->size), '\0');
    return ReadDataChunks(
        status->size, [&bytes](std::int64_t offset, const unsigned char* data, std::size_t count) {
            std::copy_n(data, count, bytes.begin() + offset);
            return platform::Error();
        });
}

platform::Result<FileState> SavedGame::State() const {
    const platform::Result<platform::FileStatus> status = file_.Status();
    if (status.Failed()) return status.GetError();
    // A file without data keeps this start value, so only identity and size tell such states
    // apart.
    FileState state{status->identity, status->size, kFingerprintStart};
    const platform::Error failure = ReadDataChunks(
        status->size, [&state](std::int64_t offset, const unsigned char* bytes, std::size_t count) {
            const auto at = static_cast<std::uint64_t>(offset);
            unsigned char where[sizeof at];
            // Lowest byte first on any machine: offset 65536 becomes 0, 0, 1 and five zeros.
            for (std::size_t i = 0; i < sizeof at; ++i)
                where[i] = static_cast<unsigned char>(at >> (8 * i));
            // The offset goes in ahead of the bytes, so the same data after a hole of another
            // length gives another sequence to hash.
            state.fingerprint = Mix(Mix(state.fingerprint, where, sizeof where), bytes, count);
            return platform::Error();
        });
    if (failure.Failed()) return failure;
    return state;
}

}  // namespace vexlan
