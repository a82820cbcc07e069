// Fuzz body for reading a compiled terminfo entry, which comes from outside
// (~/.terminfo, TERMINFO, TERMINFO_DIRS). The input is the file. The real
// parser reads it from the fuzzer's own buffer, so a read past the end shows
// under ASan; its answer is compared with a plain reading that walks the
// sections front to back into whole tables; and the same bytes looked up as
// a terminal type's file must give the same answer.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "fuzz/scratch.h"
#include "toolkit/terminal/terminfo_file.h"

namespace vexlan::fuzz {
namespace {

using tk::terminal::TerminfoEntry;

// The most the terminal type's lookup reads of a file.
constexpr std::size_t kLargestRead = 32768;
constexpr char kTermName[] = "fuzz-term";

// Sequential little-endian reads that fail once the bytes run out.
class Cursor {
  public:
    Cursor(const std::uint8_t* data, std::size_t size) : at_(data), left_(size) {}

    std::optional<long> Signed(std::size_t width) {
        if (width > left_) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) value |= std::uint32_t{at_[i]} << (8 * i);
        Skip(width);
        if (width == 2) return static_cast<std::int16_t>(value);
        return static_cast<std::int32_t>(value);
    }

    bool Skip(std::size_t count) {
        if (count > left_) return false;
        at_ += count;
        left_ -= count;
        return true;
    }

    std::optional<std::vector<std::uint8_t>> Bytes(std::size_t count) {
        if (count > left_) return std::nullopt;
        std::vector<std::uint8_t> out(at_, at_ + count);
        Skip(count);
        return out;
    }

  private:
    const std::uint8_t* at_;
    std::size_t left_;
};

// Every section of the entry, whole.
struct PlainEntry {
    std::vector<std::uint8_t> booleans;
    std::vector<long> numbers;
    std::vector<long> stringOffsets;
    long tableSize = 0;
};

std::optional<PlainEntry> ReadPlainly(const std::uint8_t* data, std::size_t size) {
    Cursor in(data, size);
    const std::optional<long> magic = in.Signed(2);
    if (!magic || (*magic != 0432 && *magic != 01036)) return std::nullopt;
    const std::size_t numberWidth = *magic == 01036 ? 4 : 2;
    long counts[5] = {};
    for (long& count : counts) {
        const std::optional<long> value = in.Signed(2);
        if (!value || *value < 0) return std::nullopt;
        count = *value;
    }
    const auto [nameSize, boolCount, numberCount, stringCount, tableSize] = counts;
    PlainEntry entry;
    entry.tableSize = tableSize;
    if (!in.Skip(static_cast<std::size_t>(nameSize))) return std::nullopt;
    auto booleans = in.Bytes(static_cast<std::size_t>(boolCount));
    if (!booleans) return std::nullopt;
    entry.booleans = std::move(*booleans);
    // The header is 12 bytes, so the numbers' even start depends on these two alone.
    if ((nameSize + boolCount) % 2 != 0 && !in.Skip(1)) return std::nullopt;
    for (long i = 0; i < numberCount; ++i) {
        const std::optional<long> number = in.Signed(numberWidth);
        if (!number) return std::nullopt;
        entry.numbers.push_back(*number);
    }
    for (long i = 0; i < stringCount; ++i) {
        const std::optional<long> offset = in.Signed(2);
        if (!offset) return std::nullopt;
        entry.stringOffsets.push_back(*offset);
    }
    if (!in.Skip(static_cast<std::size_t>(tableSize))) return std::nullopt;
    return entry;
}

// The capabilities the writer asks for, by their places in the tables.
TerminfoEntry Capabilities(const PlainEntry& entry) {
    auto flag = [&](std::size_t index) {
        return index < entry.booleans.size() && entry.booleans[index] == 1;
    };
    auto number = [&](std::size_t index) {
        return index < entry.numbers.size() ? entry.numbers[index] : -1;
    };
    auto string = [&](std::size_t index) {
        if (index >= entry.stringOffsets.size()) return false;
        const long offset = entry.stringOffsets[index];
        return offset >= 0 && offset < entry.tableSize;
    };
    TerminfoEntry found;
    found.colors = number(13) > 0 ? static_cast<int>(number(13)) : 0;
    found.backColorErase = flag(28);
    found.eraseChars = string(37);
    found.deleteChars = string(105);
    found.insertChars = string(108);
    return found;
}

std::string Describe(const std::optional<TerminfoEntry>& entry) {
    if (!entry) return "no entry";
    return "colors " + std::to_string(entry->colors) + " bce " +
           std::to_string(entry->backColorErase) + " ech " + std::to_string(entry->eraseChars) +
           " ich " + std::to_string(entry->insertChars) + " dch " +
           std::to_string(entry->deleteChars);
}

}  // namespace

std::string CheckTerminfoReading(const std::uint8_t* data, std::size_t size) {
    const std::optional<TerminfoEntry> parsed =
        tk::terminal::ParseTerminfo(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed && parsed->colors < 0) return "negative colours: " + Describe(parsed);

    std::optional<TerminfoEntry> expected;
    if (const std::optional<PlainEntry> plain = ReadPlainly(data, size))
        expected = Capabilities(*plain);
    if (parsed != expected)
        return "parsed as " + Describe(parsed) + ", a plain reading gives " + Describe(expected);

    // The same bytes as the file of a terminal type, in the first place searched.
    const auto dir = ScratchDir() / std::string(1, kTermName[0]);
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (!WriteWholeFile(dir / kTermName, data, size)) return {};  // not the code's fault
    const std::string terminfo = ScratchDir().string();
    const std::optional<TerminfoEntry> looked =
        tk::terminal::ReadTerminfo(kTermName, [&terminfo](const char* name) -> const char* {
            return std::string_view(name) == "TERMINFO" ? terminfo.c_str() : nullptr;
        });
    // Only the start of a longer file is read.
    const std::optional<TerminfoEntry> fromFile =
        size <= kLargestRead ? parsed
                             : tk::terminal::ParseTerminfo(std::string_view(
                                   reinterpret_cast<const char*>(data), kLargestRead));
    if (looked != fromFile)
        return "as a terminal type's file: " + Describe(looked) + ", from memory " +
               Describe(fromFile);
    return {};
}

}  // namespace vexlan::fuzz
