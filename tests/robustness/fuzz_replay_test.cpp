/*
 * Runs each fuzz check as an ordinary test over the inputs kept for it under tests/fuzz/corpus. A
 * test pairs a directory name with a check; Replay collects that directory's files and hands the
 * check the bytes of each. An empty answer means the check held, and other text fails the test
 * with the input's file name in the trace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "support/file_bytes.h"

namespace vexlan {
namespace {

namespace fs = std::filesystem;
using Check = std::string (*)(const std::uint8_t*, std::size_t);

std::vector<fs::path> CorpusFiles(const std::string& target) {
    const fs::path dir = fs::path(VEXLAN_SOURCE_DIR) / "tests/fuzz/corpus" / target;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // A directory is listed in no fixed order; sorted, the inputs run alike on each machine.
    std::sort(files.begin(), files.end());
    return files;
}

void Replay(const std::string& target, Check check) {
    const std::vector<fs::path> files = CorpusFiles(target);
    // Without this an empty directory would pass, having checked nothing.
    ASSERT_FALSE(files.empty()) << "no kept inputs for " << target;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string input = support::ReadFile(file);
        EXPECT_EQ(check(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), "");
    }
}

TEST(FuzzCorpus, SavedGameReadingHoldsForEveryKeptInput) {
    Replay("savegame_reading", fuzz::CheckSaveGameReading);
}

TEST(FuzzCorpus, SettingsReadingHoldsForEveryKeptInput) {
    Replay("settings_reading", fuzz::CheckSettingsReading);
}

TEST(FuzzCorpus, InputDecodingHoldsForEveryKeptInput) {
    Replay("input_decoder", fuzz::CheckInputDecoding);
}

TEST(FuzzCorpus, TerminfoReadingHoldsForEveryKeptInput) {
    Replay("terminfo_reading", fuzz::CheckTerminfoReading);
}

}  // namespace
}  // namespace vexlan
