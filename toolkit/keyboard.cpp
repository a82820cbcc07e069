/*
 * Passes a key down a chain of stages, each of which either ends the routing by returning or
 * leaves the key to the next. Nothing is kept between keys: the state is the form's own, its focus
 * and whether it is loaded, and both are tested again after handlers run, since a handler may
 * change them. Handlers answer through the EventArgs they are given, which can discard the key or
 * replace its character before the focused control sees it.
 */
#include "toolkit/keyboard.h"

#include <vector>

#include "toolkit/menu.h"
#include "toolkit/paint.h"

namespace tk {
namespace {

bool IsAccessCode(int code) {
    return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
}

bool IsTypedCharacter(int ch) {
    return ch == kKeyBackspace || (ch >= 32 && ch <= 255 && ch != 127);
}

// Folds a typed letter to the capital that access keys are compared as: 'q' (113) gives 113 - 97 +
// 65 = 81, 'Q'. 0 means the character cannot be an access key.
int AccessCodeOfCharacter(int ch) {
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
    return IsAccessCode(ch) ? ch : 0;
}

Control* UsableButton(const Form& form, bool cancel) {
    for (const auto& control : form.Controls()) {
        const ControlDescription& description = control->Description();
        if (control->Kind() != ControlKind::kCommandButton) continue;
        if ((cancel ? description.isCancel : description.isDefault) && control->Reachable())
            return control.get();
    }
    return nullptr;
}

bool HasUsableButton(const Form& form, bool cancel) {
    return UsableButton(form, cancel) != nullptr;
}

// The character a key-press handler sees: a printable one or Backspace, and
// the control characters of Enter, Esc and Ctrl+letter, so that a filter can
// refuse them too. Enter and Esc belong to a default or cancel button first.
int KeyPressCharacter(const Form& form, const KeyEvent& key) {
    if (IsTypedCharacter(key.ch)) return key.ch;
    if ((key.shift & kAlt) != 0) return 0;
    // A 0 here only skips the key-press event; the key still goes to the control and can then
    // reach the button.
    if (key.keyCode == kKeyEnter) return HasUsableButton(form, false) ? 0 : 13;
    if (key.keyCode == kKeyEscape) return HasUsableButton(form, true) ? 0 : 27;
    // Ctrl+C gives 67 - 65 + 1 = 3.
    if ((key.shift & kCtrl) != 0 && key.keyCode >= 'A' && key.keyCode <= 'Z')
        return key.keyCode - 'A' + 1;
    return 0;
}

}  // namespace

bool PressAccessKey(Form& form, int key) {
    const auto& controls = form.Controls();
    // Stays -1 when no control has the focus, so the first candidate is chosen.
    int focusAt = -1;
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(controls.size()); ++i) {
        const Control& c = *controls[static_cast<std::size_t>(i)];
        if (&c == form.ActiveControl()) focusAt = i;
        if (c.IsMenu() || !c.Reachable()) continue;
        if (AccessKey(c.Caption().Bytes()) == key) candidates.push_back(i);
    }
    if (candidates.empty()) return false;
    int chosen = candidates.front();
    // With candidates 2 and 5, focus at 2 chooses 5; focus at 5 finds none later and wraps to 2.
    for (int i : candidates) {
        if (i > focusAt) {
            chosen = i;
            break;
        }
    }
    Control& target = *controls[static_cast<std::size_t>(chosen)];
    target.Accessed();
    return true;
}

bool PressDefaultButton(Form& form, bool cancel) {
    Control* button = UsableButton(form, cancel);
    if (button == nullptr) return false;
    EventArgs args;
    form.Raise(button, Event::kClick, args);
    return true;
}

void RouteKey(Form& form, KeyEvent key) {
    if (MenuBar* bar = form.Menus(); bar != nullptr && bar->HandleKey(key)) return;
    bool alt = (key.shift & kAlt) != 0;
    bool ctrl = (key.shift & kCtrl) != 0;
    if (key.keyCode == kKeyTab && !alt && !ctrl) {
        form.FocusNext((key.shift & kShift) != 0);
        return;
    }
    // Alt with a letter or digit stops here even when no control matches, so the focused control's
    // handlers don't see it.
    if (alt && IsAccessCode(key.keyCode)) {
        PressAccessKey(form, key.keyCode);
        return;
    }

    Control* control = form.ActiveControl();
    if (control != nullptr) {
        EventArgs down;
        down.keyCode = key.keyCode;
        down.shift = key.shift;
        form.Raise(control, Event::kKeyDown, down);
        // A handler that closed the window or moved the focus has taken the key.
        if (!form.IsLoaded() || form.ActiveControl() != control) return;
        // Only clearing the code counts; another non-zero code is ignored. The first test keeps a
        // key that arrived without a code from looking discarded.
        if (key.keyCode != kKeyNone && down.keyCode == kKeyNone) return;  // discarded
        if (int ch = KeyPressCharacter(form, key); ch != 0) {
            EventArgs press;
            press.keyAscii = ch;
            form.Raise(control, Event::kKeyPress, press);
            if (!form.IsLoaded() || form.ActiveControl() != control) return;
            if (IsTypedCharacter(key.ch)) {
                // The control gets the handler's replacement; 0 or a value outside 0-255 leaves it
                // no character, though HandleKey still runs.
                key.ch = press.keyAscii >= 0 && press.keyAscii <= 255 ? press.keyAscii : 0;
            } else if (press.keyAscii == 0) {
                return;  // a control character the handler refused
            }
        }
        bool used = control->HandleKey(key);
        if (!form.IsLoaded() || used) return;
        if (key.keyCode == kKeyEnter && control->UsesEnter()) return;
        // Keeps a letter typed into a text-taking control from firing an access key, even if the
        // control did not use it.
        if (control->TakesCharacters() && key.ch != 0) return;
    }
    if (alt || ctrl) return;
    if (key.keyCode == kKeyEnter) {
        PressDefaultButton(form, false);
    } else if (key.keyCode == kKeyEscape) {
        PressDefaultButton(form, true);
    } else if (int code = AccessCodeOfCharacter(key.ch); code != 0) {
        PressAccessKey(form, code);
    }
}

}  // namespace tk
