#pragma once

// What vexlan-editor was asked to do, read from its arguments, and the
// directory it then works in.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"

namespace vexlan {

// The --help text, in the words of the system it runs on.
std::string UsageText(platform::HostSystem system = platform::ThisSystem());

enum class Command { kEdit, kList, kHelp, kVersion, kBadUsage };

struct CommandLine {
    Command command = Command::kEdit;
    bool json = false;      // --list --json
    bool backups = true;    // off with --no-backup
    std::string directory;  // the game's directory; empty: the current one
    // --list with several names: the saved games' files to list, in order.
    std::vector<std::string> files;
    std::string usageError;  // what was wrong, for kBadUsage
};

// The arguments after the program's name.
// On Windows /? asks for help too, and a directory's last quote is its
// trailing backslash (as cmd's quoting leaves it).
CommandLine ParseCommandLine(std::span<const std::string_view> arguments,
                             platform::HostSystem system = platform::ThisSystem());

// Makes `directory` the working directory, so saved games, VXLN2.INI and the
// shell all find it as if the program had been started there. Returns the
// one-line message for a directory that cannot be used, or nothing.
std::optional<std::string> EnterDirectory(const std::string& directory);

// A name as it may be shown on a terminal: printable text as it is (a
// Windows path's backslashes, letters of any language), and every byte of a
// control character, of an invisible character that reorders or hides text,
// or of malformed UTF-8 as \xNN, so a name cannot send control sequences.
std::string PrintableName(std::string_view name);

}  // namespace vexlan
