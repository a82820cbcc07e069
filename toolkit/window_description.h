#pragma once

// Windows are data: a WindowDescription describes a window, its controls in tab order,
// its menu tree and which handler serves which (control, event).

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tk {

class Form;

constexpr int kNoIndex = -1;  // a control that is not an element of an array

enum class ControlKind {
    kLabel,
    kListBox,
    kTextBox,
    kCommandButton,
    kCheckBox,
    kFrame,
    kPictureBox,
    kComboBox,  // a drop-down list the user cannot type into
    kMenu,      // a top-level menu of the menu bar (made from a MenuDescription)
    kMenuItem,  // an item of a menu (made from a MenuItemDescription)
};

enum class Align { kLeft, kCenter, kRight };

struct ControlDescription {
    ControlKind kind = ControlKind::kLabel;
    std::string name{};
    int index = kNoIndex;
    std::string caption{};  // UTF-8 in the source; "&" marks the access key
    int top = 0;            // cells, from the container's client area
    int left = 0;
    int width = 1;
    int height = 1;
    int backColor = 7;
    int foreColor = 0;
    bool enabled = true;
    bool visible = true;
    bool tabStop = true;      // labels and frames never take the focus whatever this says
    std::string container{};  // the name of the frame that holds it; empty for the window
    Align alignment = Align::kLeft;
    bool border = false;     // labels, text boxes, picture boxes
    bool isDefault = false;  // command button pressed by Enter
    bool isCancel = false;   // command button pressed by Esc
    std::string text = "";   // text box initial text
};

struct MenuItemDescription {
    std::string name;
    int index = kNoIndex;
    std::string caption;  // "-" is a separator
};

struct MenuDescription {
    std::string name;
    std::string caption;
    std::vector<MenuItemDescription> items;
};

enum class Event {
    kLoad,    // the window was loaded (before it is first shown)
    kUnload,  // the window is about to be unloaded; EventArgs::cancel keeps it
    kClick,   // a control was clicked, a list selection changed, a menu item was chosen
    kGotFocus,
    kLostFocus,
    kKeyPress,  // a character key: EventArgs::keyAscii, set it to 0 to discard the key
    kKeyDown,   // any key: EventArgs::keyCode and EventArgs::shift
};

struct EventArgs {
    int index = kNoIndex;  // the array element that raised the event
    int keyAscii = 0;
    int keyCode = 0;
    int shift = 0;
    int cancel = 0;
};

using Handler = std::function<void(Form&, EventArgs&)>;

// `control` is a control's (or menu item's) name, or the window's own name for
// kLoad and kUnload. One binding serves every element of an array.
struct Binding {
    std::string control;
    Event event;
    Handler handler;
};

struct WindowDescription {
    std::string name{};
    std::string caption{};
    int left = 0;
    int top = 0;
    int width = 10;  // frame and menu bar included
    int height = 5;
    int frameKind = 5;  // 0 none, 1/2 single line, 3/4 double line, 5/6 the toolkit's own
    int backColor = 7;
    int foreColor = 0;
    int mousePointer = 0;
    std::vector<ControlDescription> controls{};  // in tab order
    std::vector<MenuDescription> menus{};        // a non-empty tree gives the window a menu bar
    std::vector<Binding> bindings{};
};

// One row of a window's control table; every other property keeps its
// default (back colour 7, fore colour 0, enabled, visible, a tab stop).
inline ControlDescription ControlRow(ControlKind kind, std::string name, int index,
                                     std::string caption, int top, int left, int width,
                                     int height = 1) {
    ControlDescription row;
    row.kind = kind;
    row.name = std::move(name);
    row.index = index;
    row.caption = std::move(caption);
    row.top = top;
    row.left = left;
    row.width = width;
    row.height = height;
    return row;
}

// The same row inside the frame named `frame`.
inline ControlDescription InFrame(ControlDescription row, std::string frame) {
    row.container = std::move(frame);
    return row;
}

// Message box buttons and answers.
enum MsgBoxButtons : int { kMsgOkOnly = 0, kMsgYesNoCancel = 3, kMsgYesNo = 4 };
enum MsgBoxResult : int { kMsgOk = 1, kMsgCancel = 2, kMsgYes = 6, kMsgNo = 7 };

// Mouse pointer shapes.
enum MousePointer : int { kPointerDefault = 0, kPointerBusy = 4 };

}  // namespace tk
