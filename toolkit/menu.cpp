// The menu bar and its drop-down menus. Menus and items are controls of the
// window, so their captions, enabled, visible and checked states are read
// live at every paint and every key.
#include "toolkit/menu.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "toolkit/controls/kinds.h"
#include "toolkit/controls/look.h"
#include "toolkit/form.h"
#include "toolkit/window_paint.h"

namespace tk {
namespace {

constexpr std::uint8_t kCheckMark = 251;  // √
constexpr std::uint8_t kTeeLeft = 195, kTeeRight = 180;

bool IsSeparator(const Control& item) {
    return item.Caption() == "-";
}
bool Selectable(const Control& item) {
    return item.Visible() && item.Enabled() && !IsSeparator(item);
}

// The menus on the bar, in tree order: the visible ones.
std::vector<Control*> VisibleMenus(Form& form) {
    std::vector<Control*> menus;
    for (const MenuDescription& description : form.Description().menus) {
        Control& menu = form(description.name);
        if (menu.Visible()) menus.push_back(&menu);
    }
    return menus;
}

std::vector<Control*> VisibleItems(Form& form, const Control& menu) {
    std::vector<Control*> items;
    for (const MenuDescription& description : form.Description().menus) {
        if (description.name != menu.Name()) continue;
        for (const MenuItemDescription& itemDescription : description.items) {
            Control& item = form(itemDescription.name, itemDescription.index);
            if (item.Visible()) items.push_back(&item);
        }
    }
    return items;
}

// Bar layout: one margin cell, then each title with a blank on either side.
int TitleCol(const std::vector<Control*>& menus, int position) {
    int col = 1;
    for (int i = 0; i < position; ++i)
        col += ShownWidth(menus[static_cast<size_t>(i)]->Caption().Bytes()) + 2;
    return col;
}

int TitleAt(const std::vector<Control*>& menus, int barCol) {
    int col = 1;
    for (size_t i = 0; i < menus.size(); ++i) {
        int width = ShownWidth(menus[i]->Caption().Bytes()) + 2;
        if (barCol >= col && barCol < col + width) return static_cast<int>(i);
        col += width;
    }
    return -1;
}

// The letter a key stands for when it is matched against access keys.
int LetterOf(const KeyEvent& key) {
    if ((key.keyCode >= 'A' && key.keyCode <= 'Z') || (key.keyCode >= '0' && key.keyCode <= '9'))
        return key.keyCode;
    if (key.ch > 32 && key.ch < 127) return std::toupper(key.ch);
    return 0;
}

int FindMenuByKey(const std::vector<Control*>& menus, int letter) {
    for (size_t i = 0; i < menus.size(); ++i)
        if (menus[i]->Enabled() && AccessKey(menus[i]->Caption().Bytes()) == letter)
            return static_cast<int>(i);
    return -1;
}

int BarCol(const Form& form) {
    return form.ClientCol();
}
int BarRow(const Form& form) {
    return form.ClientRow() - 1;
}

// Where a dropped menu stands on the screen: its caption text lines up under
// the title's. A menu is always whole: moved left at the right edge, and
// opened upwards over the window when there is no room below the bar (as
// far down as the screen lets it when there is none above either).
Rect DropBox(const Form& form, const std::vector<Control*>& menus, int position,
             const std::vector<Control*>& items) {
    int captionWidth = 0;
    for (const Control* item : items)
        captionWidth = std::max(captionWidth, ShownWidth(item->Caption().Bytes()));
    int screenRows = form.Host().ScreenHeight();
    Rect box;
    box.width = captionWidth + 4;
    box.height = static_cast<int>(items.size()) + 2;
    box.col = BarCol(form) + TitleCol(menus, position) - 1;
    box.col = std::max(0, std::min(box.col, kScreenColumns - box.width));
    box.row = BarRow(form) + 1;
    if (box.row + box.height > screenRows) {
        int above = BarRow(form) - box.height;
        box.row = above >= 0 ? above : screenRows - box.height;
    }
    // A bar below the screen (a window moved there) still gets its menu on it.
    box.row = std::clamp(box.row, 0, std::max(0, screenRows - box.height));
    return box;
}

}  // namespace

// The menu bar's state while it holds the input: a highlighted title, and
// its items when `dropped_`.
class MenuOverlay : public Overlay {
  public:
    MenuOverlay(MenuBar& bar, int position, bool dropped) : host_(bar.form_.Host()), bar_(bar) {
        bar.overlay_ = this;
        Select(position, dropped);
    }

