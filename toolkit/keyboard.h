#pragma once

#include "toolkit/form.h"
#include "toolkit/input.h"

namespace tk {

// A key for a window: its menu bar, Tab, access keys, the focused control's
// key-down and key-press handlers and behaviour, then Enter and Esc.
void RouteKey(Form& form, KeyEvent key);

// Acts on the control whose caption carries this access key (a capital letter
// or digit); a repeated key goes to the next one after the focus. Returns
// whether one was found.
bool PressAccessKey(Form& form, int key);

// Presses the window's default (Enter) or cancel (Esc) button, if it has a usable one.
bool PressDefaultButton(Form& form, bool cancel);

}  // namespace tk
