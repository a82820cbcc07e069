/*
 * Finds names in a directory without regard to ASCII case and moves paths to and from UTF-8, on
 * top of the listing and status calls each system supplies. Names stay UTF-8 strings and become
 * paths only when joined to a directory. The lists are filtered in place, so they keep the byte
 * order ListNames gave them, and the lookups rely on that order.
 */
#include "platform/directory.h"

#include <algorithm>
#include <system_error>

#include "platform/file.h"

namespace platform {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) {
        auto byte = static_cast<unsigned char>(c);
        // Only A to Z move, by 32: 'Q' (81) becomes 'q' (113). Bytes from 128 up, the parts of
        // longer UTF-8 sequences, compare as they are.
        return (byte >= 'A' && byte <= 'Z') ? byte + ('a' - 'A') : byte;
    };
    // The sizes must be compared first: this form of std::equal takes no end for `b` and would
    // read past a shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    std::u8string text(utf8.size(), u8'\0');
    std::transform(utf8.begin(), utf8.end(), text.begin(),
                   [](char c) { return static_cast<char8_t>(c); });
    return {text};
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::filesystem::path AbsolutePath(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    if (error) return path;
    // "/home/player/game/" names the same directory as "/home/player/game".
    if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
    return absolute;
}

Result<std::vector<std::string>> ListSubdirectories(const std::filesystem::path& dir) {
    Result<std::vector<std::string>> names = ListNames(dir);
    if (names.Failed()) return names;
    std::erase_if(*names, [&dir](const std::string& name) {
        // A name that vanished since the listing, or a dangling link, fails here and is dropped
        // without failing the whole list.
        const Result<FileStatus> status = StatusOf(dir / PathFromUtf8(name));
        return status.Failed() || status->kind != FileKind::kDirectory;
    });
    return names;
}

Result<std::vector<std::string>> NamesIgnoringCase(const std::filesystem::path& dir,
                                                   std::string_view name) {
    Result<std::vector<std::string>> names = ListNames(dir);
    if (names.Failed()) return names;
    std::erase_if(*names,
                  [name](const std::string& found) { return !SameNameIgnoringCase(found, name); });
    return names;
}

std::filesystem::path FindIgnoringCase(const std::filesystem::path& dir, std::string_view name) {
    std::filesystem::path exact = dir / PathFromUtf8(name);
    // The exact name wins, whatever kind of entry it is.
    if (StatusOf(exact, Links::kNoFollow).Ok()) return exact;
    // With "SAVE" and "Save" both there, "save" finds "SAVE", as capitals sort first.
    Result<std::vector<std::string>> names = NamesIgnoringCase(dir, name);
    if (names.Failed() || names->empty()) return {};
    return dir / PathFromUtf8(names->front());
}

std::filesystem::path FindIgnoringCase(const std::filesystem::path& dir, std::string_view name,
                                       const std::vector<std::string>& listed) {
    // Needs `listed` in byte order; an unsorted list could miss the exact name.
    if (std::binary_search(listed.begin(), listed.end(), name)) return dir / PathFromUtf8(name);
    auto found = std::find_if(listed.begin(), listed.end(), [name](const std::string& entry) {
        return SameNameIgnoringCase(entry, name);
    });
    return found == listed.end() ? std::filesystem::path() : dir / PathFromUtf8(*found);
}

}  // namespace platform