    // The highlighted title among the visible menus.
    int Position() const { return position_; }

    void Close() { host_.CloseOverlay(this); }

    // The bar shows closed at once, even while the app keeps this overlay
    // alive until the running dispatch returns.
    void Closed() override {
        bar_.overlay_ = nullptr;
        host_.Invalidate();
    }

    void Select(int position, bool dropped) {
        std::vector<Control*> menus = VisibleMenus(bar_.form_);
        if (menus.empty()) return;
        int count = static_cast<int>(menus.size());
        position_ = ((position % count) + count) % count;
        // A disabled menu can be highlighted but shows no items.
        dropped_ = dropped && menus[static_cast<size_t>(position_)]->Enabled();
        item_ = -1;
        if (dropped_) MoveItem(+1);
        host_.Invalidate();
    }

    void Paint(ScreenBuffer& screen, const ScreenAttributes& attrs) const override {
        Form& form = bar_.form_;
        std::vector<Control*> menus = VisibleMenus(form);
        if (position_ >= static_cast<int>(menus.size())) return;
        // The cursor on the highlighted title, then on the highlighted item.
        PlaceHiddenCursor(screen, BarCol(form) + TitleCol(menus, position_) + 1, BarRow(form));
        if (!dropped_) return;
        std::vector<Control*> items = VisibleItems(form, *menus[static_cast<size_t>(position_)]);
        Rect box = DropBox(form, menus, position_, items);
        Painter painter{screen, attrs, Rect{0, 0, screen.Columns(), screen.Rows()}, box.col,
                        box.row};
        int back = attrs.Get(kAttrMenuBack), fore = attrs.Get(kAttrMenuFore);
        int inner = box.width - 2;
        painter.Fill(0, 0, box.width, box.height, ' ', fore, back);
        PaintBox(painter, box.width, box.height, kSingleBox, fore, back);
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const Control& item = *items[static_cast<size_t>(i)];
            int row = i + 1;
            if (IsSeparator(item)) {
                painter.Put(0, row, kTeeLeft, fore, back);
                painter.Fill(1, row, inner, 1, kSingleBox.top, fore, back);
                painter.Put(box.width - 1, row, kTeeRight, fore, back);
                continue;
            }
            bool selected = i == item_;
            int itemBack = selected ? attrs.Get(kAttrMenuSelectedBack) : back;
            int itemFore = selected ? attrs.Get(kAttrMenuSelectedFore) : fore;
            painter.Fill(1, row, inner, 1, ' ', itemFore, itemBack);
            if (item.Checked()) painter.Put(1, row, kCheckMark, itemFore, itemBack);
            painter.Caption(2, row, item.Caption().Bytes(), itemFore, itemBack, item.Enabled(),
                            inner - 1);
            if (selected) PlaceHiddenCursor(screen, box.col + 2, box.row + row);
        }
        if (attrs.Get(kAttrShadow) != 0) PaintShadow(screen, box);
    }

    bool HandleKey(const KeyEvent& key) override {
        switch (key.keyCode) {
            case kKeyEscape:
            case kKeyF10:
                Close();
                return true;
            case kKeyLeft:
                Select(position_ - 1, dropped_);
                return true;
            case kKeyRight:
                Select(position_ + 1, dropped_);
                return true;
            case kKeyUp:
            case kKeyDown:
                if (!dropped_)
                    Select(position_, true);
                else
                    MoveItem(key.keyCode == kKeyDown ? +1 : -1);
                return true;
            case kKeyHome:
            case kKeyEnd:
                // The first or the last item that can be chosen.
                if (dropped_) {
                    item_ = -1;
                    MoveItem(key.keyCode == kKeyHome ? +1 : -1);
                }
                return true;
            case kKeyEnter:
                if (!dropped_)
                    Select(position_, true);
                else if (item_ >= 0)
                    Choose(item_);
                return true;
            default:
                break;
        }
        int letter = LetterOf(key);
        if (letter == 0) return true;
        if (dropped_ && (key.shift & kAlt) == 0) {
            ChooseByKey(letter);
            return true;
        }
        int menu = FindMenuByKey(VisibleMenus(bar_.form_), letter);
        if (menu >= 0) Select(menu, true);
        return true;
    }

