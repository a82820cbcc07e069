// frmMain's description, control by control and item by item, as the window
// is meant to be: the handlers and the users' habits rely on every cell.
#include <string>
#include <vector>

#include "editor/editor_fixture.h"

namespace vexlan::test {
namespace {

using tk::ControlKind;
using WindowTable = EditorTest;

struct ControlRow {
    ControlKind kind;
    const char* name;
    int index;
    const char* caption;
    int top, left, width, height;
};

constexpr ControlKind L = ControlKind::kLabel, Li = ControlKind::kListBox,
                      T = ControlKind::kTextBox, B = ControlKind::kCommandButton;

TEST_F(WindowTable, EveryControlInTabOrderWithItsCellsAndColours) {
    Start();
    const ControlRow rows[] = {
        {L, "Label1", 0, "&Leader", 0, 1, 14, 1},
        {Li, "List1", 0, "", 1, 1, 17, 6},
        {L, "Label1", 1, "&Colonies", 0, 19, 14, 1},
        {Li, "List1", 1, "", 1, 19, 41, 6},
        {L, "Label1", 2, "&Planets' Maximum Population", 7, 1, 29, 1},
        {T, "Text1", 0, "", 7, 30, 7, 1},
        {L, "Label1", 3, "Poll&ution", 7, 40, 12, 1},
        {T, "Text1", 1, "", 7, 53, 7, 1},
        {L, "Label1", 5, "&Type", 8, 1, 9, 1},
        {Li, "List1", 2, "", 9, 1, 17, 6},
        {L, "Label1", 6, "&Enviroment", 8, 20, 10, 1},
        {Li, "List1", 3, "", 9, 20, 17, 6},
        {L, "Label1", 7, "&Special", 8, 38, 9, 1},
        {Li, "List1", 4, "", 9, 38, 22, 6},
        {L, "Label1", 8, "C&olonists", 15, 1, 9, 1},
        {T, "Text1", 3, "", 15, 13, 7, 1},
        {L, "Label1", 9, "Fac&tories", 15, 21, 9, 1},
        {T, "Text1", 4, "", 15, 33, 7, 1},
        {L, "Label1", 10, "&Bases", 15, 41, 9, 1},
        {T, "Text1", 5, "", 15, 53, 7, 1},
        {B, "Command1", tk::kNoIndex, "&Write Changes", 16, 1, 59, 3},
    };
    const auto& controls = main->Controls();
    ASSERT_GE(controls.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const ControlRow& row = rows[i];
        const tk::Control& c = *controls[i];
        SCOPED_TRACE(std::string(row.name) + "(" + std::to_string(row.index) + ")");
        EXPECT_EQ(c.Kind(), row.kind);
        EXPECT_EQ(c.Name(), row.name);
        EXPECT_EQ(c.Index(), row.index);
        EXPECT_EQ(c.Caption(), row.caption);
        EXPECT_EQ(c.Top(), row.top);
        EXPECT_EQ(c.Left(), row.left);
        EXPECT_EQ(c.Width(), row.width);
        EXPECT_EQ(c.Height(), row.height);
        EXPECT_EQ(c.BackColor(), 7);
        if (row.kind != B) {
            EXPECT_EQ(c.ForeColor(), 0);
        }
        EXPECT_TRUE(c.Visible());
        EXPECT_FALSE(c.Description().isDefault || c.Description().isCancel);
        if (row.kind != L) {
            EXPECT_TRUE(c.TabStop());
        }
        if (row.kind == T) {
            EXPECT_TRUE(c.Description().border);
        }
        // Only the button starts disabled: the load handler turns it off.
        EXPECT_EQ(c.Enabled(), row.kind != B);
    }
    EXPECT_EQ(main->Caption(), "Vexlan Editor");
    EXPECT_EQ(main->Width(), 63);
    EXPECT_EQ(main->Height(), 22);
    EXPECT_EQ(main->Description().frameKind, 5);
    EXPECT_EQ(main->BackColor(), 7);
    EXPECT_EQ(main->ForeColor(), 7);
}

TEST_F(WindowTable, TheMenuTreeWithItsItemsInOrder) {
    Start();
    struct Item {
        const char* name;
        int index;
        const char* caption;
    };
    const Item items[] = {
        {"mnuFile", tk::kNoIndex, "&File"},
        {"mnuFileSub1", 1, "Save &1"},
        {"mnuFileSub1", 2, "Save &2"},
        {"mnuFileSub1", 3, "Save &3"},
        {"mnuFileSub1", 4, "Save &4"},
        {"mnuFileSub1", 5, "Save &5"},
        {"mnuFileSub1", 6, "Save &6"},
        {"mnuFileSub1", 7, "&Last"},
        {"mnuFileSub1", 8, "-"},
        {"mnuFileSub1", 9, "Shell to &Dos"},
        {"mnuFileSub1", 10, "-"},
        {"mnuFileSub1", 11, "E&xit"},
        {"mnuAbout", tk::kNoIndex, "&About"},
        {"mnuAboutSub1", 0, "&Colors"},
        {"mnuAboutSub1", 2, "-"},
        {"mnuAboutSub1", 3, "&About"},
    };
    std::vector<const tk::Control*> menus;
    for (const auto& c : main->Controls())
        if (c->Kind() == ControlKind::kMenu || c->Kind() == ControlKind::kMenuItem)
            menus.push_back(c.get());
    ASSERT_EQ(menus.size(), std::size(items));
    for (std::size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(std::string(items[i].name) + "(" + std::to_string(items[i].index) + ")");
        EXPECT_EQ(menus[i]->Name(), items[i].name);
        EXPECT_EQ(menus[i]->Index(), items[i].index);
        EXPECT_EQ(menus[i]->Caption(), items[i].caption);
        EXPECT_FALSE(menus[i]->Checked());
        EXPECT_TRUE(menus[i]->Visible());
    }
}

}  // namespace
}  // namespace vexlan::test
