#pragma once

// VXLN2.INI on disk: 19 lines, the 18 screen attributes and the wallpaper
// index, each a signed decimal number. No toolkit here, only bytes and files.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/attributes.h"

namespace vexlan {

constexpr const char* kSettingsFileName = "VXLN2.INI";
constexpr int kSettingsValueCount = tk::kAttributeCount + 1;  // the wallpaper comes last
// A good file is under 200 bytes; anything past this is never looked at.
constexpr std::size_t kSettingsReadLimit = 4096;

// One line's text without its CR LF: sign position, digits, one blank (" 15 ", "-1 ").
std::string FormatSettingsValue(int value);
// The whole file: attributes 0-17, then the wallpaper, each line ended by CR LF.
std::string FormatSettingsText(const tk::AttributeValues& attributes, int wallpaper);

// The values of the first 19 lines, up to (not including) the first line that
// is missing or does not hold a 16-bit integer. Accepts LF or CR LF line ends
// and blanks around the number; ignores everything after line 19.
std::vector<int> ParseSettingsText(std::string_view text);

// Reads the values of a settings file (at most kSettingsReadLimit bytes of a
// regular file); a file that cannot be read gives no values.
std::vector<int> ReadSettingsValues(const std::filesystem::path& file);

// Replaces `file` with `bytes` through a temporary file in the same directory,
// so a failure at any step (create, write, flush, close, rename) leaves the old
// file as it was; the new file gets the old one's owner, group and mode. Where
// no new file can be made or given those, the file is rewritten in place, and
// a failure there puts the old bytes back. A file the user may not write, a
// link or anything else that is no regular file is refused. Returns success.
bool ReplaceSettingsFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace vexlan
