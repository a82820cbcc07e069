#include "toolkit/attributes.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "toolkit/application.h"
#include "toolkit/cp437.h"
#include "toolkit/error.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"

namespace {

// The scheme every run starts with, index by index, as the colour settings
// file stores it when nothing was changed.
TEST(ScreenAttributes, StartWithTheDocumentedScheme) {
    const int expected[tk::kAttributeCount] = {15, 7, 0, -1, 0, 0, 7,  176, 8,
                                               7,  0, 0, 7,  7, 0, -1, 0,   15};
    tk::ScreenAttributes attrs;
    for (int i = 0; i < tk::kAttributeCount; ++i) EXPECT_EQ(attrs.Get(i), expected[i]) << i;
}

TEST(ScreenAttributes, RefuseValuesOutOfRangeAndKeepTheOldOne) {
    struct Case {
        int index;
        int value;
    };
    const Case refused[] = {{0, 16}, {2, -1}, {7, 256}, {7, -1}, {17, 99}, {-1, 0}, {18, 0}};
    tk::ScreenAttributes attrs;
    for (const Case& c : refused) {
        EXPECT_THROW(attrs.Set(c.index, c.value), tk::RuntimeError) << c.index << "=" << c.value;
    }
    EXPECT_EQ(attrs.Values(), tk::kInitialAttributes);
}

TEST(ScreenAttributes, FlagsTakeAnyNonZeroAsOnAndReadMinusOne) {
    tk::ScreenAttributes attrs;
    attrs.Set(tk::kAttrShadow, 0);
    EXPECT_EQ(attrs.Get(tk::kAttrShadow), 0);
    attrs.Set(tk::kAttrShadow, 5);
    EXPECT_EQ(attrs.Get(tk::kAttrShadow), -1);
    attrs.Set(tk::kAttrThreeD, -32768);
    EXPECT_EQ(attrs.Get(tk::kAttrThreeD), -1);
}

// A window showing every element an attribute colours: at (2, 2), 40 x 12,
// with a menu bar, an access key, a disabled label, a button and a list long
// enough for a scroll bar.
tk::WindowDescription ProbeWindow() {
    using K = tk::ControlKind;
    tk::WindowDescription description;
    description.name = "frmProbe";
    description.caption = "Probe";
    description.left = 2;
    description.top = 2;
    description.width = 40;
    description.height = 12;
    description.menus = {{"mnuFile", "&File", {{"mnuFileSub", 0, "&Open"}}},
                         {"mnuEdit", "&Edit", {{"mnuEditSub", 0, "&Copy"}}}};
    description.controls = {
        tk::ControlRow(K::kLabel, "lblName", tk::kNoIndex, "&Name", 1, 1, 6),
        tk::ControlRow(K::kLabel, "lblOff", tk::kNoIndex, "Off", 2, 1, 6),
        tk::ControlRow(K::kCommandButton, "cmdGo", tk::kNoIndex, "&Go", 4, 1, 8, 3),
        tk::ControlRow(K::kListBox, "lstItems", tk::kNoIndex, "", 1, 20, 12, 5),
    };
    description.controls[1].enabled = false;
    return description;
}

class ProbeScreen {
  public:
    ProbeScreen() : app_(backend_) {
        tk::Form& form = app_.LoadDescribed(ProbeWindow());
        for (int i = 0; i < 9; ++i)
            form("lstItems").AddItem(tk::Cp437Text("item " + std::to_string(i)));
        form.Show();
    }
    tk::App& App() { return app_; }
    // The first cell of `utf8` on the screen, read row by row.
    std::optional<tk::Cell> Find(const std::string& utf8, int offset = 0) {
        const tk::ScreenBuffer& screen = app_.Compose();
        std::string wanted = tk::Cp437FromUtf8(utf8);
        for (int row = 0; row < screen.Rows(); ++row) {
            std::string line;
            for (int col = 0; col < screen.Columns(); ++col)
                line += static_cast<char>(screen.At(col, row).ch);
            std::size_t at = line.find(wanted);
            if (at != std::string::npos) return screen.At(int(at) + offset, row);
        }
        return std::nullopt;
    }

  private:
    tk::HeadlessBackend backend_{25};
    tk::App app_;
};

// What each colour attribute colours, by number: setting it recolours that
// element on the screen.
TEST(ScreenAttributes, EachColourAttributeColoursItsElement) {
    struct Case {
        int index;
        const char* text;  // the element: the first cell of this text, moved by offset
        int offset;
        bool fore;
        bool menuOpen = false;
    };
    const Case cases[] = {
        {0, "Name", 0, true},          // access-key letter
        {1, "╒", 0, false},            // active window border
        {2, "╒", 0, true},             //
        {4, "Go", 1, true},            // command button
        {5, "░", 0, false},            // desktop
        {6, "░", 0, true},             //
        {8, "Off", 0, true},           // disabled items
        {9, "Edit", 1, false},         // menus
        {10, "Edit", 1, true},         //
        {11, "File", 1, false, true},  // selected menu item
        {12, "File", 1, true, true},   //
        {13, "↑", 0, false},           // scroll bars
        {14, "↑", 0, true},            //
        {16, "Probe", 0, false},       // title bar
        {17, "Probe", 0, true},        //
    };
    constexpr int kColour = 13;  // in no element of the start scheme
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "attribute " << c.index);
        ProbeScreen probe;
        if (c.menuOpen) probe.App().Dispatch(tk::InputEvent::Key(tk::kKeyF10, 0, tk::kShiftNone));
        auto colour = [&] {
            std::optional<tk::Cell> cell = probe.Find(c.text, c.offset);
            if (!cell) throw std::logic_error(std::string("not on the screen: ") + c.text);
            return c.fore ? cell->Fore() : cell->Back();
        };
        EXPECT_NE(colour(), kColour);
        probe.App().SetAttr(c.index, kColour);
        EXPECT_EQ(colour(), kColour);
    }
}

// The three attributes that are no colour, by number.
TEST(ScreenAttributes, ShadowFillCharacterAndThreeDimensionalLookByNumber) {
    ProbeScreen probe;
    tk::App& app = probe.App();
    const tk::Cell desktop = app.Compose().At(0, 0);
    // The window spans columns 2-41 and rows 2-13: column 42 lies in its shadow.
    EXPECT_NE(app.Compose().At(42, 3).attr, desktop.attr);
    app.SetAttr(3, 0);
    EXPECT_EQ(app.Compose().At(42, 3), desktop);

    app.SetAttr(7, 'x');
    EXPECT_EQ(app.Compose().At(0, 0).ch, 'x');

    // A raised button's top edge is lit; flat, it takes the button's colour.
    const tk::Control& go = (*app.Find("frmProbe"))("cmdGo");
    EXPECT_EQ(app.Compose().At(go.ScreenCol(), go.ScreenRow()).Fore(), 15);
    app.SetAttr(15, 0);
    EXPECT_EQ(app.Compose().At(go.ScreenCol(), go.ScreenRow()).Fore(), 0);
}

}  // namespace
