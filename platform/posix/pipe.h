#pragma once

// A pipe whose ends are closed on exec, and with `nonBlocking` return at
// once where a read or write would wait: Linux makes it in one call
// (linux/pipe.cpp), other systems set the flags after (posix/portable/pipe.cpp).
namespace platform {

// 0, or -1 with errno.
int MakePipe(int ends[2], bool nonBlocking);

}  // namespace platform
