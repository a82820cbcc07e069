// Fuzz body for reading VXLN2.INI: the input is the whole file, and the real
// Control Panel loads it (hidden, as at start-up) on a headless screen. The
// outcome is checked against a plain reading of the same lines: either the
// file is good and every value is in force, or the scheme in force before
// stays with the "Default" wallpaper. Nothing may escape, nothing may be written.

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "appearance/control_panel.h"
#include "appearance/settings_file.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/scratch.h"
#include "toolkit/application.h"
#include "toolkit/headless/headless.h"

namespace vexlan::fuzz {
namespace {

constexpr int kValues = tk::kAttributeCount + 1;
constexpr int kWallpapers = 8;
// Far from the initial scheme in every colour, so a fall-back shows.
constexpr tk::AttributeValues kSchemeBefore = {3, 5,  14, 0,  9,  1, 12, 178, 6,
                                               2, 11, 4,  13, 10, 8, 0,  15,  1};

struct Panel {
    tk::HeadlessBackend backend;
    ControlPanelState state;
    tk::App app{backend};
    Panel() {
        state.settingsDir = ScratchDir();
        app.Register("frmColors", [this] { return DescribeControlPanel(state); });
    }
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A line as the writer makes it, give or take blanks: "-"? digits, 16 bits.
std::optional<int> LineValue(std::string_view line) {
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    bool negative = !line.empty() && line.front() == '-';
    if (negative) line.remove_prefix(1);
    if (line.empty()) return std::nullopt;
    long value = 0;
    for (char c : line) {
        if (c < '0' || c > '9') return std::nullopt;
        value = std::min(value * 10 + (c - '0'), 1'000'000L);
    }
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return std::nullopt;
    return static_cast<int>(value);
}

bool Accepted(int index, int value) {
    if (index == tk::kAttrShadow || index == tk::kAttrThreeD) return true;
    if (index == tk::kAttrDesktopChar) return value >= 0 && value <= 255;
    // -1 is the wallpaper list's "nothing selected".
    if (index == tk::kAttributeCount) return value >= -1 && value < kWallpapers;
    return value >= 0 && value <= 15;
}

struct Expectation {
    std::vector<int> values;    // all 19 when the file is good
    std::size_t usedBytes = 0;  // up to the end of line 19
};

Expectation ReadPlainly(std::string_view text) {
    Expectation result;
    std::size_t at = 0;
    while (static_cast<int>(result.values.size()) < kValues && at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::optional<int> value = LineValue(text.substr(at, end - at));
        const int index = static_cast<int>(result.values.size());
        if (!value || !Accepted(index, *value)) break;
        result.values.push_back(*value);
        at = end + 1;
        result.usedBytes = std::min(at, text.size());
    }
    if (static_cast<int>(result.values.size()) < kValues) result.values.clear();
    return result;
}

std::string CheckScheme(const tk::App& app, const tk::AttributeValues& expected) {
    for (int i = 0; i < tk::kAttributeCount; ++i) {
        // The wallpaper decides the fill character (a picture leaves 0).
        if (i == tk::kAttrDesktopChar) continue;
        const int want = tk::ScreenAttributes::IsFlag(i) && expected[i] != 0 ? -1 : expected[i];
        if (app.GetAttr(i) != want) {
            return "attribute " + std::to_string(i) + " is " + std::to_string(app.GetAttr(i)) +
                   ", expected " + std::to_string(want);
        }
    }
    return {};
}

std::string LoadAndCheck(Panel& panel, const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Expectation plain = ReadPlainly(text);
    tk::App& app = panel.app;
    for (int i = 0; i < tk::kAttributeCount; ++i) app.SetAttr(i, kSchemeBefore[i]);

    tk::Form& form = app.Load("frmColors");
    const int wallpaper = form("cboWallpaper").ListIndex();
    if (panel.state.FoundAttr != kSchemeBefore) return "FoundAttr is not the scheme before";
    if (!plain.values.empty() && plain.usedBytes <= kSettingsReadLimit) {
        tk::AttributeValues stored{};
        for (int i = 0; i < tk::kAttributeCount; ++i)
            stored[i] = static_cast<std::int16_t>(plain.values[i]);
        if (wallpaper != plain.values.back()) return "a good file's wallpaper was not selected";
        if (std::string failure = CheckScheme(app, stored); !failure.empty())
            return "a good file was not applied: " + failure;
    } else if (plain.values.empty()) {
        if (wallpaper != 0) return "a bad file did not fall back to the Default wallpaper";
        if (std::string failure = CheckScheme(app, kSchemeBefore); !failure.empty())
            return "a bad file did not fall back: " + failure;
    }
    // Closing right after loading asks nothing.
    form.Unload();
    if (app.IsLoaded("frmColors")) return "the panel did not close after loading";
    return {};
}

}  // namespace

std::string CheckSettingsReading(const std::uint8_t* data, std::size_t size) {
    ClearScratchDir();
    const auto path = ScratchDir() / kSettingsFileName;
    if (!WriteWholeFile(path, data, size)) return {};  // not the code's fault
    const FileStamp before = StampOf(path);
    const int descriptors = OpenDescriptorCount();

    std::string failure;
    try {
        // A fresh toolkit each time: windows unloaded outside the event loop
        // are kept until the toolkit goes.
        auto panel = std::make_unique<Panel>();
        failure = LoadAndCheck(*panel, data, size);
    } catch (const std::exception& error) {
        return std::string("an exception escaped: ") + error.what();
    }
    if (!failure.empty()) return failure;
    if (OpenDescriptorCount() != descriptors) return "the settings file was left open";
    if (ScratchNames() != std::vector<std::string>{kSettingsFileName}) return "a file appeared";
    if (!(StampOf(path) == before)) return "the settings file changed";
    const auto after = ReadFilePrefix(path, size);
    if (!after || std::string_view(reinterpret_cast<const char*>(after->data()), after->size()) !=
                      std::string_view(reinterpret_cast<const char*>(data), size)) {
        return "the settings file's bytes changed";
    }
    return {};
}

}  // namespace vexlan::fuzz
