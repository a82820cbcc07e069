// Every window as the user sees it, checked against dumps kept as text in
// golden/ (glyphs, colours and the focus order), at 25, 43 and 50 rows; and
// every window's controls inside their client area with no two overlapping.
// A wrong entry in a window's table shows up in one of them.
//
// After an intended change of a window, write the dumps afresh and read the
// difference before committing it:
//   VEXLAN_UPDATE_GOLDEN=1 build-test/tests/test_editor --gtest_filter='WindowTable*'

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/forms.h"
#include "editor/save_builder.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "support/user_input.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"
#include "toolkit/paint.h"

namespace vexlan::test {
namespace {

namespace fs = std::filesystem;
using support::TempDir;

// The whole program over a directory holding one saved game (SAVE3.GAM).
struct Program {
    explicit Program(int rows) : backend(rows) {
        SampleGame().WriteTo(dir / "SAVE3.GAM");
        state.mainWindow.directory = dir.Path();
        state.controlPanel.settingsDir = dir.Path();
        app = std::make_unique<tk::App>(backend);
        RegisterWindows(*app, state);
        app->Load("frmMain");
        app->Show("frmMain");
        main = app->Find("frmMain");
        Pump();
    }
    void Pump() { support::Pump(*app, backend); }

    TempDir dir;
    tk::HeadlessBackend backend;
    AppState state;  // outlives the windows that use it
    std::unique_ptr<tk::App> app;
    tk::Form* main = nullptr;
};

std::string ControlName(const tk::Control& control) {
    return control.Index() == tk::kNoIndex
               ? control.Name()
               : control.Name() + "(" + std::to_string(control.Index()) + ")";
}

// The screen's glyphs, then each cell's colours as two hex digits (back, fore).
std::string ScreenDump(const tk::HeadlessBackend& backend) {
    std::string dump = backend.Dump() + "\n\n";
    const tk::ScreenBuffer& screen = backend.Screen();
    for (int row = 0; row < screen.Rows(); ++row) {
        for (int col = 0; col < screen.Columns(); ++col) {
            char hex[3];
            (void)std::snprintf(hex, sizeof hex, "%02x", screen.At(col, row).attr);
            dump += hex;
        }
        dump += '\n';
    }
    return dump;
}

// The controls the focus visits from the active one, as Tab moves it, once round.
std::string FocusOrder(tk::Form& form) {
    std::string order = "focus:";
    const tk::Control* first = form.ActiveControl();
    const tk::Control* at = first;
    for (std::size_t i = 0; at != nullptr && i <= form.Controls().size(); ++i) {
        order += " " + ControlName(*at);
        form.FocusNext();
        at = form.ActiveControl();
        if (at == first) break;
    }
    return order + "\n";
}

struct Scene {
    const char* name;
    bool window;  // a window is active, not a menu: its focus order is kept too
    // Brings the scene up, then calls `capture` while it is on the screen.
    void (*show)(Program&, const std::function<void()>& capture);
};

const Scene kScenes[] = {
    {"main", true,
     [](Program& p, const std::function<void()>& capture) {
         support::ChooseMenuItem(*p.app, p.backend, *p.main, "mnuFileSub1", 3);
         capture();
     }},
    {"main-file-menu", false,
     [](Program& p, const std::function<void()>& capture) {
         p.backend.Key('F', tk::kAlt).Then(capture).Key(tk::kKeyEscape);
         p.Pump();
     }},
    {"main-about-menu", false,
     [](Program& p, const std::function<void()>& capture) {
         p.backend.Key('A', tk::kAlt).Then(capture).Key(tk::kKeyEscape);
         p.Pump();
     }},
    {"control-panel", true,
     [](Program& p, const std::function<void()>& capture) {
         support::QueueMenuChoice(p.backend, *p.main, "mnuAboutSub1", 0);
         p.backend.Then(capture).Key(tk::kKeyEscape);
         p.Pump();
     }},
    {"about-box", true,
     [](Program& p, const std::function<void()>& capture) {
         support::QueueMenuChoice(p.backend, *p.main, "mnuAboutSub1", 3);
         p.backend.Then(capture).Key('O', tk::kAlt);
         p.Pump();
     }},
};

class WindowTable : public ::testing::TestWithParam<int> {};

TEST_P(WindowTable, EveryWindowLooksAsItsDump) {
    const int rows = GetParam();
    const bool update = std::getenv("VEXLAN_UPDATE_GOLDEN") != nullptr;
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        Program program(rows);
        std::string seen;
        bool captured = false;
        scene.show(program, [&] {
            seen = ScreenDump(program.backend);
            if (scene.window) seen += FocusOrder(*program.app->ActiveForm());
            captured = true;
        });
        ASSERT_TRUE(captured) << "the scene never came up";
        const fs::path golden = fs::path(VEXLAN_SOURCE_DIR) / "tests/editor/golden" /
                                (std::string(scene.name) + "-" + std::to_string(rows) + ".txt");
        if (update) {
            fs::create_directories(golden.parent_path());
            support::WriteFile(golden, seen);
            continue;
        }
        ASSERT_TRUE(fs::exists(golden))
            << golden << " is missing (VEXLAN_UPDATE_GOLDEN=1 writes it)";
        EXPECT_EQ(seen, support::ReadFile(golden)) << "differs from " << golden;
    }
}

struct Area {
    int col, row, width, height;
    bool Holds(const Area& inner) const {
        return inner.col >= col && inner.row >= row && inner.col + inner.width <= col + width &&
               inner.row + inner.height <= row + height;
    }
    bool Overlaps(const Area& other) const {
        return col < other.col + other.width && other.col < col + width &&
               row < other.row + other.height && other.row < row + height;
    }
};

Area AreaOf(const tk::Control& control) {
    return {control.ScreenCol(), control.ScreenRow(), control.Width(), control.Height()};
}

// Where a control may lie: inside its frame's border, or the window's client area.
Area RoomFor(const tk::Form& form, const tk::Control& control) {
    if (const tk::Control* frame = control.Container()) {
        const Area outer = AreaOf(*frame);
        return {outer.col + 1, outer.row + 1, outer.width - 2, outer.height - 2};
    }
    const int border = form.Description().frameKind != 0 ? 1 : 0;
    return {form.ClientCol(), form.ClientRow(),
            form.Left() + form.Width() - border - form.ClientCol(),
            form.Top() + form.Height() - border - form.ClientRow()};
}

TEST_P(WindowTable, EveryControlLiesInItsClientAreaAndOverlapsNoOther) {
    Program program(GetParam());
    program.app->Load("frmAbout");
    for (const char* name : {"frmMain", "frmColors", "frmAbout"}) {
        const tk::Form* form = program.app->Find(name);
        ASSERT_NE(form, nullptr) << name;
        std::vector<const tk::Control*> controls;
        for (const auto& control : form->Controls()) {
            if (control->Kind() == tk::ControlKind::kMenu ||
                control->Kind() == tk::ControlKind::kMenuItem)
                continue;
            controls.push_back(control.get());
        }
        ASSERT_FALSE(controls.empty()) << name;
        for (const tk::Control* control : controls) {
            EXPECT_TRUE(RoomFor(*form, *control).Holds(AreaOf(*control)))
                << name << ": " << ControlName(*control) << " reaches out of its area";
            for (const tk::Control* other : controls) {
                if (other <= control || other->Container() != control->Container()) continue;
                EXPECT_FALSE(AreaOf(*control).Overlaps(AreaOf(*other)))
                    << name << ": " << ControlName(*control) << " overlaps " << ControlName(*other);
            }
        }
    }
}

// A control draws inside its own rectangle, border included: painted alone
// on a screen of marks it leaves every mark outside its cells; so no control
// of frmMain draws in the client area's last column, which none may use.
TEST_P(WindowTable, EveryControlDrawsInsideItsRectangleOnly) {
    Program program(GetParam());
    program.app->Load("frmAbout");
    constexpr tk::Cell kMark{'*', tk::MakeAttr(tk::kYellow, tk::kMagenta)};
    for (const char* name : {"frmMain", "frmColors", "frmAbout"}) {
        const tk::Form* form = program.app->Find(name);
        ASSERT_NE(form, nullptr) << name;
        for (const auto& control : form->Controls()) {
            if (control->IsMenu()) continue;
            const Area own = AreaOf(*control);
            if (std::string(name) == "frmMain") {
                EXPECT_LT(own.col + own.width - 1, form->ClientCol() + 60)
                    << ControlName(*control) << " uses client column 60";
            }
            for (bool focused : {false, true}) {
                tk::ScreenBuffer screen(GetParam());
                screen.Fill(kMark);
                tk::Painter painter{screen, program.app->Attributes(),
                                    tk::Rect{0, 0, screen.Columns(), screen.Rows()}, own.col,
                                    own.row};
                control->Paint(painter, focused);
                for (int row = 0; row < screen.Rows(); ++row) {
                    for (int col = 0; col < screen.Columns(); ++col) {
                        if (own.Holds(Area{col, row, 1, 1})) continue;
                        EXPECT_EQ(screen.At(col, row), kMark)
                            << name << ": " << ControlName(*control) << " draws at " << col << ", "
                            << row << (focused ? " focused" : "");
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TextModes, WindowTable, ::testing::Values(25, 43, 50),
                         [](const auto& info) { return std::to_string(info.param) + "Rows"; });

}  // namespace
}  // namespace vexlan::test
