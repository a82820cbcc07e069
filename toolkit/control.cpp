#include "toolkit/control.h"

#include <algorithm>
#include <string>

#include "toolkit/app.h"
#include "toolkit/controls/behavior.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/cp437.h"
#include "toolkit/error.h"
#include "toolkit/form.h"

namespace tk {
namespace {

std::string FullName(const Control& c) {
    std::string name = c.Name();
    if (c.Index() != kNoIndex) name += "(" + std::to_string(c.Index()) + ")";
    return name;
}

void CheckColor(const Control& c, int color) {
    if (color < 0 || color > 15)
        throw RuntimeError("Colour " + std::to_string(color) + " is outside 0-15 (" + FullName(c) +
                           ")");
}

bool IsList(ControlKind kind) {
    return kind == ControlKind::kListBox || kind == ControlKind::kComboBox;
}

// The focus never stays on a control the user cannot see or use.
void MoveFocusIfUnusable(Form& form) {
    Control* focused = form.ActiveControl();
    if (focused != nullptr && !focused->CanTakeFocus()) form.FocusNext();
}

}  // namespace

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
      caption_(Cp437FromUtf8(description.caption)),
      top_(description.top),
      left_(description.left),
      width_(std::max(0, description.width)),
      height_(std::max(0, description.height)),
      text_(Cp437FromUtf8(description.text)) {
    CheckColor(*this, backColor_);
    CheckColor(*this, foreColor_);
    if (kind_ == ControlKind::kPictureBox)
        picture_.resize(static_cast<std::size_t>(width_ * height_));
}

void Control::Repaint() const {
    parent_->Application().Invalidate();
}

void Control::SetEnabled(bool on) {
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
    CheckColor(*this, color);
    backColor_ = color;
    Repaint();
}

void Control::SetForeColor(int color) {
    CheckColor(*this, color);
    foreColor_ = color;
    Repaint();
}

void Control::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    Repaint();
}

const std::string& Control::Text() const {
    static const std::string kNone;
    if (IsList(kind_)) return listIndex_ < 0 ? kNone : items_[static_cast<std::size_t>(listIndex_)];
    return text_;
}

void Control::SetText(std::string text) {
    if (IsList(kind_)) {
        auto found = std::find(items_.begin(), items_.end(), text);
        if (found == items_.end())
            throw RuntimeError("\"" + text + "\" is not an item of " + FullName(*this));
        SetListIndex(static_cast<int>(found - items_.begin()));
        return;
    }
    text_ = std::move(text);
    selStart_ = 0;
    selLength_ = 0;
    scrollOffset_ = 0;
    caretAtStart_ = false;
    Repaint();
}

void Control::SetSelStart(int start) {
    if (start < 0)
        throw RuntimeError("Selection start " + std::to_string(start) + " is negative (" +
                           FullName(*this) + ")");
    selStart_ = std::min(start, static_cast<int>(text_.size()));
    selLength_ = 0;
    caretAtStart_ = false;
    Repaint();
}

void Control::SetSelLength(int length) {
    if (length < 0)
        throw RuntimeError("Selection length " + std::to_string(length) + " is negative (" +
                           FullName(*this) + ")");
    selLength_ = std::min(length, static_cast<int>(text_.size()) - selStart_);
    caretAtStart_ = false;
    Repaint();
}

void Control::SetValue(int value) {
    if (value != 0 && value != 1)
        throw RuntimeError("Value " + std::to_string(value) + " is neither 0 nor 1 (" +
                           FullName(*this) + ")");
    if (value_ == value) return;
    value_ = value;
    Repaint();
    if (kind_ == ControlKind::kCheckBox) {
        EventArgs args;
        parent_->Raise(this, Event::kClick, args);
    }
}

void Control::SetChecked(bool on) {
    checked_ = on;
    Repaint();
}

const std::string& Control::List(int position) const {
    if (position < 0 || position >= ListCount())
        throw RuntimeError("List position " + std::to_string(position) + " is outside 0-" +
                           std::to_string(ListCount() - 1) + " (" + FullName(*this) + ")");
    return items_[static_cast<std::size_t>(position)];
}

