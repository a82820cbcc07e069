/*
 * Translates between Windows error numbers and the program's error kinds, and turns a number into
 * text. Several numbers fold into one kind, while the number that came in is kept beside it, so
 * callers can decide by kind and still show the system's own reason. An error the program raises
 * itself goes the other way and gets one representative number: kNotFound carries
 * ERROR_FILE_NOT_FOUND, which translates back to kNotFound.
 */
#include "platform/error.h"

#include "platform/windows/win32.h"

namespace platform {

Error Error::FromSystem(int code) {
    switch (static_cast<DWORD>(code)) {
        case ERROR_SUCCESS:
            return {};
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        // A malformed name, or a drive or share that is not there, counts as not found, like a
        // missing file.
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return {ErrorKind::kNotFound, code};
        case ERROR_ACCESS_DENIED:
        case ERROR_PRIVILEGE_NOT_HELD:
            return {ErrorKind::kNoAccess, code};
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return {ErrorKind::kInUse, code};
        case ERROR_WRITE_PROTECT:
            return {ErrorKind::kReadOnlyDisk, code};
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return {ErrorKind::kExists, code};
        case ERROR_DIRECTORY:
            return {ErrorKind::kNotDirectory, code};
        case ERROR_FILE_TOO_LARGE:
            return {ErrorKind::kTooLarge, code};
        default:
            return {ErrorKind::kOther, code};
    }
}

Error Error::Of(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::kNotFound:
            return {kind, ERROR_FILE_NOT_FOUND};
        case ErrorKind::kNoAccess:
            return {kind, ERROR_ACCESS_DENIED};
        case ErrorKind::kExists:
            return {kind, ERROR_FILE_EXISTS};
        case ErrorKind::kNotDirectory:
            return {kind, ERROR_DIRECTORY};
        case ErrorKind::kTooLarge:
            return {kind, ERROR_FILE_TOO_LARGE};
        case ErrorKind::kInUse:
            return {kind, ERROR_SHARING_VIOLATION};
        case ErrorKind::kReadOnlyDisk:
            return {kind, ERROR_WRITE_PROTECT};
        default:
            // Windows has no number for a directory where a file was wanted.
            return {kind, 0};
    }
}

std::string Error::SystemReason(int code) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence
    // the cast; LocalFree must release it. IGNORE_INSERTS leaves placeholders such as %1 alone,
    // since no arguments are passed.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = length > 0 ? std::wstring(text, length) : std::wstring();
    if (text != nullptr) LocalFree(text);
    // The system's sentences end in a full stop and a line end; the program's
    // messages go on after them.
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                               reason.back() == L' ' || reason.back() == L'.'))
        reason.pop_back();
    // A code without system text comes out as, say, "error 12345".
    if (reason.empty()) return "error " + std::to_string(code);
    return Utf8FromWide(reason);
}

}  // namespace platform
