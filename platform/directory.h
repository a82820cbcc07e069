#pragma once

// The directory the program works in, making a directory and listing it, and
// finding a name in a directory the way DOS names are found: without regard
// to the case of ASCII letters.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace platform {

// Makes `path` the working directory; kNotDirectory when it is something else.
Error EnterDirectory(const std::filesystem::path& path);

// `path` from the root, against the working directory, without "." and ".."
// parts or a trailing separator; `path` itself when the working directory
// cannot be told.
std::filesystem::path AbsolutePath(const std::filesystem::path& path);

// Makes the directory `path` (its parent must be there); kExists when
// anything has that name already, a directory too.
Error MakeDirectory(const std::filesystem::path& path);

// Every name in `dir` but "." and "..", in byte order.
Result<std::vector<std::string>> ListNames(const std::filesystem::path& dir);

// The names in `dir` that lead to a directory (through a link too), in byte
// order: what a folder chooser offers.
Result<std::vector<std::string>> ListSubdirectories(const std::filesystem::path& dir);

// The roots of the drives there are (C:\ and D:\ ...), in letter order; none
// on a system with one tree.
std::vector<std::filesystem::path> DriveRoots();

// The names in `dir` that equal `name` when ASCII letters are compared
// without regard to case (whatever the locale), in byte order.
Result<std::vector<std::string>> NamesIgnoringCase(const std::filesystem::path& dir,
                                                   std::string_view name);

// `dir / name` when anything has that exact name (a link or a dangling one
// too), else the first of NamesIgnoringCase; empty when there is none.
std::filesystem::path FindIgnoringCase(const std::filesystem::path& dir, std::string_view name);
// The same among `listed`, the names ListNames gave for `dir`: several names
// looked up with one listing.
std::filesystem::path FindIgnoringCase(const std::filesystem::path& dir, std::string_view name,
                                       const std::vector<std::string>& listed);

bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// A path from the program's UTF-8 text (a listed name, the command line's
// directory): on Windows through UTF-16, never the ANSI code page that a
// path made of a plain string would take.
std::filesystem::path PathFromUtf8(std::string_view utf8);
// And back: a path as UTF-8 text for the program's messages, never through
// the ANSI code page that path::string() takes on Windows.
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace platform