void Control::AddItem(std::string item, int position) {
    if (position == -1) position = ListCount();
    if (position < 0 || position > ListCount())
        throw RuntimeError("List position " + std::to_string(position) + " is outside 0-" +
                           std::to_string(ListCount()) + " (" + FullName(*this) + ")");
    items_.insert(items_.begin() + position, std::move(item));
    // The selected item stays selected.
    if (listIndex_ >= position) ++listIndex_;
    Repaint();
}

void Control::RemoveItem(int position) {
    if (position < 0 || position >= ListCount())
        throw RuntimeError("List position " + std::to_string(position) + " is outside 0-" +
                           std::to_string(ListCount() - 1) + " (" + FullName(*this) + ")");
    items_.erase(items_.begin() + position);
    if (listIndex_ == position)
        listIndex_ = -1;
    else if (listIndex_ > position)
        --listIndex_;
    int rows = kind_ == ControlKind::kListBox ? ListVisibleRows(*this) : 1;
    topIndex_ = std::clamp(topIndex_, 0, std::max(0, ListCount() - rows));
    Repaint();
}

void Control::Clear() {
    items_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    Repaint();
}

void Control::SetListIndex(int position) {
    if (position < -1 || position >= ListCount())
        throw RuntimeError("List index " + std::to_string(position) + " is not below the count " +
                           std::to_string(ListCount()) + " (" + FullName(*this) + ")");
    if (position == listIndex_) return;
    listIndex_ = position;
    if (position >= 0 && kind_ == ControlKind::kListBox) ListScrollIntoView(*this, position);
    Repaint();
    EventArgs args;
    parent_->Raise(this, Event::kClick, args);
}

void Control::SetTopIndex(int position) {
    if (position < 0 || (position > 0 && position >= ListCount()))
        throw RuntimeError("Top index " + std::to_string(position) + " is outside the list (" +
                           FullName(*this) + ")");
    int rows = kind_ == ControlKind::kListBox ? ListVisibleRows(*this) : 1;
    topIndex_ = std::min(position, std::max(0, ListCount() - rows));
    Repaint();
}

void Control::Cls() {
    if (kind_ != ControlKind::kPictureBox)
        throw RuntimeError(FullName(*this) + " is not a picture box");
    std::fill(picture_.begin(), picture_.end(), PictureCell{});
    printRow_ = 0;
    printCol_ = 0;
    Repaint();
}

void Control::Print(std::string_view text) {
    if (kind_ != ControlKind::kPictureBox)
        throw RuntimeError(FullName(*this) + " is not a picture box");
    // What falls outside the drawing area is dropped, as on paper.
    for (unsigned char ch : text) {
        if (printRow_ < height_ && printCol_ < width_) {
            auto& cell = picture_[static_cast<std::size_t>(printRow_ * width_ + printCol_)];
            cell = PictureCell{ch, foreColor_, backColor_, true};
        }
        ++printCol_;
    }
    printCol_ = 0;
    ++printRow_;
    Repaint();
}

void Control::SetFocus() {
    if (!CanTakeFocus()) throw RuntimeError(FullName(*this) + " cannot take the focus");
    parent_->Focus(this);
}

bool Control::HasFocus() const {
    return parent_->ActiveControl() == this;
}

bool Control::CanTakeFocus() const {
    if (!BehaviorOf(kind_).TakesFocus() || !enabled_ || !visible_) return false;
    for (const Control* c = container_; c != nullptr; c = c->container_)
        if (!c->visible_ || !c->enabled_) return false;
    return true;
}

int Control::ScreenCol() const {
    return container_ != nullptr ? container_->ScreenCol() + 1 + left_
                                 : parent_->ClientCol() + left_;
}

int Control::ScreenRow() const {
    return container_ != nullptr ? container_->ScreenRow() + 1 + top_ : parent_->ClientRow() + top_;
}

}  // namespace tk
