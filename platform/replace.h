#pragma once

// Putting new contents into a small file without ever leaving less than the
// old one: by a new file renamed over it, or, where no such file can be
// made, by writing it in place with the old bytes kept aside.

#include <filesystem>
#include <string_view>

#include "platform/error.h"
#include "platform/file.h"

namespace platform {

enum class ReplaceOutcome {
    kReplaced,
    // No new file could be made beside the old one (the directory takes
    // none), or it could not be given the old one's owner and mode: the old
    // file is untouched, and writing it in place may still work.
    kNoEqualNewFile,
    kFailed,  // the old file is untouched, the new one removed
};

struct Replaced {
    ReplaceOutcome outcome = ReplaceOutcome::kReplaced;
    Error error;  // why, unless replaced
};

// Replaces `file` by a new file holding `bytes`, made beside it and given
// the owner, group and mode of `existing` (the old file, when there is one),
// flushed, closed and renamed over the name; then the directory is flushed.
// Any failure removes the new file and leaves the old one as it was; bytes
// the file-size limit would cut short make no new file at all.
Replaced ReplaceByRename(const std::filesystem::path& file, std::string_view bytes,
                         const FileStatus* existing);

// Rewrites `file` itself with `bytes`, only while its name still leads to the
// file `existing` describes and never through a link. The old bytes the new
// ones cover are kept aside first; the new bytes go over them and only then
// is the file cut to the new length. When any step fails the old bytes and
// length are put back, so a failure never leaves less than the old file;
// bytes the file-size limit would cut short are not begun.
Error WriteInPlace(const std::filesystem::path& file, const FileStatus& existing,
                   std::string_view bytes);

}  // namespace platform
