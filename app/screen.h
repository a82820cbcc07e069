#pragma once

// The screen the editor runs on, as the build chooses it: the terminal on a
// Unix system (screen/terminal.cpp), the console on Windows (screen/windows.cpp).

#include <memory>
#include <string>

#include "toolkit/backend.h"

namespace vexlan {

// Takes the screen; nullptr and a one-line reason when there is none to take.
std::unique_ptr<tk::Backend> OpenScreen(std::string& whyNot);

// Gives the screen back now, so that a message after it stays readable.
void RestoreScreen();

// Whether --list prints the glyphs themselves (UTF-8) rather than their ASCII
// look-alikes: as the screen would show them.
bool ListsGlyphs();

}  // namespace vexlan
