#pragma once

#include <string>
#include <vector>

#include "toolkit/control.h"

namespace tk {

// What list boxes and drop-down lists share: the items, the selected index
// with its click, and the first item in view.
class ListControl : public Control {
  public:
    using Control::Control;

    const Cp437Text& Text() const override;  // the selected item's; "" with none
    void SetText(Cp437Text text) override;   // selects that item; throws when there is none
    int ListCount() const override { return static_cast<int>(items_.size()); }
    const Cp437Text& List(int position) const override;
    void AddItem(Cp437Text item, int position = -1) override;
    void RemoveItem(int position) override;
    void Clear() override;
    int ListIndex() const override { return listIndex_; }
    void SetListIndex(int position) override;
    int TopIndex() const override { return topIndex_; }

    // Rows of items shown at once.
    virtual int VisibleRows() const = 0;
    // The next item after `from` (wrapping) whose text starts with the character
    // `ch`, upper and lower case alike; -1 when none does.
    int NextStartingWith(int from, int ch) const;

  protected:
    // The first item in view, kept so that the view is as full as it can be.
    void ScrollTo(int top);
    // Moves the first item in view so that `position` is in view.
    void ScrollIntoView(int position);
    int MaxTop() const;
    // A new selected index was set, before its click handler runs.
    virtual void Selected(int position) { (void)position; }

  private:
    std::vector<Cp437Text> items_;
    int listIndex_ = -1;
    int topIndex_ = 0;
};

}  // namespace tk