    bool HandleMouse(const MouseEvent& mouse) override {
        Form& form = bar_.form_;
        std::vector<Control*> menus = VisibleMenus(form);
        if (mouse.action == MouseEvent::kWheelUp || mouse.action == MouseEvent::kWheelDown)
            return true;
        // The dropped menu first: opened upwards it may stand over the bar.
        if (dropped_ && position_ < static_cast<int>(menus.size())) {
            std::vector<Control*> items =
                VisibleItems(form, *menus[static_cast<size_t>(position_)]);
            Rect box = DropBox(form, menus, position_, items);
            if (box.Contains(mouse.col, mouse.row)) {
                int i = mouse.row - box.row - 1;
                bool onItem = i >= 0 && i < static_cast<int>(items.size()) &&
                              Selectable(*items[static_cast<size_t>(i)]);
                if (onItem && mouse.action == MouseEvent::kRelease)
                    Choose(i);
                else if (onItem)
                    item_ = i;
                host_.Invalidate();
                return true;
            }
        }
        bool onBar = mouse.row == BarRow(form) && mouse.col >= BarCol(form) &&
                     mouse.col < BarCol(form) + form.Width();
        if (onBar) {
            int title = TitleAt(menus, mouse.col - BarCol(form));
            if (mouse.action == MouseEvent::kPress) {
                if (title < 0 || (title == position_ && dropped_))
                    Close();
                else
                    Select(title, true);
            } else if (mouse.action == MouseEvent::kDrag && title >= 0 && title != position_) {
                Select(title, true);
            }
            return true;
        }
        // A press elsewhere closes the menu and goes on to what lies under the pointer.
        if (mouse.action == MouseEvent::kPress) return CloseAndPass();
        return true;
    }

  private:
    // Closes the menu and lets the event go on to the windows.
    bool CloseAndPass() {
        Close();
        return false;
    }

    std::vector<Control*> Items() const {
        std::vector<Control*> menus = VisibleMenus(bar_.form_);
        if (position_ >= static_cast<int>(menus.size())) return {};
        return VisibleItems(bar_.form_, *menus[static_cast<size_t>(position_)]);
    }

    void MoveItem(int step) {
        std::vector<Control*> items = Items();
        int count = static_cast<int>(items.size());
        int at = item_;
        for (int tries = 0; tries < count; ++tries) {
            at = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
            if (Selectable(*items[static_cast<size_t>(at)])) {
                item_ = at;
                break;
            }
        }
        host_.Invalidate();
    }

    // A letter shared by several items chooses the next one after the highlight.
    void ChooseByKey(int letter) {
        std::vector<Control*> items = Items();
        int count = static_cast<int>(items.size());
        for (int step = 1; step <= count; ++step) {
            int at = ((item_ < 0 ? -1 : item_) + step + count) % count;
            const Control& item = *items[static_cast<size_t>(at)];
            if (Selectable(item) && AccessKey(item.Caption().Bytes()) == letter) {
                Choose(at);
                return;
            }
        }
    }

    // Closes the menu first, so the item's handler runs with no menu open.
    void Choose(int position) {
        std::vector<Control*> items = Items();
        if (position < 0 || position >= static_cast<int>(items.size())) return;
        Control* item = items[static_cast<size_t>(position)];
        if (!Selectable(*item)) return;
        Form& form = bar_.form_;
        Close();  // this overlay may be gone from here on
        EventArgs args;
        args.index = item->Index();
        form.Raise(item, Event::kClick, args);
    }

    ControlHost& host_;
    MenuBar& bar_;
    int position_ = 0;
    bool dropped_ = false;
    int item_ = -1;
};

