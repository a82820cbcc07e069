// The colony field table against the record layout written out as numbers,
// so that a wrong offset or a lost copy fails here and not only in a test
// that reads its expectations from the same table.

#include "editor/savegame/colony_fields.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vexlan {
namespace {

TEST(ColonyFields, HoldTheRecordsWordsInTheOrderTheGameWritesThem) {
    const std::vector<std::int64_t> written(kWrittenWords.begin(), kWrittenWords.end());
    // The offsets stand in writing order: pollution at 52 comes first, then 26, 28 and 30, which
    // all take the maximum population.
    EXPECT_EQ(written, (std::vector<std::int64_t>{52, 26, 28, 30, 32, 38, 40, 58, 60, 62, 94}));
    EXPECT_EQ(kWrittenSpanStart, 26);
    // The span runs from the lowest word, at 26, to the end of the two-byte word at 94: 96 - 26 =
    // 70.
    EXPECT_EQ(kWrittenSpanSize, 70);

    // A value is read from one offset even when it is stored at several: maxPopulation comes from
    // 30, though 26 and 28 hold it too.
    struct Expected {
        std::int64_t readAt;
        std::size_t codes;
        std::string heading;
    };
    const std::map<std::string, Expected> expected = {
        {"pollution", {52, 0, "Poll"}},   {"maxPopulation", {30, 0, "MaxPop"}},
        {"planetType", {32, 14, "Type"}}, {"environment", {38, 4, "Environment"}},
        {"special", {40, 7, "Special"}},  {"colonists", {58, 0, "Pop"}},
        {"factories", {62, 0, "Fact"}},   {"bases", {94, 0, "Bases"}},
    };
    std::map<std::string, Expected> found;
    for (const ColonyField& field : kColonyFields) {
        const bool added =
            found
                .emplace(std::string(field.name),
                         Expected{field.offset, field.codes.size(), std::string(field.heading)})
                .second;
        EXPECT_TRUE(added) << field.name << " twice";
        // Comparing addresses shows that FieldOf finds this very table entry, not merely an equal
        // one.
        EXPECT_EQ(&FieldOf(field.value), &field);
    }
    for (const auto& [name, want] : expected) {
        SCOPED_TRACE(name);
        // A missing name has to end the test here, since at() below would throw for it.
        ASSERT_EQ(found.count(name), 1u);
        EXPECT_EQ(found.at(name).readAt, want.readAt);
        EXPECT_EQ(found.at(name).codes, want.codes);
        EXPECT_EQ(found.at(name).heading, want.heading);
    }
    // The loop above finds missing fields; the equal count rules out a table field that the list
    // does not name.
    EXPECT_EQ(found.size(), expected.size());
}

TEST(ColonyFields, StoreEveryCopyAndColonistsMinusOne) {
    struct Case {
        const char* what;
        ColonyValues values;
        std::map<std::int64_t, std::int16_t> words;
    };
    // The word at 60 is the colonists minus one: 150 gives 149 and 0 gives -1, but -32768 stays
    // -32768, since one less does not fit into 16 bits.
    const Case cases[] = {
        {"distinct values",
         {300, 12, 13, 3, 6, 150, 80, 4},
         {{52, 12},
          {26, 300},
          {28, 300},
          {30, 300},
          {32, 13},
          {38, 3},
          {40, 6},
          {58, 150},
          {60, 149},
          {62, 80},
          {94, 4}}},
        {"no colonists",
         {},
         {{52, 0},
          {26, 0},
          {28, 0},
          {30, 0},
          {32, 0},
          {38, 0},
          {40, 0},
          {58, 0},
          {60, -1},
          {62, 0},
          {94, 0}}},
        {"the lowest colonists",
         {-1, -1, -1, -1, -1, -32768, -1, -1},
         {{52, -1},
          {26, -1},
          {28, -1},
          {30, -1},
          {32, -1},
          {38, -1},
          {40, -1},
          {58, -32768},
          {60, -32768},
          {62, -1},
          {94, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::int64_t, std::int16_t> stored;
        ForEachStoredWord(c.values, [&](std::int64_t offset, std::int16_t word) {
            // emplace keeps the first word, so a second store at the same offset is reported
            // instead of hidden.
            EXPECT_TRUE(stored.emplace(offset, word).second) << "+" << offset << " twice";
        });
        EXPECT_EQ(stored, c.words);
        // Reading the stored words back must give the values that went in; at() throws if an
        // offset is asked for that was never stored.
        EXPECT_EQ(ValuesFrom([&](std::int64_t offset) { return stored.at(offset); }), c.values);
    }
}

}  // namespace
}  // namespace vexlan
