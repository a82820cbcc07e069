/*
 * Plays random actions inside the Control Panel and predicts what they leave behind. Opening marks
 * the panel as requested, Check compares its first showing with the prediction and keeps a copy
 * for Cancel and No, and Act queues one action. An action that ends the session only records the
 * expected outcome in leaves_ and writes_; CheckClosed takes it over into inForce_ and the shared
 * file map once the panel has gone.
 */
#include "robustness/model_panel.h"

#include <algorithm>
#include <sstream>

#include "appearance/settings_file.h"
#include "toolkit/input.h"

namespace vexlan::model {
namespace {

int R(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

void ClickOn(tk::HeadlessBackend& input, const tk::Control& c, int col = 0, int row = 0) {
    input.Click(c.ScreenCol() + col, c.ScreenRow() + row);
}

std::string Describe(const tk::AttributeValues& values) {
    std::ostringstream out;
    for (int value : values) out << value << ' ';
    return out.str();
}

}  // namespace

PanelModel::PanelModel(std::map<std::string, std::string>& files) : files_(files) {
    // The initial attributes go in first because AsLoaded starts from inForce_ and keeps its
    // attributes when there is no settings file.
    inForce_ = {tk::kInitialAttributes, 0};
    inForce_ = AsLoaded();
}

// What loading the panel puts in force: the file's values, then its wallpaper
// chosen, which sets the fill character again (a picture leaves 0). Without a
// file the scheme in force stays, with the Default wallpaper.
PanelModel::Scheme PanelModel::AsLoaded() const {
    static constexpr int kFill[] = {176, 177, 178, 2, 254};
    Scheme loaded = inForce_;
    loaded.wallpaper = 0;
    if (auto found = files_.find(kSettingsFileName); found != files_.end()) {
        std::istringstream lines(found->second);
        for (std::int16_t& value : loaded.attributes) lines >> value;
        lines >> loaded.wallpaper;
    }
    // This comes after the reads so that it replaces the fill character given by the file.
    // Wallpaper 3, for instance, gives 2, and index 5 or above gives 0.
    loaded.attributes[tk::kAttrDesktopChar] =
        static_cast<std::int16_t>(loaded.wallpaper < 5 ? kFill[loaded.wallpaper] : 0);
    return loaded;
}

// The first showing keeps the scheme the constructor worked out; a later one works it out again
// from the files as they are by then.
void PanelModel::Opening() {
    // The first showing is of the window loaded hidden at start-up.
    if (shownBefore_) inForce_ = AsLoaded();
    shownBefore_ = true;
    state_ = State::kOpening;
}

PanelModel::Scheme PanelModel::Live(tk::App& app, const tk::Form& panel) const {
    return {app.Attributes().Values(), panel("cboWallpaper").ListIndex()};
}

std::string PanelModel::Check(tk::App& app, const tk::Form& panel) {
    const Scheme live = Live(app, panel);
    if (state_ == State::kOpening) {
        // Every showing but the first loads the panel anew from VXLN2.INI.
        if (live.attributes != inForce_.attributes || live.wallpaper != inForce_.wallpaper) {
            return "the Control Panel opened with " + Describe(live.attributes) + "/" +
                   std::to_string(live.wallpaper) + ", the model has " +
                   Describe(inForce_.attributes) + "/" + std::to_string(inForce_.wallpaper);
        }
        atOpen_ = live;
        changed_ = false;
        state_ = State::kOpen;
    }
    // Act or Answer has queued a way out, so by this next look the panel should no longer be the
    // active window; for kAsking the message box should be in front instead.
    if (state_ == State::kClosing) return "the Control Panel did not close";
    if (state_ == State::kAsking) return "the save question was not asked";
    return {};
}

// Only notes the outcome. inForce_ and the files stay as they are until CheckClosed finds the
// panel gone.
void PanelModel::Close(const Scheme& leaves, bool written) {
    leaves_ = leaves;
    writes_ = written;
    state_ = State::kClosing;
}

std::string PanelModel::Act(std::mt19937& random, tk::HeadlessBackend& input, tk::Form& panel) {
    tk::App& app = panel.Application();
    const bool byKey = R(random, 0, 1) == 0;
    const int pick = R(random, 0, 99);
    if (pick < 30) {
        const int cell = R(random, 0, 15);
        ClickOn(input, panel("picFColor", cell));
        changed_ = true;
        return "foreground " + std::to_string(cell);
    }
    if (pick < 42) {
        if (!panel("fraBC").Visible()) return "no background for this element";
        const int cell = R(random, 0, 15);
        ClickOn(input, panel("picBColor", cell));
        changed_ = true;
        return "background " + std::to_string(cell);
    }
    static constexpr int kKeys[] = {tk::kKeyUp, tk::kKeyDown, tk::kKeyHome, tk::kKeyEnd};
    if (pick < 56) {
        // Choosing an element does not set changed_, so Esc after nothing but this closes without
        // a question.
        input.Key('E', tk::kAlt).Key(kKeys[R(random, 0, 3)]);
        return "another element";
    }
    if (pick < 66) {
        const bool threeD = R(random, 0, 1) == 0;
        if (byKey)
            input.Key(threeD ? 'T' : 'S', tk::kAlt);
        else
            ClickOn(input, panel(threeD ? "chkThreeD" : "chkShadow"));
        changed_ = true;
        return threeD ? "three-dimensional switched" : "shadow switched";
    }
    if (pick < 76) {
        const int key = kKeys[R(random, 0, 3)];
        const tk::Control& wallpaper = panel("cboWallpaper");
        const int at = wallpaper.ListIndex();
        // Up from 0 gives -1 and is clamped to 0, so target equals at and nothing counts as
        // changed; with 6 entries End gives 5.
        int target = key == tk::kKeyUp ? at - 1 : key == tk::kKeyDown ? at + 1 : 0;
        if (key == tk::kKeyEnd) target = wallpaper.ListCount() - 1;
        target = std::clamp(target, 0, wallpaper.ListCount() - 1);
        if (target != at) changed_ = true;
        input.Key('W', tk::kAlt).Key(key);
        return "wallpaper " + std::to_string(target);
    }
    if (pick < 80) {
        if (byKey)
            input.Key('D', tk::kAlt);
        else
            ClickOn(input, panel("cmdDefault"), 2, 1);
        changed_ = true;
        return "Default";
    }
    if (pick < 88) {
        Close(Live(app, panel), true);
        if (byKey)
            input.Key('O', tk::kAlt);
        else
            ClickOn(input, panel("cmdOK"), 2, 1);
        return "OK";
    }
    if (pick < 94) {
        Close(atOpen_, false);
        if (byKey)
            input.Key('C', tk::kAlt);
        else
            ClickOn(input, panel("cmdCancel"), 2, 1);
        return "Cancel";
    }
    input.Key(tk::kKeyEscape);
    if (!changed_) {
        Close(Live(app, panel), false);
        return "Esc, nothing changed";
    }
    leaves_ = Live(app, panel);  // what Yes stores
    state_ = State::kAsking;
    return "Esc with changes";
}

std::string PanelModel::Answer(std::mt19937& random, tk::HeadlessBackend& input) {
    switch (R(random, 0, 2)) {
        case 0:
            input.Type("y");
            // leaves_ was filled by Act when Esc was queued, as the panel itself is not passed in
            // here.
            Close(leaves_, true);
            return "Yes, save";
        case 1:
            input.Type("n");
            Close(atOpen_, false);
            return "No, restore";
        default:
            input.Key(tk::kKeyEscape);
            // Back to kOpen and not kOpening: Check then leaves atOpen_ and changed_ alone, so
            // Cancel still restores the scheme from before the first change.
            state_ = State::kOpen;
            return "Cancel, stay";
    }
}

std::string PanelModel::CheckClosed(tk::App& app) {
    // At start-up the state is kClosed and only the comparison below is made. In kOpening, kOpen
    // or kAsking no way out has been taken, so finding the panel gone is an error.
    if (state_ == State::kClosing) {
        inForce_ = leaves_;
        // OK and Yes create the settings file in the map when there was none; Cancel, No and an
        // Esc without changes leave it untouched.
        if (writes_)
            files_[kSettingsFileName] = FormatSettingsText(leaves_.attributes, leaves_.wallpaper);
    } else if (state_ != State::kClosed) {
        return "the Control Panel went without being closed";
    }
    state_ = State::kClosed;
    if (app.Attributes().Values() != inForce_.attributes) {
        return "the scheme in force is " + Describe(app.Attributes().Values()) +
               ", the model has " + Describe(inForce_.attributes);
    }
    // Loaded hidden at start-up, unloaded after every showing.
    if (const tk::Form* panel = app.Find("frmColors")) {
        if (panel->Visible()) return "the Control Panel is still shown";
        if ((*panel)("cboWallpaper").ListIndex() != inForce_.wallpaper)
            return "the hidden Control Panel holds another wallpaper";
    }
    return {};
}

}  // namespace vexlan::model
