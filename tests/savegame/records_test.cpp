/*
 * Builds save images in memory, puts known bytes at known offsets, opens them as slot files and
 * compares what the readings of leaders, colonies and colony values return. The images start out
 * with filler, so each test has to set the words its result depends on. Together they fix the
 * reading rules of the documented layout: where a list ends, which padding is trimmed, and that
 * bytes past the end of the file count as zeros.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "editor/savegame/savegame.h"
#include "savegame/fixture.h"

namespace vexlan {
namespace {

using namespace std::string_literals;
using testing::TempDir;

std::int64_t Record(int k) {
    return kPlanetRecordSize * k;
}

struct LeaderCase {
    const char* what;
    std::string table;      // bytes from the start of the leader table
    std::int64_t fileSize;  // the file is cut here
    std::vector<std::string> expected;
};

// Entries are 15 bytes long and are read until one starts with two zero bytes. Blanks are trimmed
// from the end only and zeros are kept, so "Dray" padded with eleven zeros comes back with all 15
// characters. An entry of blanks is an empty name and does not end the list.
TEST(ReadLeaderNames, EndsAtTwoZeroBytesTrimsBlanksOnlyAndReadsZerosPastTheEnd) {
    // Twelve blanks fill a three-letter name up to the 15 bytes of an entry; a name of another
    // length would shift every entry after it.
    const std::string blanks12(12, ' ');
    const std::int64_t full = 59036;
    const LeaderCase cases[] = {
        {"entry 2 ends the table",
         "Ann" + blanks12 + "Bob" + blanks12 + "\0\0Cy"s + blanks12.substr(1) + "Dee" + blanks12 +
             "Eve" + blanks12 + "Fay" + blanks12,
         full,
         {"Ann", "Bob"}},
        {"blanks trimmed at the end only, zero padding kept",
         "  A B" + std::string(10, ' ') + "Dray" + std::string(11, '\0') + "\0X"s +
             std::string(13, ' ') + "\0\0"s,
         full,
         {"  A B", "Dray" + std::string(11, '\0'), "\0X"s}},
        {"all blanks is an empty name", std::string(15, ' ') + "\0\0"s, full, {""}},
        {"file ends inside entry 1",
         "Ann" + blanks12 + "Bo",
         kLeaderTableOffset + 17,
         {"Ann", "Bo" + std::string(13, '\0')}},
        {"file ends before the table", "", kLeaderTableOffset - 100, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string image = testing::FullSizeImage();
        testing::PutText(image, kLeaderTableOffset, c.table);
        // The cut comes after the table is put in. At 17 bytes into the table, "Bo" is the last
        // text in the file: the other 13 bytes of entry 1 read as zeros, and so does entry 2,
        // which ends the list.
        image.resize(static_cast<std::size_t>(c.fileSize));
        auto game = testing::OpenImage(dir, image);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->ReadLeaderNames(), c.expected);
    }
}

// The name field is nine bytes at the start of the record. Callers pass all nine characters, since
// a shorter text would leave filler at the end of the name.
void OwnRecord(std::string& image, int k, std::int16_t leader, const std::string& name) {
    testing::PutText(image, Record(k), name);
    testing::PutWord(image, Record(k) + PlanetRecord::owner, leader);
}

// Other leaders' records in between are passed over without ending the scan, and the last record,
// 107, is still reached. Names follow the rule for leaders: blanks at the end go, leading blanks
// and zero bytes stay.
TEST(ScanColonies, ListsTheLeadersRecordsInFileOrder) {
    TempDir dir;
    std::string image = testing::FullSizeImage();
    OwnRecord(image, 3, 2, "Terra    ");
    OwnRecord(image, 17, 2, "Kor\0\0\0\0\0\0"s);
    OwnRecord(image, 90, 2, " Nu Ix   ");
    OwnRecord(image, 50, 1, "Other    ");
    OwnRecord(image, 107, 1, "Last     ");
    auto game = testing::OpenImage(dir, image);
    ASSERT_NE(game, nullptr);

    const std::vector<Colony> colonies = game->ScanColonies(2);
    ASSERT_EQ(colonies.size(), 3u);
    // The offsets are given as plain numbers, so that a wrong record size cannot cancel itself
    // out: 3 * 184 = 552, 17 * 184 = 3128 and 90 * 184 = 16560.
    EXPECT_EQ(colonies[0].offset, 552);
    EXPECT_EQ(colonies[1].offset, 3128);
    EXPECT_EQ(colonies[2].offset, 16560);
    EXPECT_EQ(colonies[0].name, "Terra");
    EXPECT_EQ(colonies[1].name, "Kor\0\0\0\0\0\0"s);
    EXPECT_EQ(colonies[2].name, " Nu Ix");

    const std::vector<Colony> other = game->ScanColonies(1);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(other[1].offset, Record(107));
    EXPECT_TRUE(game->ScanColonies(0).empty());
}

// Leader 0 owns records 5, 39, 40, 41 and 100, but record 40 carries the stop value. It is not
// listed itself although the owner matches, and 41 and 100 are not reached.
TEST(ScanColonies, StopsAtTheScanStopRecordWhoeverOwnsIt) {
    TempDir dir;
    std::string image = testing::FullSizeImage();
    for (int k : {5, 39, 40, 41, 100}) OwnRecord(image, k, 0, "P        ");
    // One below the stop value must not end the scan, or record 39 would be missing.
    testing::PutWord(image, Record(20) + PlanetRecord::scanStop, 99);
    testing::PutWord(image, Record(40) + PlanetRecord::scanStop, kScanStopValue);
    auto game = testing::OpenImage(dir, image);
    ASSERT_NE(game, nullptr);

    const std::vector<Colony> colonies = game->ScanColonies(0);
    ASSERT_EQ(colonies.size(), 2u);
    EXPECT_EQ(colonies[0].offset, Record(5));
    EXPECT_EQ(colonies[1].offset, Record(39));
}

// The words are signed 16-bit numbers, and both ends of that range come back unchanged. Limits on
// what a colony may have are not applied in reading, so odd values in a file stay visible.
TEST(ReadColonyValues, ReadsTheEightWordsAsStoredWithoutRangeChecks) {
    TempDir dir;
    std::string image = testing::FullSizeImage();
    const std::int64_t r = Record(77);
    testing::PutWord(image, r + PlanetRecord::maxPopulation, 300);
    testing::PutWord(image, r + PlanetRecord::maxPopulationCopy1, 1);  // copies are not read
    testing::PutWord(image, r + PlanetRecord::pollution, -12);
    testing::PutWord(image, r + PlanetRecord::planetType, 20);
    testing::PutWord(image, r + PlanetRecord::environment, -1);
    testing::PutWord(image, r + PlanetRecord::special, 6);
    testing::PutWord(image, r + PlanetRecord::colonists, -32768);
    testing::PutWord(image, r + PlanetRecord::factories, 32767);
    // 258 has different low and high bytes, 2 and 1, so swapped bytes (513) or a lost high byte
    // (2) would show.
    testing::PutWord(image, r + PlanetRecord::bases, 258);
    auto game = testing::OpenImage(dir, image);
    ASSERT_NE(game, nullptr);
    const ColonyValues expected{300, -12, 20, -1, 6, -32768, 32767, 258};
    EXPECT_EQ(game->ReadColonyValues(r), expected);
}

TEST(ReadColonyValues, RecordPastTheEndReadsAsZeros) {
    TempDir dir;
    std::string image = testing::FullSizeImage();
    image.resize(static_cast<std::size_t>(Record(10) + PlanetRecord::colonists + 1));
    auto game = testing::OpenImage(dir, image);
    ASSERT_NE(game, nullptr);
    const ColonyValues values = game->ReadColonyValues(Record(10));
    EXPECT_EQ(values.factories, 0);
    EXPECT_EQ(values.bases, 0);
    // The low byte is filler, so only the high byte has a known value, the zero read past the end.
    EXPECT_EQ(values.colonists & 0xFF00, 0);  // only its low byte is in the file
    // Fields before the cut still come from the file; a reading that turned the whole record into
    // zeros would fail here.
    EXPECT_NE(values.pollution, 0);
}

}  // namespace
}  // namespace vexlan
