/*
 * Keeps the items, the selected index and the first item in view consistent while items come and
 * go. The index is -1 or a valid position; adding, removing and clearing adjust it in place
 * without a click, while SetListIndex raises one when the index changes. The derived class
 * supplies VisibleRows, from which MaxTop works out the scroll limit.
 */
#include "toolkit/controls/list_control.h"

#include <algorithm>
#include <cctype>

#include "toolkit/error.h"

namespace tk {
namespace {

[[noreturn]] void OutsideList(const Control& list, int position, int last) {
    throw RuntimeError("List position " + std::to_string(position) + " is outside 0-" +
                       std::to_string(last) + " (" + list.FullName() + ")");
}

}  // namespace

const Cp437Text& ListControl::Text() const {
    static const Cp437Text kNone;
    return listIndex_ < 0 ? kNone : items_[static_cast<std::size_t>(listIndex_)];
}

void ListControl::SetText(Cp437Text text) {
    // With duplicates the first match is the one selected.
    auto found = std::find(items_.begin(), items_.end(), text);
    if (found == items_.end())
        throw RuntimeError("\"" + text.Utf8() + "\" is not an item of " + FullName());
    SetListIndex(static_cast<int>(found - items_.begin()));
}

const Cp437Text& ListControl::List(int position) const {
    if (position < 0 || position >= ListCount()) OutsideList(*this, position, ListCount() - 1);
    return items_[static_cast<std::size_t>(position)];
}

void ListControl::AddItem(Cp437Text item, int position) {
    if (position == -1) position = ListCount();
    if (position < 0 || position > ListCount()) OutsideList(*this, position, ListCount());
    // With item 3 selected, an insert at 3 or before makes the index 4; with none selected, -1 is
    // below every valid position and stays.
    items_.insert(items_.begin() + position, std::move(item));
    // The selected item stays selected.
    if (listIndex_ >= position) ++listIndex_;
    Repaint();
}

void ListControl::RemoveItem(int position) {
    if (position < 0 || position >= ListCount()) OutsideList(*this, position, ListCount() - 1);
    items_.erase(items_.begin() + position);
    if (listIndex_ == position)
        listIndex_ = -1;
    else if (listIndex_ > position)
        --listIndex_;
    // Done after the erase so that MaxTop sees the new count: 10 items in 5 rows allow top 5, 9
    // items only top 4.
    topIndex_ = std::clamp(topIndex_, 0, MaxTop());
    Repaint();
}

void ListControl::Clear() {
    items_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    Repaint();
}

void ListControl::SetListIndex(int position) {
    if (position < -1 || position >= ListCount())
        throw RuntimeError("List index " + std::to_string(position) + " is not below the count " +
                           std::to_string(ListCount()) + " (" + FullName() + ")");
    if (position == listIndex_) return;
    listIndex_ = position;
    if (position >= 0) Selected(position);
    Repaint();
    RaiseClick();
}

int ListControl::NextStartingWith(int from, int ch) const {
    int count = ListCount();
    int wanted = std::toupper(ch);
    int start = std::clamp(from, -1, count - 1);
    // Begins after the starting item and tries that one last: from 2 among 4 items the order is 3,
    // 0, 1, 2. An empty list skips the loop, and with it a division by zero.
    for (int step = 1; step <= count; ++step) {
        int at = (start + step) % count;
        const std::string& item = items_[static_cast<std::size_t>(at)].Bytes();
        if (!item.empty() && std::toupper(static_cast<unsigned char>(item[0])) == wanted) return at;
    }
    return -1;
}

void ListControl::ScrollTo(int top) {
    topIndex_ = std::clamp(top, 0, MaxTop());
    Repaint();
}

void ListControl::ScrollIntoView(int position) {
    int rows = VisibleRows();
    int top = topIndex_;
    if (position < top) top = position;
    // Scrolls no further than needed: 5 rows at top 0 and position 7 give top 3, showing 3 to 7.
    // Repainting is left to the caller.
    if (position >= top + rows) top = position - rows + 1;
    topIndex_ = std::clamp(top, 0, MaxTop());
}

int ListControl::MaxTop() const {
    return std::max(0, ListCount() - VisibleRows());
}

}  // namespace tk
