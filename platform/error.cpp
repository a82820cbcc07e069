#include "platform/error.h"

namespace platform {

std::string Error::Reason() const {
    if (code_ != 0) return SystemReason(code_);
    switch (kind_) {
        case ErrorKind::kNone:
            return {};
        case ErrorKind::kNotRegular:
            return "not a regular file";
        case ErrorKind::kChanged:
            return "the file was replaced meanwhile";
        case ErrorKind::kLocked:
            return "another program keeps the file locked";
        default:
            return "failed";
    }
}

}  // namespace platform
