#include <string>

#include "editor/main_window_handlers.h"
#include "editor/value_text.h"
#include "toolkit/application.h"
#include "toolkit/input.h"

namespace vexlan {

void ValueBoxKeyPress(tk::Form& form, tk::EventArgs& args) {
    bool digit = args.keyAscii >= '0' && args.keyAscii <= '9';
    if (digit || args.keyAscii == tk::kKeyBackspace) return;
    form.Application().Beep();
    args.keyAscii = 0;
}

void ValueBoxGotFocus(tk::Form& form, int index) {
    // With the caret at the start the whole value is selected, so the first
    // digit typed replaces it.
    tk::Control& box = form("Text1", index);
    int length = static_cast<int>(box.Text().size()) - box.SelStart();
    box.SetSelLength(length > 0 ? length : 0);
}

void ValueBoxLostFocus(tk::Form& form, int index) {
    tk::Control& box = form("Text1", index);
    if (LeadingNumber(box.Text().Bytes()) > kValueCap)
        box.SetText(tk::Cp437Text(ValueText(kValueCap)));
}

}  // namespace vexlan
