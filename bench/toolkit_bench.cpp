// The toolkit's frame and key costs on an 80 x 50 screen.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "toolkit/application.h"
#include "toolkit/headless/headless.h"

namespace {

// Live heap blocks, to show that handling events does not make memory grow.
std::atomic<long> liveBlocks{0};

}  // namespace

// Replaces the global allocator for the whole program, so blocks allocated inside the toolkit are
// counted too. malloc may return null for a size of 0, which would look like a failure here, so at
// least one byte is requested.
void* operator new(std::size_t size) {
    ++liveBlocks;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Deleting a null pointer is legal and has no matching allocation, so it must return before the
// count goes down.
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    --liveBlocks;
    std::free(p);
}
// Compilers may call this sized form instead. It forwards to the plain one so that each block is
// subtracted once.
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

using tk::ControlKind;

// Kind decides two more fields: a text box gets a border and the text "12345", while other kinds
// start with neither.
tk::ControlDescription Make(ControlKind kind, const std::string& name, int index,
                            const std::string& caption, int top, int left, int width,
                            int height = 1) {
    tk::ControlDescription c;
    c.kind = kind;
    c.name = name;
    c.index = index;
    c.caption = caption;
    c.top = top;
    c.left = left;
    c.width = width;
    c.height = height;
    c.border = kind == ControlKind::kTextBox;
    c.text = kind == ControlKind::kTextBox ? "12345" : "";
    return c;
}

// A window as busy as the main window: lists, fields, labels, a frame of cells, buttons.
tk::WindowDescription BusyWindow(const std::string& name, int left, int top) {
    tk::WindowDescription description;
    description.name = name;
    description.caption = "Window " + name;
    description.left = left;
    description.top = top;
    description.width = 63;
    description.height = 30;
    // Three columns 20 apart, at left 1, 21 and 41, each with a label on row 0 and a list on rows
    // 1 to 10.
    for (int i = 0; i < 3; ++i) {
        description.controls.push_back(Make(ControlKind::kLabel, "Label1", i,
                                            "&List " + std::to_string(i), 0, 1 + 20 * i, 14));
        description.controls.push_back(
            Make(ControlKind::kListBox, "List1", i, "", 1, 1 + 20 * i, 18, 10));
    }
    for (int i = 0; i < 6; ++i) {
        description.controls.push_back(
            Make(ControlKind::kLabel, "Label2", i, "Fiel&d " + std::to_string(i), 12 + i, 1, 12));
        description.controls.push_back(Make(ControlKind::kTextBox, "Text1", i, "", 12 + i, 14, 8));
        description.controls.push_back(Make(ControlKind::kCheckBox, "Check1", i,
                                            "Option " + std::to_string(i), 12 + i, 26, 14));
    }
    description.controls.push_back(
        Make(ControlKind::kFrame, "fraCells", tk::kNoIndex, "&Cells", 12, 42, 18, 6));
    // Eight 2 by 2 cells to a row, two rows: i = 11 gives top 2, left 6. Together they cover 16 by
    // 4, which is the 18 by 6 frame less a one-cell edge.
    for (int i = 0; i < 16; ++i) {
        tk::ControlDescription cell =
            Make(ControlKind::kPictureBox, "picCell", i, "", 2 * (i / 8), 2 * (i % 8), 2, 2);
        cell.container = "fraCells";
        cell.backColor = i;
        cell.tabStop = false;
        description.controls.push_back(cell);
    }
    for (int i = 0; i < 3; ++i)
        description.controls.push_back(
            Make(ControlKind::kCommandButton, "Command1", i, "&Button", 20, 1 + 20 * i, 18, 3));
    tk::ControlDescription sample =
        Make(ControlKind::kLabel, "lblSample", tk::kNoIndex, "Sample", 24, 1, 23, 3);
    sample.border = true;
    sample.alignment = tk::Align::kCenter;
    description.controls.push_back(sample);
    return description;
}

// The member order matters: app is built on backend, so backend must be constructed first and
// destroyed last.
struct Scene {
    tk::HeadlessBackend backend{50};
    tk::App app{backend};
    tk::Form* front = nullptr;

    Scene() {
        for (const char* name : {"back", "front"}) {
            // The windows are 63 by 30, so at offsets 2 and 14 they overlap and both still fit on
            // 80 x 50.
            tk::Form& form = app.LoadDescribed(
                BusyWindow(name, name[0] == 'b' ? 2 : 14, name[0] == 'b' ? 2 : 14));
            // With 108 items in a list 10 rows high, most items lie outside the visible part.
            for (int i = 0; i < 3; ++i)
                for (int item = 0; item < 108; ++item)
                    form("List1", i)
                        .AddItem(tk::Cp437Text("Planet number " + std::to_string(item)));
            form("picCell", 3).Print(tk::Cp437Text("\xDA\xBF"));
            form("picCell", 3).Print(tk::Cp437Text("\xC0\xD9"));
            form.Show();
            // Overwritten on each pass, so it ends up pointing to the window loaded last.
            front = &form;
        }
        (*front)("List1", 1).SetFocus();
        (*front)("List1", 1).SetListIndex(0);
    }
};

void BM_ComposeFullFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) benchmark::DoNotOptimize(&scene.app.Compose());
}
BENCHMARK(BM_ComposeFullFrame)->Unit(benchmark::kMicrosecond);

// Down in a list of 108 items, with the click handler it raises and the frame it makes;
// at either end it turns round.
void BM_KeyDownInList(benchmark::State& state) {
    Scene scene;
    tk::Control const& list = (*scene.front)("List1", 1);
    int direction = tk::kKeyDown;
    long eventsBefore = 0;
    long blocksBefore = 0;
    long events = 0;
    for (auto _ : state) {
        // Checked before the key is sent, so no key is spent pushing against an end: at index 107
        // it turns to Up, at 0 to Down.
        if (list.ListIndex() == list.ListCount() - 1) direction = tk::kKeyUp;
        if (list.ListIndex() == 0) direction = tk::kKeyDown;
        scene.app.Dispatch(tk::InputEvent::Key(direction));
        // The first 1000 events are a warm-up, so blocks allocated once during them are not taken
        // for growth.
        if (++events == 1000) {
            eventsBefore = events;
            blocksBefore = liveBlocks.load();
        }
    }
    // Net growth after the warm-up: 20 more blocks over 5000 events gives 20 * 1000 / 4000 = 5. A
    // run of 1000 events or fewer reports 0 because nothing was measured, which also avoids
    // dividing by zero.
    state.counters["heap_blocks_per_1000_events"] =
        events > eventsBefore && eventsBefore > 0
            ? static_cast<double>(liveBlocks.load() - blocksBefore) * 1000.0 /
                  static_cast<double>(events - eventsBefore)
            : 0.0;
}
BENCHMARK(BM_KeyDownInList)->Unit(benchmark::kMicrosecond);

}  // namespace
