#pragma once

#include <fcntl.h>

// Locks over a range of bytes that belong to one open file, as
// File::LockForWriting promises: a second open file of the same program
// waits for them as another program does. Linux keeps such locks itself
// (linux/range_lock.cpp); elsewhere the locks POSIX has belong to the
// process, and posix/portable/range_lock.cpp keeps the program's open files
// apart itself.
namespace platform {

// One try, without waiting, to take (F_WRLCK) or drop (F_UNLCK) `range` for
// the open file `fd`: 0, or -1 with errno (EAGAIN or EACCES: held by another).
int TryRangeLock(int fd, const struct flock& range);

// Closes a descriptor that may hold such locks; what ::close returns.
int CloseLockable(int fd);

}  // namespace platform
