/*
 * Maps errno values to the program's error kinds and back, so callers can act on a kind while
 * messages keep the system's number.
 */
#include "platform/error.h"

#include <cerrno>
#include <cstring>

namespace platform {

Error Error::FromSystem(int code) {
    switch (code) {
        case 0:
            return {};
        case ENOENT:
        // A file in the middle of a path counts as not found. The mapping is therefore not
        // symmetric: Of(kNotDirectory) carries ENOTDIR, yet FromSystem(ENOTDIR) gives kNotFound.
        case ENOTDIR:
            return {ErrorKind::kNotFound, code};
        case EACCES:
        case EPERM:
            return {ErrorKind::kNoAccess, code};
        case ETXTBSY:
            return {ErrorKind::kInUse, code};
        case EROFS:
            return {ErrorKind::kReadOnlyDisk, code};
        case EEXIST:
            return {ErrorKind::kExists, code};
        case EISDIR:
            return {ErrorKind::kIsDirectory, code};
        case EFBIG:
            return {ErrorKind::kTooLarge, code};
        default:
            // The number is kept, so Reason can still name a failure that has no kind of its own.
            return {ErrorKind::kOther, code};
    }
}

Error Error::Of(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::kNotFound:
            return {kind, ENOENT};
        case ErrorKind::kNoAccess:
            return {kind, EACCES};
        case ErrorKind::kExists:
            return {kind, EEXIST};
        case ErrorKind::kIsDirectory:
            return {kind, EISDIR};
        case ErrorKind::kNotDirectory:
            return {kind, ENOTDIR};
        case ErrorKind::kTooLarge:
            return {kind, EFBIG};
        case ErrorKind::kInUse:
            return {kind, ETXTBSY};
        case ErrorKind::kReadOnlyDisk:
            return {kind, EROFS};
        default:
            // Zero makes Reason choose its words by kind.
            return {kind, 0};
    }
}

std::string Error::SystemReason(int code) {
    return std::strerror(code);
}

}  // namespace platform
