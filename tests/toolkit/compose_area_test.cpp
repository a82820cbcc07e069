// Each composed frame tells a backend where the user works: the active
// window, and around it its shadow and an open menu, for a terminal too
// small to show the whole screen.
#include <gtest/gtest.h>

#include "toolkit/application.h"
#include "toolkit/attributes.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"

namespace tk {
namespace {

WindowDescription Window(std::string name, int left, int top, int width, int height) {
    WindowDescription description;
    description.name = std::move(name);
    description.caption = "Window";
    description.left = left;
    description.top = top;
    description.width = width;
    description.height = height;
    return description;
}

TEST(ComposeArea, TheActiveWindowWithItsShadowAndOpenMenu) {
    HeadlessBackend backend;
    App app(backend);
    EXPECT_TRUE(app.Compose().activeArea.Empty()) << "no window shown";

    WindowDescription main = Window("frmMain", 20, 5, 40, 12);
    main.menus = {{"mnuFile", "&File", {{"mnuFileSub", 1, "&Open"}, {"mnuFileSub", 2, "&Save"}}}};
    Form& form = app.LoadDescribed(main);
    form.Move(20, 5);
    form.Show();
    const ScreenBuffer& frame = app.Compose();
    EXPECT_EQ(frame.activeArea, (Rect{20, 5, 40, 12}));
    EXPECT_EQ(frame.wantedArea, (Rect{20, 5, 42, 13})) << "two columns and a row of shadow";

    app.Dispatch(InputEvent::Key('F', 0, kAlt));
    ASSERT_TRUE(app.HasOverlay());
    Rect withMenu = app.Compose().wantedArea;
    EXPECT_EQ(withMenu.Union(Rect{20, 5, 42, 13}), withMenu) << "the window stays wanted";
    EXPECT_GT(withMenu.row + withMenu.height, 5 + 2) << "the menu reaches below the bar";

    // A menu longer than a low window reaches past it and its shadow.
    form.Move(20, 5);
    app.Dispatch(InputEvent::Key(kKeyEscape));
    WindowDescription low = Window("frmLow", 10, 15, 30, 3);
    low.menus = main.menus;
    Form& lowForm = app.LoadDescribed(low);
    lowForm.Move(10, 15);
    lowForm.Show();
    app.Dispatch(InputEvent::Key('F', 0, kAlt));
    ASSERT_TRUE(app.HasOverlay());
    Rect reach = app.Compose().wantedArea;
    EXPECT_EQ(app.Compose().activeArea, (Rect{10, 15, 30, 3}));
    EXPECT_GT(reach.row + reach.height, 15 + 3 + 1) << "past the window and its shadow";
    app.Dispatch(InputEvent::Key(kKeyEscape));

    app.SetAttr(kAttrShadow, 0);
    EXPECT_EQ(app.Compose().wantedArea, app.Compose().activeArea) << "no shadow, no more";
    app.HideAll();
    EXPECT_TRUE(app.Compose().activeArea.Empty()) << "only the bare screen shows";
}

}  // namespace
}  // namespace tk
