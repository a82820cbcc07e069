#pragma once

// The colony fields: every value of a planet record that the editor shows and
// writes, the words the record keeps it in (its copies included) and what
// --list calls it. Reading, writing, the main window, --list, the sample tool
// and the test builders all go by this table, so a new field is one more
// offset and one more row here.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <stdexcept>
#include <string_view>

namespace vexlan {

// Field offsets inside a planet record.
namespace PlanetRecord {
constexpr std::int64_t name = 0;
constexpr std::int64_t maxPopulationCopy1 = 26;
constexpr std::int64_t maxPopulationCopy2 = 28;
constexpr std::int64_t maxPopulation = 30;
constexpr std::int64_t planetType = 32;
constexpr std::int64_t environment = 38;
constexpr std::int64_t special = 40;
constexpr std::int64_t pollution = 52;
constexpr std::int64_t owner = 54;
constexpr std::int64_t colonists = 58;
constexpr std::int64_t colonistsMinusOne = 60;
constexpr std::int64_t factories = 62;
constexpr std::int64_t scanStop = 88;
constexpr std::int64_t bases = 94;
}  // namespace PlanetRecord

// The texts of the coded fields; a code is a position in its table.
inline constexpr std::array<const char*, 14> kPlanetTypeNames = {
    "None",    "Radiated", "Toxic",  "Inferno", "Dead",  "Tundra", "Barren",
    "Minimal", "Desert",   "Steppe", "Arid",    "Ocean", "Jungle", "Terran"};
inline constexpr std::array<const char*, 4> kEnvironmentNames = {"Hostile", "Friendly", "Fertile",
                                                                 "Gaia"};
inline constexpr std::array<const char*, 7> kSpecialNames = {
    "Ultra Poor", "Poor", "Normal", "Artifacts", "Rich", "Ultra Rich", "Orion"};

// The editable values of one planet.
struct ColonyValues {
    std::int16_t maxPopulation = 0;
    std::int16_t pollution = 0;
    std::int16_t planetType = 0;
    std::int16_t environment = 0;
    std::int16_t special = 0;
    std::int16_t colonists = 0;
    std::int16_t factories = 0;
    std::int16_t bases = 0;
    friend bool operator==(const ColonyValues&, const ColonyValues&) = default;
};

using ColonyValue = std::int16_t ColonyValues::*;

// What a word that the game keeps for a field holds.
enum class WordHolds { kValue, kValueMinusOne };

struct FieldWord {
    std::int64_t offset = 0;  // in the record
    WordHolds holds = WordHolds::kValue;
};

// The word stored for `value`. -32768 has no predecessor in 16 bits: it stays
// as it is instead of wrapping.
constexpr std::int16_t StoredWord(WordHolds holds, std::int16_t value) {
    if (holds == WordHolds::kValue || value == std::numeric_limits<std::int16_t>::min())
        return value;
    return static_cast<std::int16_t>(value - 1);
}

// The words of one field, in the order the game writes them.
class FieldWords {
  public:
    constexpr FieldWords(std::initializer_list<FieldWord> words) {
        if (words.size() > kMostWords) throw std::length_error("too many words for one field");
        std::copy(words.begin(), words.end(), words_.begin());
        count_ = words.size();
    }
    constexpr const FieldWord* begin() const { return words_.data(); }
    constexpr const FieldWord* end() const { return words_.data() + count_; }
    constexpr std::size_t size() const { return count_; }

  private:
    static constexpr std::size_t kMostWords = 3;
    std::array<FieldWord, kMostWords> words_{};
    std::size_t count_ = 0;
};

struct ColonyField {
    std::string_view name;  // as the record and --list --json call it
    ColonyValue value;
    std::int64_t offset;                 // the word that is read: one of `words`
    FieldWords words;                    // every word Write Changes stores for it
    std::string_view heading;            // its column in --list
    std::span<const char* const> codes;  // a coded field's texts; empty for a number
    constexpr bool Coded() const { return !codes.empty(); }
};

// In the order the game writes them: pollution first, then the record's order.
inline constexpr ColonyField kColonyFields[] = {
    {"pollution",
     &ColonyValues::pollution,
     PlanetRecord::pollution,
     {{PlanetRecord::pollution}},
     "Poll",
     {}},
    // The game keeps the maximum population three times.
    {"maxPopulation",
     &ColonyValues::maxPopulation,
     PlanetRecord::maxPopulation,
     {{PlanetRecord::maxPopulationCopy1},
      {PlanetRecord::maxPopulationCopy2},
      {PlanetRecord::maxPopulation}},
     "MaxPop",
     {}},
    {"planetType",
     &ColonyValues::planetType,
     PlanetRecord::planetType,
     {{PlanetRecord::planetType}},
     "Type",
     kPlanetTypeNames},
    {"environment",
     &ColonyValues::environment,
     PlanetRecord::environment,
     {{PlanetRecord::environment}},
     "Environment",
     kEnvironmentNames},
    {"special",
     &ColonyValues::special,
     PlanetRecord::special,
     {{PlanetRecord::special}},
     "Special",
     kSpecialNames},
    // ... and colonists - 1 beside the colonists.
    {"colonists",
     &ColonyValues::colonists,
     PlanetRecord::colonists,
     {{PlanetRecord::colonists}, {PlanetRecord::colonistsMinusOne, WordHolds::kValueMinusOne}},
     "Pop",
     {}},
    {"factories",
     &ColonyValues::factories,
     PlanetRecord::factories,
     {{PlanetRecord::factories}},
     "Fact",
     {}},
    {"bases", &ColonyValues::bases, PlanetRecord::bases, {{PlanetRecord::bases}}, "Bases", {}},
};

// The row of the field that holds `value`.
constexpr const ColonyField& FieldOf(ColonyValue value) {
    for (const ColonyField& field : kColonyFields)
        if (field.value == value) return field;
    throw std::invalid_argument("no colony field holds this value");
}

// The record offsets of every word Write Changes stores, in its order.
inline constexpr auto kWrittenWords = [] {
    constexpr std::size_t count = [] {
        std::size_t words = 0;
        for (const ColonyField& field : kColonyFields) words += field.words.size();
        return words;
    }();
    std::array<std::int64_t, count> offsets{};
    std::size_t next = 0;
    for (const ColonyField& field : kColonyFields)
        for (const FieldWord& word : field.words) offsets[next++] = word.offset;
    return offsets;
}();

// The part of a planet record that holds the written words, from the first
// byte of the lowest to the last byte of the highest; Write Changes reads and
// writes it whole.
inline constexpr std::int64_t kWrittenSpanStart =
    *std::min_element(kWrittenWords.begin(), kWrittenWords.end());
inline constexpr std::int64_t kWrittenSpanSize =
    *std::max_element(kWrittenWords.begin(), kWrittenWords.end()) + 2 - kWrittenSpanStart;

// Calls put(offset, word) for every word that stores `values`, in the order of
// kWrittenWords.
template <class Put>
constexpr void ForEachStoredWord(const ColonyValues& values, Put&& put) {
    for (const ColonyField& field : kColonyFields)
        for (const FieldWord& word : field.words)
            put(word.offset, StoredWord(word.holds, values.*field.value));
}

// The values read through wordAt(offset), one word per field.
template <class WordAt>
constexpr ColonyValues ValuesFrom(WordAt&& wordAt) {
    ColonyValues values;
    for (const ColonyField& field : kColonyFields) values.*field.value = wordAt(field.offset);
    return values;
}

}  // namespace vexlan
