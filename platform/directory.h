#pragma once

// The directory the program works in, and finding a name in a directory the
// way DOS names are found: without regard to the case of ASCII letters.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace platform {

// Makes `path` the working directory; kNotDirectory when it is something else.
Error EnterDirectory(const std::filesystem::path& path);

// The names in `dir` that equal `name` when ASCII letters are compared
// without regard to case (whatever the locale), in byte order.
Result<std::vector<std::string>> NamesIgnoringCase(const std::filesystem::path& dir,
                                                   std::string_view name);

// `dir / name` when anything has that exact name (a link or a dangling one
// too), else the first of NamesIgnoringCase; empty when there is none.
std::filesystem::path FindIgnoringCase(const std::filesystem::path& dir, std::string_view name);

bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform
