#include "platform/directory.h"

#include <algorithm>

#include "platform/file.h"

namespace platform {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return (byte >= 'A' && byte <= 'Z') ? byte + ('a' - 'A') : byte;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

Result<std::vector<std::string>> NamesIgnoringCase(const std::filesystem::path& dir,
                                                   std::string_view name) {
    Result<std::vector<std::string>> names = ListNames(dir);
    if (!names) return names;
    std::erase_if(*names,
                  [name](const std::string& found) { return !SameNameIgnoringCase(found, name); });
    return names;
}

std::filesystem::path FindIgnoringCase(const std::filesystem::path& dir, std::string_view name) {
    std::filesystem::path exact = dir / name;
    // The exact name wins, whatever kind of entry it is.
    if (StatusOf(exact, Links::kNoFollow)) return exact;
    Result<std::vector<std::string>> names = NamesIgnoringCase(dir, name);
    if (!names || names->empty()) return {};
    return dir / names->front();
}

}  // namespace platform
