// A terminal type's entry in the terminfo database: where its compiled file
// is looked for, and the capabilities the writer uses read from its bytes,
// without converting the whole entry as the curses library would.
#include "toolkit/vt/terminfo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tk::terminal {
namespace {

// The header's magic numbers: numbers of 16 bits, and of 32 bits.
constexpr int kMagic16 = 0432;
constexpr int kMagic32 = 01036;
// Where the capabilities stand in their sections (ncurses' term.h).
constexpr std::size_t kBackColorErase = 28;
constexpr std::size_t kMaxColors = 13;
constexpr std::size_t kEraseChars = 37;
constexpr std::size_t kDeleteChars = 105;
constexpr std::size_t kInsertChars = 108;

// Little-endian numbers in the entry; -1 past its end.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    long Number(std::size_t at, std::size_t size) const {
        if (at + size > bytes_.size() || at + size < at) return -1;
        std::uint32_t value = 0;
        for (std::size_t i = size; i > 0; --i)
            value = value << 8 | static_cast<unsigned char>(bytes_[at + i - 1]);
        // Signed, as the entry stores them: -1 absent, -2 cancelled.
        if (size == 2) return static_cast<std::int16_t>(value);
        return static_cast<std::int32_t>(value);
    }

  private:
    std::string_view bytes_;
};

std::vector<std::string> SearchedDirectories(const Environment& env) {
    static const std::array<const char*, 3> kSystem = {"/etc/terminfo", "/lib/terminfo",
                                                       "/usr/share/terminfo"};
    std::vector<std::string> dirs;
    auto variable = [&env](const char* name) {
        const char* value = env(name);
        return value != nullptr ? std::string_view(value) : std::string_view();
    };
    if (!variable("TERMINFO").empty()) dirs.emplace_back(variable("TERMINFO"));
    if (!variable("HOME").empty()) dirs.push_back(std::string(variable("HOME")) + "/.terminfo");
    std::string_view list = variable("TERMINFO_DIRS");
    bool systemListed = false;
    for (std::size_t at = 0; !list.empty() && at <= list.size();) {
        std::size_t end = std::min(list.find(':', at), list.size());
        std::string_view dir = list.substr(at, end - at);
        if (dir.empty()) {
            if (!systemListed) dirs.insert(dirs.end(), kSystem.begin(), kSystem.end());
            systemListed = true;
        } else {
            dirs.emplace_back(dir);
        }
        at = end + 1;
    }
    if (!systemListed) dirs.insert(dirs.end(), kSystem.begin(), kSystem.end());
    return dirs;
}

}  // namespace

std::optional<TerminfoEntry> ParseTerminfo(std::string_view bytes) {
    Reader entry(bytes);
    long magic = entry.Number(0, 2);
    if (magic != kMagic16 && magic != kMagic32) return std::nullopt;
    std::size_t numberSize = magic == kMagic32 ? 4 : 2;
    long counts[5];
    for (std::size_t i = 0; i < 5; ++i) {
        counts[i] = entry.Number(2 + 2 * i, 2);
        if (counts[i] < 0) return std::nullopt;
    }
    // Plain names, not a structured binding: older compilers' lambdas cannot capture one.
    const long nameSize = counts[0];
    const long boolCount = counts[1];
    const long numberCount = counts[2];
    const long stringCount = counts[3];
    const long tableSize = counts[4];
    std::size_t bools = 12 + static_cast<std::size_t>(nameSize);
    std::size_t numbers = bools + static_cast<std::size_t>(boolCount);
    numbers += numbers % 2;  // the numbers start on an even byte
    std::size_t strings = numbers + numberSize * static_cast<std::size_t>(numberCount);
    std::size_t table = strings + 2 * static_cast<std::size_t>(stringCount);
    if (table + static_cast<std::size_t>(tableSize) > bytes.size()) return std::nullopt;

    TerminfoEntry found;
    found.backColorErase =
        static_cast<long>(kBackColorErase) < boolCount && bytes[bools + kBackColorErase] == 1;
    if (static_cast<long>(kMaxColors) < numberCount) {
        long colors = entry.Number(numbers + numberSize * kMaxColors, numberSize);
        found.colors = colors > 0 ? static_cast<int>(colors) : 0;
    }
    // A string is there when its offset points into the table: -1 is absent, -2 cancelled.
    auto has = [&](std::size_t index) {
        if (static_cast<long>(index) >= stringCount) return false;
        long offset = entry.Number(strings + 2 * index, 2);
        return offset >= 0 && offset < tableSize;
    };
    found.eraseChars = has(kEraseChars);
    found.insertChars = has(kInsertChars);
    found.deleteChars = has(kDeleteChars);
    return found;
}

std::vector<std::string> TerminfoFiles(std::string_view term, const Environment& env) {
    std::vector<std::string> files;
    if (term.empty() || term.size() > 255 || term.front() == '.' ||
        term.find('/') != std::string_view::npos)
        return files;
    // Under the name's first letter, as ncurses keeps them where names have case.
    const std::string leaf = std::string("/") + term.front() + '/' + std::string(term);
    for (const std::string& dir : SearchedDirectories(env)) files.push_back(dir + leaf);
    return files;
}

}  // namespace tk::terminal
