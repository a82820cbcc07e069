#include "appearance/settings_file.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/file.h"
#include "platform/replace.h"

namespace vexlan {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool ParseInt16(std::string_view text, int& value) {
    if (text.empty()) return false;
    int parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    if (parsed < std::numeric_limits<std::int16_t>::min() ||
        parsed > std::numeric_limits<std::int16_t>::max())
        return false;
    value = parsed;
    return true;
}

}  // namespace

std::string FormatSettingsValue(int value) {
    std::string line = value < 0 ? "-" : " ";
    long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    line += std::to_string(magnitude);
    line += ' ';
    return line;
}

std::string FormatSettingsText(const tk::AttributeValues& attributes, int wallpaper) {
    std::string text;
    for (std::int16_t value : attributes) text += FormatSettingsValue(value) + "\r\n";
    text += FormatSettingsValue(wallpaper) + "\r\n";
    return text;
}

std::vector<int> ParseSettingsText(std::string_view text) {
    std::vector<int> values;
    while (static_cast<int>(values.size()) < kSettingsValueCount && !text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        int value = 0;
        if (!ParseInt16(Trimmed(line), value)) break;
        values.push_back(value);
    }
    return values;
}

std::vector<int> ReadSettingsValues(const std::filesystem::path& file) {
    // Only a regular file is opened at all: a FIFO by that name cannot hang
    // the start-up, nor a device act on being opened.
    const platform::Result<platform::File> opened =
        platform::OpenRegularFile(file, platform::Access::kRead);
    if (opened.Failed()) return {};

    std::string text(kSettingsReadLimit + 1, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        const platform::Transfer got =
            opened->ReadAt(static_cast<std::int64_t>(size), text.data() + size, text.size() - size);
        if (got.error.Failed()) return {};
        if (got.bytes == 0) break;
        size += got.bytes;
    }
    text.resize(size);
    if (size > kSettingsReadLimit) {
        // Cut the line the limit ran into: a line that long is no number anyway.
        std::size_t lastEnd = text.rfind('\n', kSettingsReadLimit - 1);
        text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    }
    return ParseSettingsText(text);
}

bool ReplaceSettingsFile(const std::filesystem::path& file, std::string_view bytes) {
    const platform::Result<platform::FileStatus> existing =
        platform::StatusOf(file, platform::Links::kNoFollow);
    if (existing.Failed() && existing.GetError().Kind() != platform::ErrorKind::kNotFound)
        return false;
    if (existing.Ok()) {
        // A link is never written through: its target could be anything the
        // user may write (a game directory from someone else could point it
        // at a shell profile). Anything else that is no regular file is not
        // ours to replace either: renaming over it would destroy it.
        if (existing->kind != platform::FileKind::kRegular) return false;
        // A read-only file stays as it is, as the user set it; a file without
        // write bits counts as read-only even for the superuser.
        if (!existing->writeBits || platform::CheckMayWrite(file).Failed()) return false;
    }
    const platform::Replaced replaced =
        platform::ReplaceByRename(file, bytes, existing.Ok() ? &*existing : nullptr);
    if (replaced.outcome == platform::ReplaceOutcome::kReplaced) return true;
    // A directory we may not add to, or a new file that cannot have the old
    // one's owner and mode, still lets the old file be rewritten in place.
    return existing.Ok() && replaced.outcome == platform::ReplaceOutcome::kNoEqualNewFile &&
           platform::WriteInPlace(file, *existing, bytes).Ok();
}

}  // namespace vexlan
