// The system's error numbers as the kinds the editor acts and speaks on:
// above all the causes that keep a file from being written, each its own.

#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/windows/win32.h"
#else
#include <cerrno>
#endif

#include "platform/error.h"

namespace platform {
namespace {

TEST(ErrorKinds, EachCauseOfARefusedWriteHasItsOwnKind) {
    struct Case {
        int code;
        ErrorKind kind;
    };
#ifdef _WIN32
    const Case cases[] = {
        {ERROR_SHARING_VIOLATION, ErrorKind::kInUse},
        {ERROR_LOCK_VIOLATION, ErrorKind::kInUse},
        {ERROR_ACCESS_DENIED, ErrorKind::kNoAccess},
        {ERROR_PRIVILEGE_NOT_HELD, ErrorKind::kNoAccess},
        {ERROR_WRITE_PROTECT, ErrorKind::kReadOnlyDisk},
        {ERROR_FILE_NOT_FOUND, ErrorKind::kNotFound},
        {ERROR_DISK_FULL, ErrorKind::kOther},
    };
#else
    const Case cases[] = {
        {ETXTBSY, ErrorKind::kInUse},   {EACCES, ErrorKind::kNoAccess},
        {EPERM, ErrorKind::kNoAccess},  {EROFS, ErrorKind::kReadOnlyDisk},
        {ENOENT, ErrorKind::kNotFound}, {ENOSPC, ErrorKind::kOther},
    };
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Error error = Error::FromSystem(c.code);
        EXPECT_EQ(error.Kind(), c.kind);
        EXPECT_EQ(error.SystemCode(), c.code);
        EXPECT_FALSE(error.Reason().empty());
    }
    // Found by the program itself: the file's own read-only mark, no system number.
    EXPECT_EQ(Error::Of(ErrorKind::kReadOnly).Reason(), "the file is read-only");
    EXPECT_EQ(Error::Of(ErrorKind::kInUse),
              Error::FromSystem(Error::Of(ErrorKind::kInUse).SystemCode()));
    EXPECT_EQ(Error::Of(ErrorKind::kReadOnlyDisk),
              Error::FromSystem(Error::Of(ErrorKind::kReadOnlyDisk).SystemCode()));
}

}  // namespace
}  // namespace platform
