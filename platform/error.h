#pragma once

// Why an operating-system service failed, as one small value: the kind of
// failure, for the callers that act on it, and the system's own reason text,
// for the messages that name it. Every service of platform/ reports this way.
//
// Neither Error nor Result converts to bool: a call site asks Failed() or Ok()
// by name, so the branch it takes reads the way it behaves.

#include <string>
#include <utility>
#include <variant>

namespace platform {

enum class ErrorKind {
    kNone,          // nothing failed
    kNotFound,      // nothing by that name (or a part of the path is no directory)
    kNoAccess,      // the system refused permission
    kExists,        // a new file's name is taken, by anything, a link included
    kIsDirectory,   // a directory where a file was wanted
    kNotDirectory,  // something else where a directory was wanted
    kNotRegular,    // a device, a FIFO, a socket or a link where a regular file was wanted
    kChanged,       // the name no longer leads to the file that was looked at
    kTooLarge,      // past the file-size limit
    kLocked,        // another program held a lock for longer than we waited
    kInUse,         // another program has the file open and shares no writing (a running program)
    kReadOnly,      // the file itself is marked read-only (no write bits, the attribute)
    kReadOnlyDisk,  // the file system or the medium takes no writes
    kOther,
};

class Error {
  public:
    Error() = default;  // no failure
    // A failure the system reported, by its own number (errno; GetLastError on Windows).
    static Error FromSystem(int code);
    // A failure the program found itself, with the system's number for it where it has one.
    static Error Of(ErrorKind kind);

    bool Failed() const { return kind_ != ErrorKind::kNone; }
    bool Ok() const { return !Failed(); }
    ErrorKind Kind() const { return kind_; }
    // The system's number; 0 for a failure it has no number for.
    int SystemCode() const { return code_; }
    // "No such file or directory", "not a regular file", ...
    std::string Reason() const;

    friend bool operator==(const Error&, const Error&) = default;

  private:
    Error(ErrorKind kind, int code) : kind_(kind), code_(code) {}
    static std::string SystemReason(int code);

    ErrorKind kind_ = ErrorKind::kNone;
    int code_ = 0;
};

// A value, or the failure that kept it from being made.
template <typename T>
class Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(error) {}

    bool Ok() const { return std::holds_alternative<T>(state_); }
    bool Failed() const { return !Ok(); }
    T& operator*() { return std::get<T>(state_); }
    const T& operator*() const { return std::get<T>(state_); }
    T* operator->() { return &std::get<T>(state_); }
    const T* operator->() const { return &std::get<T>(state_); }
    // Set exactly when there is no value.
    Error GetError() const {
        const Error* error = std::get_if<Error>(&state_);
        return error != nullptr ? *error : Error();
    }

  private:
    std::variant<T, Error> state_;
};

}  // namespace platform
