/*
 * Writes colony values into save files in temporary directories, then checks the outcome, the
 * error text and the bytes left on disk. The expected bytes are built by patching the same image
 * in memory, so comparing whole files also catches a byte changed where none should be. A write
 * needs a colony that was read first, so each test shows the record and then writes it. Several
 * tests disturb the file in between, with a size limit, a foreign byte, a replaced name or a
 * changed mode, and check whether the write is refused or goes through.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "editor/savegame/savegame.h"
#include "savegame/fixture.h"
#include "support/portable.h"
#include "support/release13_save_builder.h"
#include "support/save_queries.h"

namespace vexlan {
namespace {

using support::Message;
namespace fs = std::filesystem;
using testing::TempDir;

// Compared with the whole message after "SAVE1.GAM: ", so a change to the editor's wording has to
// be made here too. The same reason is expected whether the name is gone or now belongs to another
// file.
constexpr const char* kGoneReason = "the file was removed or replaced since it was opened";

struct WriteCase {
    const char* what;
    ColonyValues values;
    // Given by hand for each case because it is not always colonists minus one: 0 gives -1 and
    // 32767 gives 32766, but -32768 stays -32768, as one less would not fit in 16 bits.
    std::int16_t colonistsMinusOne;  // expected at +60
};

// The whole file after a write: the original with exactly the written words replaced.
std::string ExpectedAfterWrite(std::string image, std::int64_t r, const ColonyValues& v,
                               std::int16_t minusOne) {
    // `image` is the function's own copy, so the caller's bytes stay as they were. `r` is the
    // record's byte offset in the file, not its number.
    testing::PutWord(image, r + PlanetRecord::pollution, v.pollution);
    // One value goes to three places: both copies and the main word must agree after a write.
    testing::PutWord(image, r + PlanetRecord::maxPopulationCopy1, v.maxPopulation);
    testing::PutWord(image, r + PlanetRecord::maxPopulationCopy2, v.maxPopulation);
    testing::PutWord(image, r + PlanetRecord::maxPopulation, v.maxPopulation);
    testing::PutWord(image, r + PlanetRecord::planetType, v.planetType);
    testing::PutWord(image, r + PlanetRecord::environment, v.environment);
    testing::PutWord(image, r + PlanetRecord::special, v.special);
    testing::PutWord(image, r + PlanetRecord::colonists, v.colonists);
    // Taken from the caller and not worked out from v.colonists, so the test does not repeat the
    // rule it is checking.
    testing::PutWord(image, r + PlanetRecord::colonistsMinusOne, minusOne);
    testing::PutWord(image, r + PlanetRecord::factories, v.factories);
    testing::PutWord(image, r + PlanetRecord::bases, v.bases);
    return image;
}

// A fresh full-size save in a directory of its own, open, with the colony at
// `r` read as showing it reads it.
struct ShownInFreshSave {
    // The members below are initialised before this body runs, so the directory and the image are
    // ready for OpenImage. If the file does not open, `shown` stays empty, so a test that asserts
    // `shown` has covered `game` as well.
    explicit ShownInFreshSave(std::int64_t r) {
        game = testing::OpenImage(dir, image);
        if (game) shown = game->ReadColony(r);
    }
    // Declared before `game` and so destroyed after it: the open save is let go before its
    // directory object goes.
    TempDir dir;
    // Kept as the bytes the file started with, the base for what a test expects afterwards.
    std::string image = testing::FullSizeImage();
    std::unique_ptr<SavedGame> game;
    std::optional<ShownColony> shown;
};

// Every file of a directory, by name.
std::map<std::string, std::string> Contents(const fs::path& dir) {
    // Keyed by name, so comparing two of these maps also shows a file that appeared, vanished or
    // was renamed, not just changed bytes.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = testing::ReadFile(entry.path());
    return files;
}

TEST(WriteColonyValues, ChangesExactlyTheWrittenWordsOfOneRecord) {
    // The rows cover ordinary values, zero, negative values and both ends of the 16-bit range, so
    // nothing may be clamped or refused on the way to the file.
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
            // Four value rows, two layouts and three records make 24 runs, each on a fresh file.
            // Record 0 starts at byte 0 of the file.
            for (int k : {0, 57, 107}) {
                SCOPED_TRACE(std::string(c.what) + ", " + layoutName + ", record " +
                             std::to_string(k));
                TempDir dir;
                auto game = testing::OpenImage(dir, image);
                ASSERT_NE(game, nullptr);
                // Without this check both rows could be opened as the same layout and the test
                // would still pass, having covered only one.
                ASSERT_EQ(game->Layout(), layout);
                const std::int64_t r = kPlanetRecordSize * k;

                const WriteResult result = testing::ShowAndWrite(*game, r, c.values);
                EXPECT_EQ(result.outcome, WriteOutcome::kWritten) << Message(result.error);
                // Nothing is cached: the file itself holds the new values.
                EXPECT_EQ(testing::ReadFile(dir / "SAVE1.GAM"),
                          ExpectedAfterWrite(image, r, c.values, c.colonistsMinusOne));
                // The same open game must also give the new values back, without the file being
                // opened again.
                EXPECT_EQ(game->ReadColonyValues(r), c.values);
            }
        }
    }
}

TEST(WriteColonyValues, WhatWasWrittenCountsAsShownSoTheColonyCanBeWrittenAgain) {
    const std::int64_t r = kPlanetRecordSize * 8;
    ShownInFreshSave save(r);
    ASSERT_TRUE(save.shown);
    const ColonyValues first{300, 12, 13, 3, 6, 150, 80, 4};
    // Differs from `first` in every field, so a word left over from the first write would show in
    // the final file.
    const ColonyValues second{301, 13, 12, 2, 5, 151, 81, 5};
    ASSERT_EQ(save.game->WriteColonyValues(*save.shown, first).outcome, WriteOutcome::kWritten);
    EXPECT_EQ(save.shown->Values(), first);
    // Uses the same `shown` with no new reading. The first write must have brought it up to date;
    // otherwise the file's words would differ from those shown and this write would be refused as
    // changed since shown.
    ASSERT_EQ(save.game->WriteColonyValues(*save.shown, second).outcome, WriteOutcome::kWritten);
    // 150 is the second write's 151 colonists less one.
    EXPECT_EQ(testing::ReadFile(save.dir / "SAVE1.GAM"),
              ExpectedAfterWrite(save.image, r, second, 150));
}

TEST(WriteColonyValues, StoresLittleEndianBytes) {
    TempDir dir;
    auto game = testing::OpenImage(dir, testing::FullSizeImage());
    ASSERT_NE(game, nullptr);
    ColonyValues values;
    values.maxPopulation = 300;
    values.colonists = 0;
    ASSERT_EQ(testing::ShowAndWrite(*game, kPlanetRecordSize, values).outcome,
              WriteOutcome::kWritten);
    const std::string file = testing::ReadFile(dir / "SAVE1.GAM");
    const std::int64_t r = kPlanetRecordSize;
    for (std::int64_t field : {PlanetRecord::maxPopulationCopy1, PlanetRecord::maxPopulationCopy2,
                               PlanetRecord::maxPopulation}) {
        // 300 is 0x012C, so the low byte 0x2C comes first and 0x01 follows.
        EXPECT_EQ(file[r + field], 0x2C);
        EXPECT_EQ(file[r + field + 1], 0x01);
    }
    EXPECT_EQ(file[r + PlanetRecord::colonists], 0x00);
    EXPECT_EQ(file[r + PlanetRecord::colonists + 1], 0x00);
    // Zero colonists store -1 here, which is 0xFFFF, so both bytes are FF. The character literal
    // matters: where char is signed the byte reads as -1 and would not equal the integer 0xFF.
    EXPECT_EQ(file[r + PlanetRecord::colonistsMinusOne], '\xFF');
    EXPECT_EQ(file[r + PlanetRecord::colonistsMinusOne + 1], '\xFF');
}

TEST(WriteColonyValues, ARecordTheFileSizeLimitWouldCutShortIsNotBegun) {
    if (!testing::FileSizeLimit::kPossible) GTEST_SKIP() << "no file-size limit here";
    // The record goes out as one span from +26; a file that may not grow past
    // a point fails a write there, whatever its size, so a span that would
    // pass the limit is not written at all (a full disk part-way through the
    // span is in robustness/write_faults_test.cpp).
    const std::int64_t r = kPlanetRecordSize * 30;
    const ColonyValues values{1, 2, 3, 1, 2, 5, 6, 7};
    struct Case {
        const char* what;
        // Counted in bytes from the start of the file, hence the `r +` in the rows.
        std::int64_t limit;
        WriteOutcome outcome;
        std::int64_t newBytes;  // from +26
    };
    // The last two rows mark the boundary: one byte short of the span's end and nothing may be
    // written, exactly at the end and the whole span fits. No row expects part of a span.
    const Case cases[] = {
        {"the limit before the record's span", r + 20, WriteOutcome::kNothingWritten, 0},
        {"the limit at the span's start", r + kWrittenSpanStart, WriteOutcome::kNothingWritten, 0},
        {"the limit inside the span", r + 40, WriteOutcome::kNothingWritten, 0},
        {"the limit one byte before the span's end", r + kWrittenSpanStart + kWrittenSpanSize - 1,
         WriteOutcome::kNothingWritten, 0},
        {"the limit at the span's end", r + kWrittenSpanStart + kWrittenSpanSize,
         WriteOutcome::kWritten, kWrittenSpanSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShownInFreshSave save(r);
        ASSERT_TRUE(save.shown);
        const std::string& image = save.image;
        WriteResult result;
        {
            // In a block of its own so that the limit is lifted before the file is read back and
            // the write is tried again.
            testing::FileSizeLimit limit(c.limit);
            result = save.game->WriteColonyValues(*save.shown, values);
        }
        EXPECT_EQ(result.outcome, c.outcome);
        // The file's name is expected in every row, also when the write succeeds; only the reason
        // is empty then.
        EXPECT_EQ(result.error.file, "SAVE1.GAM");
        EXPECT_EQ(result.error.reason,
                  c.outcome == WriteOutcome::kWritten ? "" : std::strerror(EFBIG));
        // 4 is the 5 colonists of `values` less one.
        const std::string complete = ExpectedAfterWrite(image, r, values, 4);
        std::string expected = image;
        // Lays the first newBytes of the finished span over the untouched image: 0 leaves the
        // image as it was, the full span size gives the complete record.
        std::copy_n(complete.begin() + r + kWrittenSpanStart, c.newBytes,
                    expected.begin() + r + kWrittenSpanStart);
        EXPECT_EQ(testing::ReadFile(save.dir / "SAVE1.GAM"), expected);

        // Pressing Write Changes again once the fault is gone completes the record.
        result = save.game->WriteColonyValues(*save.shown, values);
        // Works with the `shown` of the refused attempt, as nothing in the file has changed since.
        // In the last row the record is already complete, and writing the same values over it must
        // succeed too.
        EXPECT_EQ(result.outcome, WriteOutcome::kWritten) << Message(result.error);
        EXPECT_EQ(testing::ReadFile(save.dir / "SAVE1.GAM"), complete);
    }
}

TEST(WriteColonyValues, WritesOnlyOverTheWrittenWordsAsTheyWereShown) {
    const std::int64_t r = kPlanetRecordSize * 12;
    const ColonyValues values{300, 12, 13, 3, 6, 150, 80, 4};
    struct Case {
        std::string what;
        std::int64_t at;  // the byte another program changes, in the record
        // True where the changed byte belongs to a word the editor writes, so that the write must
        // be refused.
        bool blocks;
    };
    std::vector<Case> cases;
    // Each written word gives two cases, one per byte, so a comparison that looked at only half of
    // a word would fail here.
    for (std::int64_t word : kWrittenWords) {
        cases.push_back({"low byte of the word at +" + std::to_string(word), word, true});
        cases.push_back({"high byte of the word at +" + std::to_string(word), word + 1, true});
    }
    // Bytes of the span beside the written words, and bytes outside it.
    for (std::int64_t at : {34, 36, 42, 50, 54, 56, 64, 88, 93}) {
        cases.push_back({"the byte at +" + std::to_string(at) + " in the span", at, false});
    }
    // 25 is the last byte before the span, which starts at +26; 96 lies past its end.
    for (std::int64_t at : {0, 25, 96, 183}) {
        cases.push_back({"the byte at +" + std::to_string(at) + " outside the span", at, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownInFreshSave save(r);
        ASSERT_TRUE(save.shown);
        // A copy taken before the write, to show below that a refusal leaves `shown` alone.
        const ShownColony before = *save.shown;
        // A reference, so the change below goes into save.image itself, which then matches the
        // disturbed file and serves as the base for both expectations.
        std::string& image = save.image;
        const fs::path file = save.dir / "SAVE1.GAM";

        // The game saves over the file in place after the colony was shown.
        image[r + c.at] = static_cast<char>(image[r + c.at] ^ 0x5A);
        // XOR with a nonzero value changes the byte whatever it held, for example 0x00 to 0x5A.
        // Only that byte goes to disk, and in place, so the file is still the one that was opened.
        support::OverwriteInPlace(file, r + c.at, image.substr(r + c.at, 1));

        const WriteResult result = save.game->WriteColonyValues(*save.shown, values);
        if (c.blocks) {
            EXPECT_EQ(result.outcome, WriteOutcome::kChangedSinceShown);
            EXPECT_EQ(result.error.file, "SAVE1.GAM");
            // If a refusal took over the new words as shown, simply trying again would overwrite
            // the other program's change.
            EXPECT_EQ(save.shown->span, before.span);
            EXPECT_EQ(testing::ReadFile(file), image);
        } else {
            // Their byte stays: the span written is the one just read.
            EXPECT_EQ(result.outcome, WriteOutcome::kWritten) << Message(result.error);
            // `image` already holds the foreign byte. Writing back the span as it was first shown
            // would undo that byte and fail here.
            EXPECT_EQ(testing::ReadFile(file), ExpectedAfterWrite(image, r, values, 149));
        }
    }
}

TEST(WriteColonyValues, WritesOnlyIntoTheFileThatWasOpened) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows lets no other file take the name of one held open";
#endif
    // The lambdas below use `r` without capturing it, which the language allows only while it is a
    // constant with a constant initialiser.
    const std::int64_t r = kPlanetRecordSize * 3;
    const ColonyValues values{300, 12, 13, 3, 6, 150, 80, 4};
    // Tries a hard link in a directory of its own and runs at once. Null means links work here;
    // otherwise the text becomes the reason given for skipping a case.
    const char* const noHardLinks = [] {
        TempDir probe;
        testing::WriteFile(probe / "FILE", "");
        return support::MakeHardLink(probe / "FILE", probe / "LINK") ? nullptr : "no hard links";
    }();
#ifdef __EMSCRIPTEN__
    // Its fstat looks the descriptor's name up again: a new file under the
    // name is taken for the open one. (Nothing but the editor changes a
    // page's files.)
    const char* const noStatusOfTheOpenFile = "fstat reads whatever file has the name now";
#else
    const char* const noStatusOfTheOpenFile = nullptr;
#endif
    struct Case {
        const char* what;
        // Runs after the colony was shown and before the write, while the game holds the file
        // open.
        std::function<void(const fs::path& dir, const std::string& image)> change;
        bool written;
        const char* unavailable;  // why this system cannot show it, or null
    };
    const Case cases[] = {
        {"replaced by rename, the old file kept as a backup's hard link",
         [](const fs::path& dir, const std::string& image) {
             fs::create_hard_link(dir / "SAVE1.GAM", dir / "BACKUP.GAM");
             std::string newer = image;
             // Makes the new file differ from the old one, now BACKUP.GAM, so that neither can
             // pass for the other in the comparison of the directory.
             newer[r + PlanetRecord::colonists] = 99;
             testing::WriteFile(dir / "SAVE1.TMP", newer);
             fs::rename(dir / "SAVE1.TMP", dir / "SAVE1.GAM");
         },
         false, noHardLinks},
        {"renamed away",
         [](const fs::path& dir, const std::string&) {
             fs::rename(dir / "SAVE1.GAM", dir / "SAVE1.OLD");
         },
         false, noStatusOfTheOpenFile},
        {"removed, and a copy saved under its name",
         [](const fs::path& dir, const std::string& image) {
             fs::remove(dir / "SAVE1.GAM");
             testing::WriteFile(dir / "SAVE1.GAM", image);
         },
         false, noStatusOfTheOpenFile},
        {"given a second name, the first still its own",
         [](const fs::path& dir, const std::string&) {
             // The name still leads to the opened file, so a second link alone must not block the
             // write.
             fs::create_hard_link(dir / "SAVE1.GAM", dir / "BACKUP.GAM");
         },
         true, noHardLinks},
    };
    // Cases this system cannot show are collected here while the others still run; the test is
    // marked as skipped only at the end, with the reasons.
    std::string skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.unavailable != nullptr) {
            skipped +=
                std::string(skipped.empty() ? "" : "; ") + c.what + " (" + c.unavailable + ")";
            continue;
        }
        ShownInFreshSave save(r);
        ASSERT_TRUE(save.shown);
        const std::string& image = save.image;
        c.change(save.dir.Path(), image);
        // Taken after the change and before the write, so a refused write must leave exactly these
        // names and bytes. After "renamed away", for instance, no new SAVE1.GAM may appear.
        std::map<std::string, std::string> expected = Contents(save.dir.Path());

        const WriteResult result = save.game->WriteColonyValues(*save.shown, values);
        if (c.written) {
            EXPECT_EQ(result.outcome, WriteOutcome::kWritten) << Message(result.error);
            // Both names lead to the same file, so the new bytes must be seen under each of them.
            for (auto& [name, bytes] : expected) bytes = ExpectedAfterWrite(image, r, values, 149);
        } else {
            EXPECT_EQ(result.outcome, WriteOutcome::kNothingWritten);
            EXPECT_EQ(Message(result.error), std::string("SAVE1.GAM: ") + kGoneReason);
        }
        EXPECT_EQ(Contents(save.dir.Path()), expected);
    }
    if (!skipped.empty()) GTEST_SKIP() << "not shown here: " << skipped;
}

TEST(WriteColonyValues, AFileWithoutWriteBitsIsReadOnlyForEveryoneTheSuperuserToo) {
    // Mode 0444 stops no superuser; the editor stops itself.
    const std::int64_t r = kPlanetRecordSize * 3;
    // The second round takes the write bits away after opening, so a check made only while opening
    // would not be enough.
    for (const bool beforeOpening : {true, false}) {
        SCOPED_TRACE(beforeOpening ? "made read-only before opening" : "made read-only after");
        TempDir dir;
        const std::string image = testing::FullSizeImage();
        const fs::path save = dir / "SAVE1.GAM";
        testing::WriteFile(save, image);
        if (beforeOpening) {
            fs::permissions(save,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        OpenResult opened = OpenSlot(1, dir.Path());
        ASSERT_NE(opened.game, nullptr) << Message(opened.error);
        // Tells how the file was at opening. In the second round it is false, and yet the write
        // below must be refused with the same message.
        EXPECT_EQ(opened.game->ReadOnly(), beforeOpening);
        if (!beforeOpening) {
            fs::permissions(save,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }

        const WriteResult result = testing::ShowAndWrite(*opened.game, r, {1, 2, 3, 1, 2, 5, 6, 7});
        EXPECT_EQ(result.outcome, WriteOutcome::kNothingWritten);
        EXPECT_EQ(Message(result.error), "SAVE1.GAM: the file is read-only");
        EXPECT_EQ(testing::ReadFile(save), image);
    }
}

// What kept the file from being opened for writing may let go while it is
// open: each write asks again, and a refusal then says its own kind.
TEST(WriteColonyValues, AFileOpenedReadOnlyIsOpenedForWritingAgainAtEachWrite) {
    const std::int64_t r = kPlanetRecordSize * 3;
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    TempDir dir;
    const fs::path save = dir / "SAVE1.GAM";
    testing::WriteFile(save, testing::FullSizeImage());
    fs::permissions(save, readOnly);
    OpenResult opened = OpenSlot(1, dir.Path());
    ASSERT_NE(opened.game, nullptr) << Message(opened.error);
    // Without this the test would not start from a file opened for reading only, and the later
    // success would prove nothing.
    ASSERT_TRUE(opened.game->ReadOnly());

    WriteResult refused = testing::ShowAndWrite(*opened.game, r, {1, 2, 3, 1, 2, 5, 6, 7});
    EXPECT_EQ(refused.outcome, WriteOutcome::kNothingWritten);
    // The refusal carries its own kind, so a caller need not compare texts to tell a read-only
    // file from other failures.
    EXPECT_EQ(refused.error.kind, platform::ErrorKind::kReadOnly);

    fs::permissions(save, readOnly | fs::perms::owner_write);
    // The same SavedGame as before: the caller does not open the slot again, the write itself has
    // to get access.
    const WriteResult written = testing::ShowAndWrite(*opened.game, r, {1, 2, 3, 1, 2, 5, 6, 7});
    EXPECT_EQ(written.outcome, WriteOutcome::kWritten) << Message(written.error);
    // The write access gained is kept in the game's state, and the reading below goes through that
    // same object.
    EXPECT_FALSE(opened.game->ReadOnly());
    EXPECT_EQ(opened.game->ReadColonyValues(r).colonists, 5);
}

}  // namespace
}  // namespace vexlan
