#include "platform/replace.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

// All of `bytes` from `offset`; a file that ends first is a failure here.
Error ReadFully(const File& file, std::int64_t offset, std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        Transfer got = file.ReadAt(offset + static_cast<std::int64_t>(done), bytes.data() + done,
                                   bytes.size() - done);
        if (got.error.Failed()) return got.error;
        if (got.bytes == 0) return Error::Of(ErrorKind::kChanged);
        done += got.bytes;
    }
    return {};
}

Error WriteAndCut(File& file, std::string_view bytes, std::int64_t oldSize) {
    const auto newSize = static_cast<std::int64_t>(bytes.size());
    if (Error error = file.WriteAt(0, bytes.data(), bytes.size()).error; error.Failed())
        return error;
    if (newSize < oldSize) {
        if (Error error = file.Truncate(newSize); error.Failed()) return error;
    }
    return file.Flush();
}

}  // namespace

Replaced ReplaceByRename(const std::filesystem::path& file, std::string_view bytes,
                         const FileStatus* existing) {
    // Bytes that cannot all land make no new file at all.
    if (Error tooLarge = CheckSizeLimit(0, static_cast<std::int64_t>(bytes.size()));
        tooLarge.Failed())
        return {ReplaceOutcome::kFailed, tooLarge};
    std::filesystem::path temp;
    Result<File> created = CreateFileBeside(file, temp);
    if (created.Failed()) {
        const bool refused = created.GetError().Kind() == ErrorKind::kNoAccess;
        return {refused ? ReplaceOutcome::kNoEqualNewFile : ReplaceOutcome::kFailed,
                created.GetError()};
    }
    // The new file takes the old one's owner and mode before it takes its
    // place, so replacing it (as the superuser, say) locks nobody out.
    if (existing != nullptr) {
        if (Error error = created->TakeOwnerAndMode(existing->ownership); error.Failed()) {
            (void)created->Close();
            (void)Remove(temp);
            return {ReplaceOutcome::kNoEqualNewFile, error};
        }
    }
    Error error = created->WriteAt(0, bytes.data(), bytes.size()).error;
    if (error.Ok()) error = created->Flush();
    // The close result counts: on some file systems a failed write shows only here.
    if (Error closed = created->Close(); error.Ok()) error = closed;
    if (error.Ok()) error = Rename(temp, file);
    if (error.Failed()) {
        (void)Remove(temp);
        return {ReplaceOutcome::kFailed, error};
    }
    FlushDirectoryOf(file);
    return {};
}

Error WriteInPlace(const std::filesystem::path& file, const FileStatus& existing,
                   std::string_view bytes) {
    Result<File> opened = OpenRegularFile(file, Access::kReadWrite, Links::kNoFollow);
    if (opened.Failed()) return opened.GetError();
    Result<FileStatus> now = opened->Status();
    if (now.Failed()) return now.GetError();
    // Whatever took the name since it was looked at is not the file we checked.
    if (now->identity != existing.identity) return Error::Of(ErrorKind::kChanged);
    const std::int64_t oldSize = now->size;
    if (Error tooLarge = CheckSizeLimit(0, static_cast<std::int64_t>(bytes.size()));
        tooLarge.Failed())
        return tooLarge;
    std::string covered(
        std::min(bytes.size(), static_cast<std::size_t>(std::max<std::int64_t>(oldSize, 0))), '\0');
    if (Error error = ReadFully(*opened, 0, covered); error.Failed()) return error;

    Error error = WriteAndCut(*opened, bytes, oldSize);
    if (error.Failed()) {
        // Best effort; the failure is reported whatever this achieves.
        if (opened->WriteAt(0, covered.data(), covered.size()).error.Ok() &&
            opened->Truncate(oldSize).Ok())
            (void)opened->Flush();
    }
    if (Error closed = opened->Close(); error.Ok()) error = closed;
    return error;
}

}  // namespace platform
