/*
 * Maps each control kind to a shared behaviour object, and gives behaviours a default access-key
 * response that moves the focus to the control if it can take it.
 */
#include "toolkit/controls/behavior.h"

#include "toolkit/form.h"

namespace tk {

void ControlBehavior::Accessed(Control& control) const {
    if (control.CanTakeFocus()) control.Parent().Focus(&control);
}

const ControlBehavior& BehaviorOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::kLabel:
            return LabelBehavior();
        case ControlKind::kListBox:
            return ListBoxBehavior();
        case ControlKind::kTextBox:
            return TextBoxBehavior();
        case ControlKind::kCommandButton:
            return CommandButtonBehavior();
        case ControlKind::kCheckBox:
            return CheckBoxBehavior();
        case ControlKind::kFrame:
            return FrameBehavior();
        case ControlKind::kPictureBox:
            return PictureBoxBehavior();
        case ControlKind::kComboBox:
            return ComboBoxBehavior();
        // Both menu kinds share one behaviour. Without a default label, compilers can warn about
        // an unlisted kind; at run time it would get the menu behaviour too.
        case ControlKind::kMenu:
        case ControlKind::kMenuItem:
            break;
    }
    return MenuBehavior();
}

}  // namespace tk
