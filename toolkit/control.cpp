/*
 * Keeps the state that every kind of control shares and walks the chain of containers to work out
 * what depends on surrounding frames: visibility, usability, nesting and screen position. A setter
 * changes its own member first, then asks the parent form's host for a repaint where the look
 * changes. Turning a control off or hiding it also makes the form move a focus that has become
 * unusable. Properties that belong to particular kinds end in a throw here, so a kind supports
 * just those it overrides.
 */
#include "toolkit/control.h"

#include <algorithm>
#include <string>

#include "toolkit/cp437.h"
#include "toolkit/error.h"
#include "toolkit/form.h"

namespace tk {
namespace {

void CheckColor(const Control& c, int color) {
    if (color < 0 || color > 15)
        throw RuntimeError("Colour " + std::to_string(color) + " is outside 0-15 (" + c.FullName() +
                           ")");
}

// The focus never stays on a control the user cannot see or use.
void MoveFocusIfUnusable(Form& form) {
    // The new flag must be stored before this runs, since CanTakeFocus reads it. The focused
    // control may be another one than the one changed: hiding a frame also takes the focus from a
    // control inside it.
    Control* focused = form.ActiveControl();
    if (focused != nullptr && !focused->CanTakeFocus()) form.FocusNext();
}

// Whether the control and every frame around it pass `test`.
template <typename Test>
bool AllTheWayOut(const Control& control, Test test) {
    // The walk starts at the control itself and ends at the outermost container, whose own
    // container is null.
    for (const Control* c = &control; c != nullptr; c = c->Container())
        if (!test(*c)) return false;
    return true;
}

}  // namespace

// A negative width or height becomes 0, while top and left are kept as given. The container is
// still null here, so positions and reachability ignore frames until the form links them.
Control::Control(Form& parent, const ControlDescription& description)
    : parent_(&parent),
      description_(description),
      kind_(description.kind),
      name_(description.name),
      index_(description.index),
      enabled_(description.enabled),
      visible_(description.visible),
      tabStop_(description.tabStop),
      backColor_(description.backColor),
      foreColor_(description.foreColor),
      caption_(Cp437Text::FromUtf8(description.caption)),
      top_(description.top),
      left_(description.left),
      width_(std::max(0, description.width)),
      height_(std::max(0, description.height)) {
    // Checked in the body, once name_ and index_ are set, because the error message calls
    // FullName.
    CheckColor(*this, backColor_);
    CheckColor(*this, foreColor_);
}

std::string FullName(std::string_view name, int index) {
    std::string full(name);
    if (index != kNoIndex) {
        // Appended piece by piece: g++ 12 sees a false overlap in "(" + number + ")".
        full += '(';
        full += std::to_string(index);
        full += ')';
    }
    return full;
}

std::string Control::FullName() const {
    // The qualifier is needed: inside the class, the member FullName hides the free function.
    return tk::FullName(name_, index_);
}

void Control::Repaint() const {
    parent_->Host().Invalidate();
}

void Control::RaiseClick() {
    EventArgs args;
    parent_->Raise(this, Event::kClick, args);
}

void Control::NotOfThisKind(std::string_view property) const {
    throw RuntimeError(FullName() + " has no " + std::string(property));
}

void Control::SetEnabled(bool on) {
    // An unchanged value causes neither a repaint nor a focus move.
    if (enabled_ == on) return;
    enabled_ = on;
    Repaint();
    if (!on) MoveFocusIfUnusable(*parent_);
}

void Control::SetVisible(bool on) {
    if (visible_ == on) return;
    visible_ = on;
    Repaint();
    if (!on) MoveFocusIfUnusable(*parent_);
}

void Control::SetTabStop(bool on) {
    tabStop_ = on;
}

void Control::SetBackColor(int color) {
    // Checked before storing, so a refused colour leaves the old one in place.
    CheckColor(*this, color);
    backColor_ = color;
    Repaint();
}

void Control::SetForeColor(int color) {
    CheckColor(*this, color);
    foreColor_ = color;
    Repaint();
}

void Control::SetCaption(Cp437Text caption) {
    caption_ = std::move(caption);
    Repaint();
}

// The properties of other kinds: each kind overrides its own.
const Cp437Text& Control::Text() const {
    // NotOfThisKind is [[noreturn]], so these bodies need no return value.
    NotOfThisKind("Text");
}
// By value, as the kinds that have a text keep it.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void Control::SetText(Cp437Text) {
    NotOfThisKind("Text");
}
int Control::SelStart() const {
    NotOfThisKind("SelStart");
}
void Control::SetSelStart(int) {
    NotOfThisKind("SelStart");
}
int Control::SelLength() const {
    NotOfThisKind("SelLength");
}
void Control::SetSelLength(int) {
    NotOfThisKind("SelLength");
}
int Control::ScrollOffset() const {
    NotOfThisKind("ScrollOffset");
}
int Control::Value() const {
    NotOfThisKind("Value");
}
void Control::SetValue(int) {
    NotOfThisKind("Value");
}
bool Control::Checked() const {
    NotOfThisKind("Checked");
}
void Control::SetChecked(bool) {
    NotOfThisKind("Checked");
}
int Control::ListCount() const {
    NotOfThisKind("ListCount");
}
const Cp437Text& Control::List(int) const {
    NotOfThisKind("List");
}
// By value, as the kinds that have a list keep it.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void Control::AddItem(Cp437Text, int) {
    NotOfThisKind("AddItem");
}
void Control::RemoveItem(int) {
    NotOfThisKind("RemoveItem");
}
void Control::Clear() {
    NotOfThisKind("Clear");
}
int Control::ListIndex() const {
    NotOfThisKind("ListIndex");
}
void Control::SetListIndex(int) {
    NotOfThisKind("ListIndex");
}
int Control::TopIndex() const {
    NotOfThisKind("TopIndex");
}
void Control::Cls() {
    NotOfThisKind("Cls");
}
void Control::Print(const Cp437Text&) {
    NotOfThisKind("Print");
}

