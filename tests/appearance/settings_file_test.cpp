#include "appearance/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "support/unwritable_file.h"

namespace vexlan {
namespace {

using support::ReadFile;
using support::TempDir;
using support::WriteFile;

// A scheme with every kind of value: colours, both switch states, a fill character.
constexpr tk::AttributeValues kScheme = {15, 1, 14, -1, 0, 3, 9, 177, 8,
                                         7,  0, 0,  7,  7, 0, 0, 4,   15};

std::string NineteenLines(const std::string& lineEnd) {
    std::string text;
    for (int i = 0; i < kSettingsValueCount; ++i)
        text += " " + std::to_string(i % 8) + " " + lineEnd;
    return text;
}

std::vector<std::filesystem::path> Entries(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        entries.push_back(entry.path());
    return entries;
}

TEST(SettingsFormat, EachValueHasSignPositionDigitsAndOneBlank) {
    struct Case {
        int value;
        const char* line;
    };
    for (const Case& c : {Case{15, " 15 "}, Case{-1, "-1 "}, Case{176, " 176 "}, Case{0, " 0 "},
                          Case{-32768, "-32768 "}, Case{32767, " 32767 "}})
        EXPECT_EQ(FormatSettingsValue(c.value), c.line) << c.value;
}

TEST(SettingsFormat, FileIsNineteenCrLfLinesInAttributeOrderThenWallpaper) {
    EXPECT_EQ(FormatSettingsText(kScheme, 6),
              " 15 \r\n 1 \r\n 14 \r\n-1 \r\n 0 \r\n 3 \r\n 9 \r\n 177 \r\n 8 \r\n"
              " 7 \r\n 0 \r\n 0 \r\n 7 \r\n 7 \r\n 0 \r\n 0 \r\n 4 \r\n 15 \r\n 6 \r\n");
}

TEST(SettingsParse, ReadsBackWhatTheWriterWrites) {
    std::vector<int> values = ParseSettingsText(FormatSettingsText(kScheme, 7));
    std::vector<int> expected(kScheme.begin(), kScheme.end());
    expected.push_back(7);
    EXPECT_EQ(values, expected);
}

TEST(SettingsParse, ToleratesLfLineEndsBlanksAndTextAfterTheLastLine) {
    std::vector<int> expected;
    for (int i = 0; i < kSettingsValueCount; ++i) expected.push_back(i % 8);
    EXPECT_EQ(ParseSettingsText(NineteenLines("\n")), expected);
    EXPECT_EQ(ParseSettingsText(NineteenLines("\r\n") + "notes\r\nmore notes"), expected);
    std::string padded;
    for (int i = 0; i < kSettingsValueCount; ++i)
        padded += "\t  " + std::to_string(i % 8) + "   \n";
    EXPECT_EQ(ParseSettingsText(padded), expected);
    // The last line may lack its line end.
    std::string unended = NineteenLines("\n");
    unended.pop_back();
    EXPECT_EQ(ParseSettingsText(unended), expected);
}

TEST(SettingsParse, StopsAtTheFirstLineThatIsNoSixteenBitInteger) {
    for (const char* bad : {"", "abc", "12abc", "1 2", "32768", "-32769", "0x10", "- 1", "1.5",
                            "99999999999999999999"}) {
        std::string text = " 1 \r\n 2 \r\n" + std::string(bad) + "\r\n 4 \r\n";
        EXPECT_EQ(ParseSettingsText(text), (std::vector<int>{1, 2})) << '"' << bad << '"';
    }
    EXPECT_EQ(ParseSettingsText(" 1 \r\n-32768 \r\n 32767 "), (std::vector<int>{1, -32768, 32767}));
}

TEST(SettingsFile, MissingUnreadableOrOddFilesGiveNoValues) {
    TempDir dir;
    EXPECT_TRUE(ReadSettingsValues(dir / kSettingsFileName).empty());
    std::filesystem::create_directory(dir / "AS_DIR");
    EXPECT_TRUE(ReadSettingsValues(dir / "AS_DIR").empty());
    // A FIFO must not block the start-up waiting for a writer.
    ASSERT_EQ(::mkfifo((dir / "AS_FIFO").c_str(), 0600), 0);
    EXPECT_TRUE(ReadSettingsValues(dir / "AS_FIFO").empty());
}

TEST(SettingsFile, HugeFilesAreReadOnlyAsFarAsTheLimit) {
    TempDir dir;
    // Nineteen good lines followed by a lot of text: the values are all there.
    WriteFile(dir / "TRAILING", FormatSettingsText(kScheme, 2) + std::string(1 << 20, 'x'));
    EXPECT_EQ(ReadSettingsValues(dir / "TRAILING").size(), std::size_t{kSettingsValueCount});
    // A line of a million digits is simply not a number.
    WriteFile(dir / "LONG_LINE", " 1 \r\n 2 \r\n" + std::string(1'000'000, '7') + "\r\n 4 \r\n");
    EXPECT_EQ(ReadSettingsValues(dir / "LONG_LINE"), (std::vector<int>{1, 2}));
}

TEST(SettingsFile, ReplaceWritesExactBytesAndLeavesNothingElse) {
    TempDir dir;
    std::filesystem::path file = dir / kSettingsFileName;
    ASSERT_TRUE(ReplaceSettingsFile(file, "first\r\n"));
    EXPECT_EQ(ReadFile(file), "first\r\n");
    ASSERT_TRUE(ReplaceSettingsFile(file, FormatSettingsText(kScheme, 3)));
    EXPECT_EQ(ReadFile(file), FormatSettingsText(kScheme, 3));
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::filesystem::path>{file});
}

TEST(SettingsFile, ReplaceKeepsALinkAndRewritesWhereItPoints) {
    TempDir dir;
    std::filesystem::path target = dir / "real.ini";
    std::filesystem::path link = dir / kSettingsFileName;
    WriteFile(target, "old");
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(ReplaceSettingsFile(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(target), "new");
}

TEST(SettingsFile, ReplaceFailsWhereTheFileCannotBeCreated) {
    TempDir dir;
    EXPECT_FALSE(ReplaceSettingsFile(dir / "no-such-dir" / kSettingsFileName, "x"));
    std::filesystem::create_directory(dir / kSettingsFileName);
    EXPECT_FALSE(ReplaceSettingsFile(dir / kSettingsFileName, "x"));
}

TEST(SettingsFile, ReplaceRefusesAnUnwritableFileAndKeepsIt) {
    TempDir dir;
    std::filesystem::path file = dir / kSettingsFileName;
    WriteFile(file, "kept");
    support::UnwritableFile unwritable(file);
    if (!unwritable.Active()) GTEST_SKIP() << "cannot make a file unwritable on this file system";
    EXPECT_FALSE(ReplaceSettingsFile(file, "lost"));
    EXPECT_EQ(ReadFile(file), "kept");
}

// A file whose mode has no write bits is read-only for the superuser too.
TEST(SettingsFile, ReplaceRefusesAFileWithoutWriteBits) {
    TempDir dir;
    std::filesystem::path file = dir / kSettingsFileName;
    WriteFile(file, "kept");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_FALSE(ReplaceSettingsFile(file, "lost"));
    EXPECT_EQ(ReadFile(file), "kept");
}

// No new file can be made beside it, but the file itself may be written.
TEST(SettingsFile, ReplaceRewritesInPlaceInADirectoryThatTakesNoNewFiles) {
    TempDir dir;
    std::filesystem::path file = dir / kSettingsFileName;
    WriteFile(file, "old text that is longer");
    // Only the immutable flag (the superuser's) closes a directory but not its files.
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to close the directory";
    support::UnwritableFile closedDir(dir.Path());
    if (!closedDir.Active())
        GTEST_SKIP() << "cannot make a directory immutable on this file system";
    EXPECT_TRUE(ReplaceSettingsFile(file, "new"));
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(SettingsFile, ReplaceFailsWhenTheDiskFillsAndKeepsTheOldFile) {
    TempDir dir;
    std::filesystem::path file = dir / kSettingsFileName;
    WriteFile(file, "kept");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool replaced = ReplaceSettingsFile(file, FormatSettingsText(kScheme, 0));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(ReadFile(file), "kept");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::filesystem::path>{file});
}

}  // namespace
}  // namespace vexlan
