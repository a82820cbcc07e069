#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/attributes.h"
#include "toolkit/backend.h"
#include "toolkit/form.h"
#include "toolkit/overlay.h"
#include "toolkit/screen.h"
#include "toolkit/window_description.h"

namespace tk {

// Thrown by App::End to leave every handler and loop at once.
struct ProgramEnd {};

enum class ShowMode { kModeless, kModal };

// The toolkit: the screen, the 18 attributes, the registered and the loaded
// windows with their z-order, and the event loop.
class App {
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
    bool IsRegistered(std::string_view name) const { return registry_.count(name) != 0; }

    // Loads the window if it is not loaded (running its load handler, hidden)
    // and returns it.
    Form& Load(std::string_view name);
    // Loads a window straight from a description (message boxes).
    Form& LoadDescribed(WindowDescription description);
    void Show(std::string_view name, ShowMode mode = ShowMode::kModeless);
    void Unload(std::string_view name);
    Form* Find(std::string_view name) const;  // a loaded window, or nullptr
    bool IsLoaded(std::string_view name) const { return Find(name) != nullptr; }
    // Loaded windows, bottom to top.
    const std::vector<Form*>& ZOrder() const { return zOrder_; }
    Form* ActiveForm() const;
    // Puts the window on top of the z-order.
    void BringToFront(Form& form);

    // Modal windows, innermost last: only the innermost visible one takes input.
    void PushModal(Form& form);
    void PopModal(Form& form);
    bool IsModal(const Form& form) const;
    // Runs the loop with the window pushed as modal until it is hidden or
    // unloaded, then pops it (Form::ShowModal).
    void RunModal(Form& form);

    // The event loop: returns when no window is loaded, End was called or the
    // input closed.
    void Run();
    // Ends the program at once: every window goes without its unload handler.
    [[noreturn]] void End();
    bool Ended() const { return ended_; }

    int ScreenWidth() const { return kScreenColumns; }
    int ScreenHeight() const { return backend_.Rows(); }

    ScreenAttributes& Attributes() { return attributes_; }
    int GetAttr(int index) const { return attributes_.Get(index); }
    void SetAttr(int index, int value) { attributes_.Set(index, value); }

    // Modal, centred; kMsgOkOnly or kMsgYesNoCancel; returns a MsgBoxResult.
    int MsgBox(std::string_view text, int buttons, std::string_view title);
    void Beep() { backend_.Beep(); }
    // Runs COMSPEC (else SHELL, else /bin/sh) interactively and redraws.
    void Shell();

    // Whole-screen drawing on the bare screen, the screen behind every window.
    void HideAll();  // the bare screen shows
    void ShowAll();
    void DoEvents();  // lets the screen catch up: composes and presents a frame
    void Cls();       // the bare screen in the current colours, cursor to row 1, column 1
    void SetColor(int fore, int back);
    void Locate(int row, int col);                            // from 1
    void Print(std::string_view cp437, bool lineEnd = true);  // never scrolls
    bool AllHidden() const { return allHidden_; }

    // Overlays over every window (open menus and drop-down lists).
    void OpenOverlay(std::unique_ptr<Overlay> overlay);
    void CloseOverlay(const Overlay* overlay);
    bool HasOverlay() const { return !overlays_.empty(); }
    void CloseOverlays();

    // The frame as it would be shown now.
    const ScreenBuffer& Compose();
    // Asks for a repaint before the next input is read.
    void Invalidate() { dirty_ = true; }
    // Dispatches one input event as the loop does, then presents the frame (tests, benchmarks).
    void Dispatch(const InputEvent& event);
    // Until when the loop may wait for input: the next repeat of a held mouse
    // button (kTimer then sends it); none while no button is held.
    std::optional<Clock::time_point> Deadline() const;
    Backend& GetBackend() const { return backend_; }

    // Forgets the mouse press of this window (of any window for nullptr).
    void DropMouse(const Form* form);
    // Takes an unloaded window out of the registry's loaded ones (Form::Unload's last step).
    void Remove(Form& form);

  private:
    void RunUntil(const std::function<bool()>& done);
    void Present();
    void PaintDesktop(ScreenBuffer& screen) const;
    void OnAttributeChanged(int index);
    void KeepDesktopAsPicture();

    // Input routing (application_input.cpp).
    void DispatchKey(const KeyEvent& key);
    void DispatchMouse(const MouseEvent& mouse);
    // The steps of a mouse event, in order; each says whether it took the event.
    bool CapturedMouse(const MouseEvent& mouse);
    Form* WindowHit(const MouseEvent& mouse);
    bool ChromeMouse(Form& form, const MouseEvent& mouse);
    void ControlMouse(Form& form, const MouseEvent& mouse);
    // Destroys the unloaded windows and closed overlays no running code can still use.
    void ReleaseFinished();
    void ReleaseAll();
    void DragWindow(const MouseEvent& mouse);
    // The held left button: remembered from its press to its release, repeated meanwhile.
    void FollowButton(const MouseEvent& mouse);
    void RepeatHeldButton();

    // Unloaded windows and closed overlays live on until the dispatch that
    // let them go has returned, so the code that called a handler stays safe.
    struct UnloadedForm {
        int depth;
        std::unique_ptr<Form> form;
    };
    struct ClosedOverlay {
        int depth;
        std::unique_ptr<Overlay> overlay;
    };
    std::vector<UnloadedForm> unloadedForms_;
    std::vector<ClosedOverlay> closedOverlays_;
    int dispatchDepth_ = 0;
    bool running_ = false;  // inside Run closed input ends the program; outside, the loop
    // The control that took a mouse press gets the drags and the release.
    Control* mouseCapture_ = nullptr;
    // A window dragged by its title line, and where the drag last stood.
    Form* dragged_ = nullptr;
    int dragCol_ = 0;
    int dragRow_ = 0;
    // The left button held down, where the pointer last stood, and when it repeats next.
    bool buttonHeld_ = false;
    MouseEvent heldMouse_;
    Clock::time_point nextRepeat_{};

    Backend& backend_;
    ScreenAttributes attributes_;
    std::map<std::string, std::function<WindowDescription()>, std::less<>> registry_;
    std::vector<std::unique_ptr<Form>> loaded_;
    std::vector<Form*> zOrder_;
    std::vector<Form*> modalStack_;
    std::vector<std::unique_ptr<Overlay>> overlays_;
    ScreenBuffer frame_;
    bool dirty_ = true;
    bool ended_ = false;

    // The bare screen and the desktop picture (attribute 7 = 0).
    ScreenBuffer bare_;
    ScreenBuffer picture_;
    int desktopChar_ = kInitialAttributes[kAttrDesktopChar];  // the fill character shown last
    bool allHidden_ = false;
    int drawFore_ = 7;
    int drawBack_ = 0;
    int drawRow_ = 0;  // 0-based
    int drawCol_ = 0;
};

}  // namespace tk