MenuBar::MenuBar(Form& form) : form_(form) {}

void MenuBar::Paint(const Painter& painter, int width) const {
    const ScreenAttributes& attrs = painter.attrs;
    int back = attrs.Get(kAttrMenuBack), fore = attrs.Get(kAttrMenuFore);
    painter.Fill(0, 0, width, 1, ' ', fore, back);
    std::vector<Control*> menus = VisibleMenus(form_);
    for (int i = 0; i < static_cast<int>(menus.size()); ++i) {
        const Control& menu = *menus[static_cast<size_t>(i)];
        int col = TitleCol(menus, i);
        if (col >= width) break;
        bool highlighted = overlay_ != nullptr && i == overlay_->Position();
        int titleBack = highlighted ? attrs.Get(kAttrMenuSelectedBack) : back;
        int titleFore = highlighted ? attrs.Get(kAttrMenuSelectedFore) : fore;
        int titleWidth = std::min(ShownWidth(menu.Caption().Bytes()) + 2, width - col);
        painter.Fill(col, 0, titleWidth, 1, ' ', titleFore, titleBack);
        painter.Caption(col + 1, 0, menu.Caption().Bytes(), titleFore, titleBack, menu.Enabled(),
                        std::max(0, titleWidth - 1));
    }
}

bool MenuBar::HandleKey(const KeyEvent& key) {
    std::vector<Control*> menus = VisibleMenus(form_);
    if (menus.empty()) return false;
    if (key.keyCode == kKeyF10 && (key.shift & (kAlt | kCtrl)) == 0) {
        if (overlay_ != nullptr) {
            overlay_->Close();
            return true;
        }
        form_.Host().OpenOverlay(std::make_unique<MenuOverlay>(*this, 0, false));
        return true;
    }
    if ((key.shift & kAlt) == 0) return false;
    int menu = FindMenuByKey(menus, LetterOf(key));
    if (menu < 0) return false;
    Open(menu);
    return true;
}

bool MenuBar::HandleMouse(const MouseEvent& mouse, int col) {
    if (mouse.action != MouseEvent::kPress) return false;
    std::vector<Control*> menus = VisibleMenus(form_);
    int title = TitleAt(menus, col);
    if (title < 0) return false;
    if (menus[static_cast<size_t>(title)]->Enabled()) Open(title);
    return true;
}

void MenuBar::Open(int position) {
    std::vector<Control*> menus = VisibleMenus(form_);
    if (position < 0 || position >= static_cast<int>(menus.size())) return;
    if (overlay_ != nullptr) {
        overlay_->Select(position, true);
        return;
    }
    form_.Host().OpenOverlay(std::make_unique<MenuOverlay>(*this, position, true));
}

namespace {

// Menus and their items: the bar and the open menu draw them, and both carry
// a check mark (the bar shows only the items').
class MenuControl : public Control {
  public:
    using Control::Control;

    bool Checked() const override { return checked_; }
    void SetChecked(bool on) override {
        checked_ = on;
        Repaint();
    }
    void Paint(const Painter&, bool) const override {}
    bool TakesFocus() const override { return false; }

  private:
    bool checked_ = false;
};

// A menu title: its access key opens it.
class Menu final : public MenuControl {
  public:
    using MenuControl::MenuControl;

    void Accessed() override {
        if (!Enabled()) return;
        Form& form = Parent();
        MenuBar* bar = form.Menus();
        if (bar == nullptr) return;
        std::vector<Control*> menus = VisibleMenus(form);
        for (size_t i = 0; i < menus.size(); ++i)
            if (menus[i] == this) bar->Open(static_cast<int>(i));
    }
};

// A menu item: reached through its open menu only.
class MenuItem final : public MenuControl {
  public:
    using MenuControl::MenuControl;

    void Accessed() override {}
};

}  // namespace

std::unique_ptr<Control> MakeMenu(Form& form, const ControlDescription& description) {
    return std::make_unique<Menu>(form, description);
}

std::unique_ptr<Control> MakeMenuItem(Form& form, const ControlDescription& description) {
    return std::make_unique<MenuItem>(form, description);
}

}  // namespace tk
