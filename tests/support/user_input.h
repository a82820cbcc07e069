#pragma once

// Choosing menu items and pressing buttons the way the user does: through the
// menu bar and the keyboard, or with the mouse. A greyed item or a disabled
// button then does what it does for the user, nothing, where raising the
// handler directly would run it anyway.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "toolkit/application.h"
#include "toolkit/control.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"

namespace vexlan::support {

// Feeds the queued input to the windows, one event at a time.
inline void Pump(tk::App& app, tk::HeadlessBackend& backend) {
    while (!backend.ScriptDone()) app.Dispatch(backend.WaitEvent());
}

// The letter after '&' in a caption, as typed (lower case); 0 when there is none.
inline char AccessLetter(const std::string& caption) {
    const std::size_t at = caption.find('&');
    if (at == std::string::npos || at + 1 >= caption.size()) return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[at + 1])));
}

// The menu whose drop-down holds `item`: the last menu title before it in
// the window's controls, which follow the menu tree.
inline const tk::Control* MenuOf(const tk::Form& form, const tk::Control& item) {
    const tk::Control* menu = nullptr;
    for (const auto& control : form.Controls()) {
        if (control.get() == &item) return menu;
        if (control->Kind() == tk::ControlKind::kMenu) menu = control.get();
    }
    return nullptr;
}

// Queues Alt and the menu title's letter, then the item's letter.
inline void QueueMenuChoice(tk::HeadlessBackend& backend, const tk::Form& form, const char* name,
                            int index) {
    const tk::Control& item = form(name, index);
    const tk::Control* menu = MenuOf(form, item);
    ASSERT_NE(menu, nullptr) << name << "(" << index << ") is in no menu";
    const char title = AccessLetter(menu->Caption().Bytes());
    const char letter = AccessLetter(item.Caption().Bytes());
    ASSERT_NE(title, 0) << menu->Caption().Bytes() << " has no access key";
    ASSERT_NE(letter, 0) << item.Caption().Bytes() << " has no access key";
    backend.Key(std::toupper(static_cast<unsigned char>(title)), tk::kAlt);
    backend.Type(std::string(1, letter));
}

// Chooses the item with the keys. When the menu is still open after it (the
// item is greyed), Esc closes it as the user would.
inline void ChooseMenuItem(tk::App& app, tk::HeadlessBackend& backend, const tk::Form& form,
                           const char* name, int index) {
    QueueMenuChoice(backend, form, name, index);
    Pump(app, backend);
    if (app.HasOverlay()) {
        backend.Key(tk::kKeyEscape);
        Pump(app, backend);
    }
}

// A left click in the middle of a control.
inline void ClickControl(tk::App& app, tk::HeadlessBackend& backend, const tk::Control& control) {
    backend.Click(control.ScreenCol() + control.Width() / 2,
                  control.ScreenRow() + control.Height() / 2);
    Pump(app, backend);
}

}  // namespace vexlan::support
