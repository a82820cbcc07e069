/*
 * Words a failure for a message: the system's text when the error carries a number, else fixed
 * words chosen by kind.
 */
#include "platform/error.h"

namespace platform {

std::string Error::Reason() const {
    // On POSIX systems Error::Of gives kNotRegular, kChanged, kLocked and kReadOnly the number 0,
    // so they reach the switch.
    if (code_ != 0) return SystemReason(code_);
    switch (kind_) {
        case ErrorKind::kNone:
            return {};
        case ErrorKind::kNotRegular:
            return "not a regular file";
        // Reached only where the system has no number for these (Windows).
        case ErrorKind::kIsDirectory:
            return "is a directory";
        case ErrorKind::kNotDirectory:
            return "not a directory";
        case ErrorKind::kChanged:
            return "the file was replaced meanwhile";
        case ErrorKind::kLocked:
            return "another program keeps the file locked";
        case ErrorKind::kReadOnly:
            return "the file is read-only";
        default:
            return "failed";
    }
}

}  // namespace platform
