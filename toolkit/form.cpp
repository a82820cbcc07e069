/*
 * Builds a window's live controls from its description, keeps track of which one has the focus,
 * and passes events to the handlers bound in that description. Menus and their items become
 * controls in the same list, after the ordinary ones, so lookup and events treat them alike. Every
 * handler is called through Raise, and it may hide or unload the window or move the focus before
 * it returns, so the methods here check their state again afterwards. Unloading sets a flag and
 * tells the host; the object itself lives on.
 */
#include "toolkit/form.h"

#include <algorithm>
#include <string>

#include "toolkit/controls/kinds.h"
#include "toolkit/cp437.h"
#include "toolkit/error.h"
#include "toolkit/menu.h"

namespace tk {
namespace {

// Gives a menu or menu item the same kind of description as any control, so MakeControl can build
// it. With tabStop off, the Tab order passes over it.
ControlDescription MenuControlDescription(ControlKind kind, const std::string& name, int index,
                                          const std::string& caption) {
    ControlDescription description;
    description.kind = kind;
    description.name = name;
    description.index = index;
    description.caption = caption;
    description.tabStop = false;
    return description;
}

// Keeps a window alive (not destroyed, though maybe unloaded) while its code runs.
struct BusyGuard {
    // A count and not a flag, because the guards nest: a got-focus handler started by ShowModal
    // runs under three of them. The destructor lowers it even when a handler throws.
    explicit BusyGuard(int& count) : count_(count) { ++count_; }
    ~BusyGuard() { --count_; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    int& count_;
};

}  // namespace

// The later initialisers read the member description_, since the parameter has been moved from.
// Members are initialised in the order of their declaration, so description_ must stay declared
// before them.
Form::Form(App& app, WindowHost& host, WindowDescription description)
    : app_(&app),
      host_(&host),
      description_(std::move(description)),
      caption_(Cp437Text::FromUtf8(description_.caption)),
      left_(description_.left),
      top_(description_.top),
      mousePointer_(description_.mousePointer) {
    for (const ControlDescription& c : description_.controls) {
        // Name and index together must be unique; the same name with another index passes.
        if (Has(c.name, c.index))
            throw RuntimeError("Control " + FullName(c.name, c.index) + " appears twice in " +
                               description_.name);
        controls_.push_back(MakeControl(*this, c));
    }
    for (const MenuDescription& menu : description_.menus) {
        controls_.push_back(MakeControl(
            *this, MenuControlDescription(ControlKind::kMenu, menu.name, kNoIndex, menu.caption)));
        for (const MenuItemDescription& item : menu.items)
            controls_.push_back(
                MakeControl(*this, MenuControlDescription(ControlKind::kMenuItem, item.name,
                                                          item.index, item.caption)));
    }
    // A pass of its own, because a frame may be listed after the controls it holds.
    for (auto& control : controls_) {
        const std::string& container = control->Description().container;
        if (container.empty()) continue;
        auto found = std::find_if(controls_.begin(), controls_.end(), [&](const auto& c) {
            return c->Name() == container && c->Kind() == ControlKind::kFrame;
        });
        if (found == controls_.end())
            throw RuntimeError("Frame " + container + " holding " +
                               FullName(control->Name(), control->Index()) + " does not exist in " +
                               description_.name);
        control->container_ = found->get();
    }
    // A frame that holds itself, directly or not, would have no place on screen.
    for (auto& control : controls_) {
        // Without a loop a control has fewer ancestors than there are controls. Two frames holding
        // each other give steps 1, 2, 3, and 3 > 2 throws.
        int depth = 0;
        for (Control* c = control->container_; c != nullptr; c = c->container_)
            if (++depth > static_cast<int>(controls_.size()))
                throw RuntimeError("Frame " + control->Description().container + " holds itself");
    }
    if (!description_.menus.empty()) menuBar_ = std::make_unique<MenuBar>(*this);
}

Form::~Form() = default;

Control& Form::operator()(std::string_view name, int index) {
    for (auto& control : controls_)
        if (control->Name() == name && control->Index() == index) return *control;
    throw RuntimeError("Control " + FullName(name, index) + " does not exist in " +
                       description_.name);
}

const Control& Form::operator()(std::string_view name, int index) const {
    return const_cast<Form&>(*this)(name, index);
}

bool Form::Has(std::string_view name, int index) const {
    return std::any_of(controls_.begin(), controls_.end(),
                       [&](const auto& c) { return c->Name() == name && c->Index() == index; });
}

void Form::SetCaption(Cp437Text caption) {
    caption_ = std::move(caption);
    host_->Invalidate();
}

void Form::Move(int left, int top) {
    left_ = left;
    top_ = top;
    host_->Invalidate();
}

void Form::MoveToCentre() {
    Move(CentredStart(host_->ScreenWidth(), Width()),
         CentredStart(host_->ScreenHeight(), Height()));
}

int Form::ClientCol() const {
    return left_ + (description_.frameKind != 0 ? 1 : 0);
}

// The frame and the menu bar each take a row: top 5 with both gives 7.
int Form::ClientRow() const {
    return top_ + (description_.frameKind != 0 ? 1 : 0) + (HasMenuBar() ? 1 : 0);
}

// A focused control that can still take the focus keeps it. Otherwise a got-focus handler may run
// in here, so the window can be hidden or unloaded again on return.
void Form::Show() {
    if (unloaded_) throw RuntimeError(description_.name + " is not loaded");
    visible_ = true;
    host_->BringToFront(*this);
    host_->Invalidate();
    if (focused_ == nullptr || !focused_->CanTakeFocus()) FocusNext();
}

void Form::ShowModal() {
    if (host_->IsModal(*this)) throw RuntimeError(description_.name + " is already shown modally");
    // Held until the modal loop ends, not just while handlers run.
    BusyGuard busy(busy_);
    Show();
    if (unloaded_ || !visible_) return;  // a got-focus handler closed it again
    host_->RunModal(*this);
}

void Form::Hide() {
    if (!visible_) return;
    visible_ = false;
    // An open menu or list of a window that went away has nothing left to act on.
    host_->WindowHidden(*this);
}

// The unload handler can refuse by setting args.cancel. While it runs, unloading_ turns a nested
// Unload into a no-op; unloaded_ is set only afterwards, since Raise does nothing once it is set.
void Form::Unload() {
    if (unloaded_ || unloading_) return;
    EventArgs args;
    unloading_ = true;
    try {
        RaiseForm(Event::kUnload, args);
    } catch (...) {
        // Cleared so that a later Unload can try again.
        unloading_ = false;
        throw;
    }
    unloading_ = false;
    if (args.cancel != 0 || unloaded_) return;
    unloaded_ = true;
    visible_ = false;
    host_->WindowUnloaded(*this);
}

void Form::SetMousePointer(int shape) {
    mousePointer_ = shape;
    Form* active = host_->ActiveForm();
    if (active == this || active == nullptr) host_->ShowPointerShape(shape);
}

// focused_ is where the focus is now, announced_ the control last told that it has it. They differ
// while handlers run. If A's lost-focus handler, on the way to B, moves the focus to C, the nested
// call announces C, and B is never told anything.
void Form::Focus(Control* control) {
    if (control != nullptr && &control->Parent() != this)
        throw RuntimeError(control->Name() + " is not a control of " + description_.name);
    if (control == focused_) return;
    focused_ = control;
    host_->Invalidate();
    BusyGuard busy(busy_);
    Control* previous = announced_;
    if (previous != nullptr && previous != control) {
        // Cleared before the handler runs, so a nested Focus does not send the same control a
        // second lost-focus event.
        announced_ = nullptr;
        EventArgs args;
        Raise(previous, Event::kLostFocus, args);
    }
    // A lost-focus handler may have moved the focus on already.
    if (control != nullptr && focused_ == control && announced_ != control && !unloaded_) {
        announced_ = control;
        EventArgs args;
        Raise(control, Event::kGotFocus, args);
    }
}

void Form::FocusNext(bool backwards) {
    int count = static_cast<int>(controls_.size());
    // With nothing focused, the first step lands on index 0 forwards or on the last control
    // backwards.
    int at = backwards ? count : -1;
    for (int i = 0; i < count; ++i)
        if (controls_[static_cast<std::size_t>(i)].get() == focused_) at = i;
    int step = backwards ? -1 : +1;
    if (FocusTabStop(at + step, step)) return;
    if (focused_ != nullptr && !focused_->CanTakeFocus()) Focus(nullptr);
}

bool Form::FocusTabStop(int from, int step, const Control* inside) {
    int count = static_cast<int>(controls_.size());
    for (int n = 0; n < count; ++n) {
        // Wraps at both ends; the added count is needed because % keeps the sign. With 5 controls,
        // -1 becomes 4 and 5 becomes 0.
        int i = ((from + step * n) % count + count) % count;
        Control* candidate = controls_[static_cast<std::size_t>(i)].get();
        if (inside != nullptr && !candidate->IsInside(*inside)) continue;
        if (candidate->TabStop() && candidate->CanTakeFocus()) {
            Focus(candidate);
            return true;
        }
    }
    return false;
}

// Runs the first binding with a handler that matches event and name, and returns whether there was
// one. The index is not matched: controls sharing a name share the handler, which tells them apart
// by args.index. A null control stands for the window, bound under its own name.
bool Form::Raise(const Control* control, Event event, EventArgs& args) {
    if (unloaded_) return false;
    const std::string& name = control != nullptr ? control->Name() : description_.name;
    for (const Binding& binding : description_.bindings) {
        if (binding.event != event || binding.control != name || !binding.handler) continue;
        if (control != nullptr) args.index = control->Index();
        BusyGuard busy(busy_);
        binding.handler(*this, args);
        return true;
    }
    return false;
}

bool Form::RaiseForm(Event event, EventArgs& args) {
    return Raise(nullptr, event, args);
}

}  // namespace tk
