// Settings files that are no settings file, through the real start-up and
// Control Panel: the scheme falls back silently and nothing on disk changes.

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "appearance/settings_file.h"
#include "robustness/robust_fixture.h"

namespace vexlan::robust {
namespace {

// 5,368,709,120 bytes, again past 32 bits, so the shift is done in off_t.
constexpr off_t kFiveGigabytes = off_t{5} << 30;

std::string GoodLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += " 7 \r\n";
    return text;
}

struct HostileSettings {
    const char* what;
    std::function<void(const fs::path&)> make;
};

std::vector<HostileSettings> HostileSettingsFiles() {
    // The lambdas below capture this by value, since they are called after the function has
    // returned. Both files built from it have 19 lines, 1 + 18 and 4 + 1 + 14, so they differ only
    // in where the long number stands.
    const std::string million(1'000'000, '7');
    return {
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"binary garbage",
         [](const fs::path& p) {
             // The fixed seed gives the same garbage in each run, so a failure can be repeated.
             std::mt19937 random(8);
             std::string bytes(3000, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             WriteFile(p, bytes);
         }},
        {"huge and sparse",
         [](const fs::path& p) {
             // Three good lines, then a hole that reads as zeros: a reader looking for the next
             // line end would go through five gigabytes.
             WriteFile(p, GoodLines(3));
             ASSERT_EQ(::truncate(p.c_str(), kFiveGigabytes), 0);
         }},
        {"a million digits on line 1",
         [million](const fs::path& p) { WriteFile(p, million + "\r\n" + GoodLines(18)); }},
        {"a million digits on line 5",
         [million](const fs::path& p) {
             WriteFile(p, GoodLines(4) + million + "\r\n" + GoodLines(14));
         }},
    };
}

TEST(HostileSettings, TheSchemeFallsBackSilentlyAndTheFileStaysAsItWas) {
    for (const HostileSettings& file : HostileSettingsFiles()) {
        SCOPED_TRACE(file.what);
        TempDir dir;
        file.make(dir / kSettingsFileName);
        const auto before = Snapshot(dir.Path());

        Program program(dir.Path());
        // Nothing about the settings; the directory holds no saved game.
        ASSERT_EQ(program.StartMessages().size(), 1u);
        // This one message is about the missing saves; a second one would mean the settings file
        // had been complained about.
        EXPECT_EQ(program.StartMessages()[0].text.rfind("No saved game (SAVE1.GAM", 0), 0u);
        EXPECT_EQ(program.App().Attributes().Values(), tk::kInitialAttributes);
        tk::Form* panel = program.App().Find("frmColors");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ((*panel)("cboWallpaper").ListIndex(), 0);

        // Opening the Control Panel reads nothing new; leaving it writes nothing.
        const auto messages = program.Messages([&] {
            program.QueueChoice("mnuAboutSub1", 0);
            program.Backend().Key(tk::kKeyEscape);
        });
        EXPECT_TRUE(messages.empty());
        // Escape must really have closed the panel, or the unchanged directory would prove nothing
        // about leaving it.
        EXPECT_FALSE(program.App().IsLoaded("frmColors"));
        EXPECT_EQ(program.App().Attributes().Values(), tk::kInitialAttributes);
        EXPECT_EQ(Snapshot(dir.Path()), before);
    }
}

}  // namespace
}  // namespace vexlan::robust
