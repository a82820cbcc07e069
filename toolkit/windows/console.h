#pragma once

#include <memory>
#include <string>

#include "toolkit/backend.h"

namespace tk::windows {

// Takes the Windows console (a screen buffer of its own, the VGA palette,
// window and mouse input, a control handler and crash handlers that put it
// back). Returns nullptr and a one-line reason when there is no console.
std::unique_ptr<tk::Backend> Open(std::string& whyNot);

// Puts the console back now (idempotent; what the destructor and the handlers call).
void Restore();

}  // namespace tk::windows