bool Control::HandleKey(const KeyEvent&) {
    return false;
}

void Control::HandleMouse(const MouseEvent&, int, int) {}

// A control that cannot take the focus is passed over silently here, whereas SetFocus throws.
void Control::Accessed() {
    if (CanTakeFocus()) parent_->Focus(this);
}

bool Control::FocusCursor(int& col, int& row) const {
    col = 0;
    row = 0;
    return false;
}

void Control::SetFocus() {
    if (!CanTakeFocus()) throw RuntimeError(FullName() + " cannot take the focus");
    parent_->Focus(this);
}

bool Control::HasFocus() const {
    return parent_->ActiveControl() == this;
}

bool Control::Shown() const {
    return AllTheWayOut(*this, [](const Control& c) { return c.visible_; });
}

bool Control::Reachable() const {
    return AllTheWayOut(*this, [](const Control& c) { return c.visible_ && c.enabled_; });
}

bool Control::CanTakeFocus() const {
    return TakesFocus() && Reachable();
}

// The test fails on reaching `frame`, hence the negation. The walk begins at the container, so a
// control is not inside itself.
bool Control::IsInside(const Control& frame) const {
    return container_ != nullptr &&
           !AllTheWayOut(*container_, [&](const Control& c) { return &c != &frame; });
}

// Each container adds 1 to its own position before the offset: with the client area at column 10,
// a frame at left 5 and a control at left 2 in it, the result is 15 + 1 + 2 = 18.
int Control::ScreenCol() const {
    return container_ != nullptr ? container_->ScreenCol() + 1 + left_
                                 : parent_->ClientCol() + left_;
}

int Control::ScreenRow() const {
    return container_ != nullptr ? container_->ScreenRow() + 1 + top_ : parent_->ClientRow() + top_;
}

}  // namespace tk
