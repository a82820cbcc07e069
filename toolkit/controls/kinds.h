#pragma once

#include <memory>

#include "toolkit/control.h"

namespace tk {

// The live control of a description's kind.
std::unique_ptr<Control> MakeControl(Form& form, const ControlDescription& description);

// Each kind's maker, one file each under controls/ (menus in menu.cpp).
std::unique_ptr<Control> MakeLabel(Form& form, const ControlDescription& description);
std::unique_ptr<Control> MakeListBox(Form& form, const ControlDescription& description);
std::unique_ptr<Control> MakeTextBox(Form& form, const ControlDescription& description);
std::unique_ptr<Control> MakeCommandButton(Form& form, const ControlDescription& description);
std::unique_ptr<Control> MakeCheckBox(Form& form, const ControlDescription& description);
std::unique_ptr<Control> MakeFrame(Form& form, const ControlDescription& description);
std::unique_ptr<Control> MakePictureBox(Form& form, const ControlDescription& description);
std::unique_ptr<Control> MakeComboBox(Form& form, const ControlDescription& description);
// Menus and menu items: drawn by the menu bar, never focused.
std::unique_ptr<Control> MakeMenu(Form& form, const ControlDescription& description);
std::unique_ptr<Control> MakeMenuItem(Form& form, const ControlDescription& description);

}  // namespace tk
