#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/window_description.h"
#include "toolkit/window_host.h"

namespace tk {

class App;
class MenuBar;

// A loaded window: made afresh from its WindowDescription at every load.
class Form {
  public:
    Form(App& app, WindowHost& host, WindowDescription description);
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    App& Application() const { return *app_; }
    // What its controls, menus and drop-down lists ask of the running program.
    ControlHost& Host() const { return *host_; }
    const WindowDescription& Description() const { return description_; }
    const std::string& Name() const { return description_.name; }

    // A control or menu item by name and array index; throws RuntimeError when
    // there is none ("Text1(2)").
    Control& operator()(std::string_view name, int index = kNoIndex);
    const Control& operator()(std::string_view name, int index = kNoIndex) const;
    bool Has(std::string_view name, int index = kNoIndex) const;
    // Every control (menus and menu items included) in tab order.
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

    const Cp437Text& Caption() const { return caption_; }
    void SetCaption(Cp437Text caption);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return description_.width; }
    int Height() const { return description_.height; }
    void Move(int left, int top);
    // Moves the window to the middle of the screen.
    void MoveToCentre();
    int BackColor() const { return description_.backColor; }
    int ForeColor() const { return description_.foreColor; }
    bool HasMenuBar() const { return !description_.menus.empty(); }
    MenuBar* Menus() const { return menuBar_.get(); }
    // The first screen cell of the client area (below the frame and the menu bar).
    int ClientCol() const;
    int ClientRow() const;

    bool Visible() const { return visible_; }
    // False once the window was unloaded: a handler that unloaded it must not touch it again.
    bool IsLoaded() const { return !unloaded_; }
    // A handler or a modal loop of this window is running: it must not be destroyed yet.
    bool Busy() const { return busy_ != 0; }
    void Show();       // modeless
    void ShowModal();  // returns once this window is hidden or unloaded
    void Hide();
    void Unload();  // asks the unload handler; an unload during its own unload does nothing more

    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int shape);

    Control* ActiveControl() const { return focused_; }
    // Moves the focus (running lost/got focus handlers); nullptr clears it.
    void Focus(Control* control);
    // Tab order moves: the next or previous control that can take the focus.
    void FocusNext(bool backwards = false);
    // Focus moves to the first control Tab could reach, looking from position
    // `from` of Controls() on in steps of `step` (wrapping), among the controls
    // `inside` that frame when one is given. Returns whether one took it.
    bool FocusTabStop(int from, int step = +1, const Control* inside = nullptr);

    // Runs the handler bound to (control, event), if any. Returns whether one ran.
    bool Raise(const Control* control, Event event, EventArgs& args);
    bool RaiseForm(Event event, EventArgs& args);

  private:
    App* app_;
    WindowHost* host_;
    WindowDescription description_;
    Cp437Text caption_;
    int left_;
    int top_;
    bool visible_ = false;
    bool unloading_ = false;
    bool unloaded_ = false;
    int mousePointer_;
    std::vector<std::unique_ptr<Control>> controls_;
    Control* focused_ = nullptr;
    Control* announced_ = nullptr;  // the control whose got-focus handler ran last
    int busy_ = 0;
    std::unique_ptr<MenuBar> menuBar_;
};

}  // namespace tk
