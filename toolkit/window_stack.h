#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/overlay.h"
#include "toolkit/window_description.h"

namespace tk {

// The windows of a run: the registered descriptions, the loaded windows in
// z-order, the modal ones, and the overlays (open menus and drop-down lists)
// over all of them. Windows and overlays that go live on until the dispatch
// that let them go has returned, so the code that called a handler stays safe.
class WindowStack {
  public:
    WindowStack() = default;
    ~WindowStack();
    WindowStack(const WindowStack&) = delete;
    WindowStack& operator=(const WindowStack&) = delete;

    void Register(std::string name, std::function<WindowDescription()> describe);
    bool IsRegistered(std::string_view name) const { return registry_.count(name) != 0; }
    // Throws when no window is registered by this name or its description carries another.
    WindowDescription Describe(std::string_view name) const;

    // A window just made joins the loaded ones, on top.
    Form& Add(std::unique_ptr<Form> form);
    // An unloaded window leaves them (and the modal ones), and every overlay closes.
    void Remove(Form& form);
    Form* Find(std::string_view name) const;
    bool Empty() const { return loaded_.empty(); }
    // Loaded windows, bottom to top.
    const std::vector<Form*>& ZOrder() const { return zOrder_; }
    // Whether the window moved to the top.
    bool BringToFront(Form& form);
    // The topmost visible window holding the screen cell, or nullptr.
    Form* WindowAt(int col, int row) const;
    // The innermost visible modal window, else the topmost visible one.
    Form* Active() const;

    // Modal windows, innermost last: only the innermost visible one takes input.
    void PushModal(Form& form);
    void PopModal(Form& form);
    bool IsModal(const Form& form) const;
    bool AnyModal() const { return !modalStack_.empty(); }

    void OpenOverlay(std::unique_ptr<Overlay> overlay);
    // Tells the overlay it closed; it gets no more events. Whether it was open.
    bool CloseOverlay(const Overlay* overlay);
    void CloseOverlays();
    // Open overlays, bottom to top; the top one takes the input.
    const std::vector<std::unique_ptr<Overlay>>& Overlays() const { return overlays_; }

    // Around each dispatch of an event: leaving one destroys what it let go.
    void EnterDispatch() { ++dispatchDepth_; }
    void LeaveDispatch();
    // The end: every overlay closes and every window goes, without handlers.
    void ReleaseAll();

  private:
    struct UnloadedForm {
        int depth;
        std::unique_ptr<Form> form;
    };
    struct ClosedOverlay {
        int depth;
        std::unique_ptr<Overlay> overlay;
    };

    std::map<std::string, std::function<WindowDescription()>, std::less<>> registry_;
    std::vector<std::unique_ptr<Form>> loaded_;
    std::vector<Form*> zOrder_;
    std::vector<Form*> modalStack_;
    std::vector<std::unique_ptr<Overlay>> overlays_;
    std::vector<UnloadedForm> unloadedForms_;
    std::vector<ClosedOverlay> closedOverlays_;
    int dispatchDepth_ = 0;
};

}  // namespace tk
