/*
 * Opens the About box from the main window's menu on a headless screen and checks its place, texts
 * and colours, then closes it by key and by mouse. The checks are queued on the backend as steps
 * and run while Pump drives the application, because the box exists only between opening and
 * closing. The whole test runs once for each screen height.
 */
#include <gtest/gtest.h>

#include <string>

#include "about/about_box.h"
#include "editor/main_window.h"
#include "support/user_input.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"
#include "vexlan/version.h"

namespace vexlan {
namespace {

// The screen height in rows and the top row expected for the box, which is 17 rows high: (25 - 17)
// / 2 = 4, (43 - 17) / 2 = 13, and (50 - 17) / 2 = 16 rounded down.
struct Placement {
    int rows;
    int top;
};

class AboutBox : public ::testing::TestWithParam<Placement> {
  protected:
    void SetUp() override {
        state.directory = "/nonexistent-vexlan-dir";  // no saved games needed
        app.Register("frmMain", [this] { return DescribeMainWindow(state); });
        app.Register("frmAbout", [] { return DescribeAboutBox(); });
        app.Load("frmMain");
        app.Show("frmMain");
        app.DoEvents();  // the first frame, as the loop would present it
        main = app.Find("frmMain");
    }

    // Chooses "&About" and checks the box while it is up; Ok closes it.
    void ShowAndClose(const char* closeWith) {
        // Set only at the end of the queued step. A failed ASSERT leaves just that lambda, so the
        // check after Pump also catches a step that was cut short or never ran.
        bool seen = false;
        support::QueueMenuChoice(backend, *main, "mnuAboutSub1", 3);
        backend.Then([&] {
            tk::Form* box = app.Find("frmAbout");
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(app.ActiveForm(), box);
            EXPECT_TRUE(box->Visible());
            EXPECT_EQ(box->Caption(), "About");
            EXPECT_EQ(box->Left(), 19);
            EXPECT_EQ(box->Top(), GetParam().top);
            EXPECT_EQ(box->Width(), 41);
            EXPECT_EQ(box->Height(), 17);
            ExpectLine(*box, 8, 1, "Vexlan Editor", tk::kLightBlue);
            ExpectLine(*box, 12, 3, std::string("Version ") + kVersion, tk::kBrightWhite);
            const std::string& copyright = (*box)("Label1", 2).Caption().Bytes();
            EXPECT_FALSE(copyright.empty());
            EXPECT_LE(copyright.size(), 35u);
            ExpectLine(*box, 2, 5, copyright, tk::kYellow);
            box->Move(0, 0);  // the next showing must centre it again
            seen = true;
        });
        if (std::string(closeWith) == "key")
            backend.Key('O', tk::kAlt);
        else
            backend.Then([&] {
                // Looked up inside the step, since the box does not exist yet when the step is
                // queued.
                tk::Control const& ok = (*app.Find("frmAbout"))("Command1");
                backend.Click(ok.ScreenCol() + 4, ok.ScreenRow() + 1);
            });
        support::Pump(app, backend);
        EXPECT_TRUE(seen);
        EXPECT_EQ(app.Find("frmAbout"), nullptr);
        EXPECT_EQ(app.ActiveForm(), main);
    }

    // left and top count from the box's client area. The text is compared cell by cell, but the
    // colours only at its first cell.
    void ExpectLine(const tk::Form& box, int left, int top, const std::string& text, int fore) {
        int col = box.ClientCol() + left;
        int row = box.ClientRow() + top;
        EXPECT_EQ(backend.Text(col, row, static_cast<int>(text.size())), text) << backend.Dump();
        EXPECT_EQ(backend.CellAt(col, row).Fore(), fore);
        EXPECT_EQ(backend.CellAt(col, row).Back(), 7);
    }

    // Declared before app, which is built on it; state likewise outlives app, whose frmMain
    // factory refers to it.
    tk::HeadlessBackend backend{GetParam().rows};
    MainWindowState state;
    tk::App app{backend};
    tk::Form* main = nullptr;
};

TEST_P(AboutBox, IsCentredEveryTimeItIsShown) {
    ShowAndClose("key");
    ShowAndClose("mouse");
}

INSTANTIATE_TEST_SUITE_P(TextModes, AboutBox,
                         ::testing::Values(Placement{25, 4}, Placement{43, 13}, Placement{50, 16}),
                         [](const auto& info) { return std::to_string(info.param.rows) + "Rows"; });

}  // namespace
}  // namespace vexlan
