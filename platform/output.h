#pragma once

// The program's text on standard output and standard error: UTF-8, which a
// terminal shows as it is and a Windows console is given as UTF-16 (its
// code page never consulted); to a file or a pipe, the bytes as they are.

#include <string_view>

#include "platform/error.h"

namespace platform {

// All of `utf8`, flushed; why not, when it could not be written.
Error WriteStandardOutput(std::string_view utf8);
Error WriteStandardError(std::string_view utf8);

}  // namespace platform
