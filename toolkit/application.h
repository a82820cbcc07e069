#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/attributes.h"
#include "toolkit/backend.h"
#include "toolkit/bare_screen.h"
#include "toolkit/cp437.h"
#include "toolkit/form.h"
#include "toolkit/mouse_tracker.h"
#include "toolkit/overlay.h"
#include "toolkit/screen.h"
#include "toolkit/window_description.h"
#include "toolkit/window_host.h"
#include "toolkit/window_stack.h"

namespace tk {

struct MsgBoxButtonSet;

// Thrown by App::End to leave every handler and loop at once.
struct ProgramEnd {};

enum class ShowMode { kModeless, kModal };

// Under a stream of input the screen still catches up this often.
constexpr Clock::duration kLongestUnshownInput = std::chrono::milliseconds(50);

// The toolkit as handlers see it: the screen, the 18 attributes, the windows
// and the event loop. Its parts are the window stack (registry, z-order,
// modality, overlays), the mouse tracker (capture, drag, repeat) and the bare
// screen (whole-screen drawing and the desktop).
class App final : private WindowHost {
  public:
    explicit App(Backend& backend);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Windows are registered by name with the function that describes them,
    // which runs only when the window is first loaded, so a window that is not
    // opened costs nothing at start. Loading it checks that the description
    // carries this name.
    void Register(std::string name, std::function<WindowDescription()> describe);
    bool IsRegistered(std::string_view name) const { return windows_.IsRegistered(name); }

    // Loads the window if it is not loaded (running its load handler, hidden)
    // and returns it.
    Form& Load(std::string_view name);
    // Loads a window straight from a description (message boxes).
    Form& LoadDescribed(WindowDescription description);
    void Show(std::string_view name, ShowMode mode = ShowMode::kModeless);
    void Unload(std::string_view name);
    Form* Find(std::string_view name) const { return windows_.Find(name); }  // or nullptr
    bool IsLoaded(std::string_view name) const { return Find(name) != nullptr; }
    // Loaded windows, bottom to top.
    const std::vector<Form*>& ZOrder() const { return windows_.ZOrder(); }
    Form* ActiveForm() const override { return windows_.Active(); }
    // Puts the window on top of the z-order.
    void BringToFront(Form& form) override;
    // Whether the window is shown modally (only the innermost visible one takes input).
    bool IsModal(const Form& form) const override { return windows_.IsModal(form); }

    // The event loop: returns when no window is loaded, End was called or the
    // input closed.
    void Run();
    // Runs `task` once, as soon as the next frame has gone to the screen (the
    // loop's or DoEvents'), and at the latest before the next event is
    // dispatched: work the first frame does not need waits until it shows.
    void AfterNextFrame(std::function<void()> task) { afterFrame_.push_back(std::move(task)); }
    // Ends the program at once: every window goes without its unload handler.
    [[noreturn]] void End();
    bool Ended() const { return ended_; }

    int ScreenWidth() const override { return kScreenColumns; }
    int ScreenHeight() const override { return backend_.Rows(); }

    ScreenAttributes& Attributes() { return attributes_; }
    int GetAttr(int index) const { return attributes_.Get(index); }
    void SetAttr(int index, int value) { attributes_.Set(index, value); }

    // Modal, centred; kMsgOkOnly, kMsgYesNoCancel or kMsgYesNo; returns a MsgBoxResult.
    int MsgBox(std::string_view text, int buttons, std::string_view title);
    // The same with buttons of the caller's captions ("&" marks an access
    // key); the position of the one pressed, 0 for Esc.
    int MsgBox(std::string_view text, std::span<const std::string_view> captions,
               std::string_view title);
    void Beep() { backend_.Beep(); }
    // The terminal window's title, with bytes that are not printable as '?'.
    void SetTitle(std::string_view title) { backend_.SetTitle(PrintableTitle(title)); }
    // Whether the user sees that title: where not, a window may say it elsewhere.
    bool ShowsTitle() const { return backend_.ShowsTitle(); }
    // The status line on the screen's last row: what `text` gives (code page
    // 437) each time a frame is composed; nothing while it gives an empty text.
    void SetStatusLine(std::function<std::string()> text) { statusLine_ = std::move(text); }
    // Runs COMSPEC (else SHELL, else /bin/sh) interactively and redraws.
    void Shell();

    // Whole-screen drawing on the bare screen, the screen behind every window.
    void HideAll();  // the bare screen shows
    void ShowAll();
    void DoEvents();  // lets the screen catch up: composes and presents a frame
    void Cls();       // the bare screen in the current colours, cursor to row 1, column 1
    void SetColor(int fore, int back) { bareScreen_.SetColor(fore, back); }
    void Locate(int row, int col) { bareScreen_.Locate(row, col); }  // from 1
    void Print(const Cp437Text& text, bool lineEnd = true);          // never scrolls
    bool AllHidden() const { return bareScreen_.AllHidden(); }

    // Overlays over every window (open menus and drop-down lists).
    void OpenOverlay(std::unique_ptr<Overlay> overlay) override;
    void CloseOverlay(const Overlay* overlay) override;
    bool HasOverlay() const { return !windows_.Overlays().empty(); }
    void CloseOverlays();

    // The frame as it would be shown now.
    const ScreenBuffer& Compose();
    // Asks for a repaint before the next input is read.
    void Invalidate() override { dirty_ = true; }
    // Dispatches one input event as the loop does, then presents the frame
    // unless more input waits (tests, benchmarks).
    void Dispatch(const InputEvent& event);
    // Until when the loop may wait for input: the next repeat of a held mouse
    // button (kTimer then sends it); none while no button is held.
    std::optional<Clock::time_point> Deadline() const { return mouse_.Deadline(); }

  private:
    // What the windows ask of the toolkit (WindowHost).
    void RunModal(Form& form) override;
    void WindowHidden(const Form& form) override;
    void WindowUnloaded(Form& form) override;
    void ShowPointerShape(int shape) override { backend_.SetPointerShape(shape); }

    int ShowMessageBox(std::string_view text, const MsgBoxButtonSet& set, std::string_view title);
    void RunUntil(const std::function<bool()>& done);
    void Present();
    // Presents, unless more input waits and the screen has not been behind
    // for kLongestUnshownInput yet.
    void PresentUnlessInputWaits();
    // Runs what waited for the frame; false when nothing did.
    bool RunAfterFrame();
    void ReleaseAll();

    // Input routing (application_input.cpp).
    void DispatchKey(const KeyEvent& key);
    void DispatchMouse(const MouseEvent& mouse);
    void RepeatHeldButton();
    // The steps of a mouse event after the overlays and the captured press, in order.
    Form* WindowHit(const MouseEvent& mouse);
    bool ChromeMouse(Form& form, const MouseEvent& mouse);
    void ControlMouse(Form& form, const MouseEvent& mouse);

    Backend& backend_;
    ScreenAttributes attributes_;
    WindowStack windows_;
    MouseTracker mouse_;
    BareScreen bareScreen_;
    ScreenBuffer frame_;
    std::vector<std::function<void()>> afterFrame_;
    std::function<std::string()> statusLine_;
    bool dirty_ = true;
    // Since when input has been handled without its frame being shown.
    std::optional<Clock::time_point> unshownSince_;
    bool ended_ = false;
    bool running_ = false;  // inside Run closed input ends the program; outside, the loop
};

}  // namespace tk
