/*
 * Turns a control description into a live control by picking the maker for its kind; the caller
 * owns the result through the returned pointer.
 */
#include "toolkit/controls/kinds.h"

namespace tk {

std::unique_ptr<Control> MakeControl(Form& form, const ControlDescription& description) {
    switch (description.kind) {
        case ControlKind::kLabel:
            return MakeLabel(form, description);
        case ControlKind::kListBox:
            return MakeListBox(form, description);
        case ControlKind::kTextBox:
            return MakeTextBox(form, description);
        case ControlKind::kCommandButton:
            return MakeCommandButton(form, description);
        case ControlKind::kCheckBox:
            return MakeCheckBox(form, description);
        case ControlKind::kFrame:
            return MakeFrame(form, description);
        case ControlKind::kPictureBox:
            return MakePictureBox(form, description);
        case ControlKind::kComboBox:
            return MakeComboBox(form, description);
        case ControlKind::kMenu:
            return MakeMenu(form, description);
        // Leaves the switch for the return below it, so that path returns a value too. With no
        // default case, a compiler that warns about unhandled enumerators can point out a kind
        // added without a case here.
        case ControlKind::kMenuItem:
            break;
    }
    return MakeMenuItem(form, description);
}

}  // namespace tk
