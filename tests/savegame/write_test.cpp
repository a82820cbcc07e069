#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "editor/savegame/savegame.h"
#include "savegame/fixture.h"
#include "support/release13_save_builder.h"

namespace vexlan {
namespace {

using testing::TempDir;

struct WriteCase {
    const char* what;
    ColonyValues values;
    std::int16_t colonistsMinusOne;  // expected at +60
};

// The whole file after a write: the original with exactly these eleven words replaced.
std::string ExpectedAfterWrite(std::string image, std::int64_t r, const ColonyValues& v,
                               std::int16_t minusOne) {
    testing::PutWord(image, r + PlanetRecord::pollution, v.pollution);
    testing::PutWord(image, r + PlanetRecord::maxPopulationCopy1, v.maxPopulation);
    testing::PutWord(image, r + PlanetRecord::maxPopulationCopy2, v.maxPopulation);
    testing::PutWord(image, r + PlanetRecord::maxPopulation, v.maxPopulation);
    testing::PutWord(image, r + PlanetRecord::planetType, v.planetType);
    testing::PutWord(image, r + PlanetRecord::environment, v.environment);
    testing::PutWord(image, r + PlanetRecord::special, v.special);
    testing::PutWord(image, r + PlanetRecord::colonists, v.colonists);
    testing::PutWord(image, r + PlanetRecord::colonistsMinusOne, minusOne);
    testing::PutWord(image, r + PlanetRecord::factories, v.factories);
    testing::PutWord(image, r + PlanetRecord::bases, v.bases);
    return image;
}

TEST(WriteColonyValues, ChangesExactlyTheElevenWordsOfOneRecord) {
    const WriteCase cases[] = {
        {"typical values", {300, 12, 13, 3, 6, 150, 80, 4}, 149},
        {"zero colonists", {0, 0, 0, 0, 0, 0, 0, 0}, -1},
        {"lowest colonists stays lowest", {-1, -2, -1, -1, -1, -32768, -3, -4}, -32768},
        {"highest values", {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767}, 32766},
    };
    // The same words in both layouts; in the release's file record 107 is past the stars.
    const struct {
        const char* what;
        std::string image;
        SaveLayout layout;
    } layouts[] = {
        {"documented", testing::FullSizeImage(), SaveLayout::kDocumented},
        {"release 1.3", support::Release13SaveBuilder(4, 60).Slider(57, 100).Bytes(),
         SaveLayout::kRelease13},
    };
    for (const auto& c : cases) {
        for (const auto& [layoutName, image, layout] : layouts) {
            for (int k : {0, 57, 107}) {
                SCOPED_TRACE(std::string(c.what) + ", " + layoutName + ", record " +
                             std::to_string(k));
                TempDir dir;
                testing::WriteFile(dir / "SAVE1.GAM", image);
                OpenResult opened = OpenSlot(1, dir.Path());
                ASSERT_NE(opened.game, nullptr) << opened.error.Message();
                ASSERT_EQ(opened.game->Layout(), layout);
                const std::int64_t r = kPlanetRecordSize * k;

                std::unique_ptr<FileError> error = opened.game->WriteColonyValues(r, c.values);
                EXPECT_EQ(error, nullptr) << error->Message();
                // Nothing is cached: the file itself holds the new values.
                EXPECT_EQ(testing::ReadFile(dir / "SAVE1.GAM"),
                          ExpectedAfterWrite(image, r, c.values, c.colonistsMinusOne));
                EXPECT_EQ(opened.game->ReadColonyValues(r), c.values);
            }
        }
    }
}

TEST(WriteColonyValues, StoresLittleEndianBytes) {
    TempDir dir;
    testing::WriteFile(dir / "SAVE1.GAM", testing::FullSizeImage());
    OpenResult opened = OpenSlot(1, dir.Path());
    ASSERT_NE(opened.game, nullptr);
    ColonyValues values;
    values.maxPopulation = 300;
    values.colonists = 0;
    ASSERT_EQ(opened.game->WriteColonyValues(kPlanetRecordSize, values), nullptr);
    const std::string file = testing::ReadFile(dir / "SAVE1.GAM");
    const std::int64_t r = kPlanetRecordSize;
    for (std::int64_t field : {PlanetRecord::maxPopulationCopy1, PlanetRecord::maxPopulationCopy2,
                               PlanetRecord::maxPopulation}) {
        EXPECT_EQ(file[r + field], 0x2C);
        EXPECT_EQ(file[r + field + 1], 0x01);
    }
    EXPECT_EQ(file[r + PlanetRecord::colonists], 0x00);
    EXPECT_EQ(file[r + PlanetRecord::colonists + 1], 0x00);
    EXPECT_EQ(file[r + PlanetRecord::colonistsMinusOne], '\xFF');
    EXPECT_EQ(file[r + PlanetRecord::colonistsMinusOne + 1], '\xFF');
}

TEST(WriteColonyValues, StopsAtTheFirstFailingWordAndReportsIt) {
    // Pollution (+52) is written first; a file that may not grow past +40
    // fails on it, and the lower words after it must not be written.
    const std::int64_t r = kPlanetRecordSize * 30;
    struct Case {
        const char* what;
        std::int64_t limit;
        std::int64_t untouchedFrom;  // the file is unchanged from here on
    };
    const Case cases[] = {
        {"first word fails", r + 40, 0},
        {"first word only half written", r + PlanetRecord::pollution + 1,
         r + PlanetRecord::pollution + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string image = testing::FullSizeImage();
        testing::WriteFile(dir / "SAVE2.GAM", image);
        OpenResult opened = OpenSlot(2, dir.Path());
        ASSERT_NE(opened.game, nullptr);
        const ColonyValues values{1, 2, 3, 1, 2, 5, 6, 7};
        std::unique_ptr<FileError> error;
        {
            testing::FileSizeLimit limit(c.limit);
            error = opened.game->WriteColonyValues(r, values);
        }
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->file, "SAVE2.GAM");
        EXPECT_EQ(error->reason, std::strerror(EFBIG));
        const std::string after = testing::ReadFile(dir / "SAVE2.GAM");
        ASSERT_EQ(after.size(), image.size());
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + r + PlanetRecord::pollution,
                               image.begin()));  // +26 ... +40 were never written
        EXPECT_TRUE(std::equal(after.begin() + c.untouchedFrom, after.end(),
                               image.begin() + c.untouchedFrom));
    }
}

}  // namespace
}  // namespace vexlan
