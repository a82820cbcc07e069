#pragma once

#include <memory>
#include <string>

#include "toolkit/backend.h"

namespace tk::terminal {

// Takes the controlling terminal (raw mode, alternate screen, mouse, bracketed paste,
// signal and crash handlers that restore it). Returns nullptr and a one-line reason
// when there is no usable terminal (stdin/stdout not a tty, TERM unset or "dumb").
// `escDelayVariable` names the program's environment variable that sets the
// Esc delay in milliseconds, `colorsVariable` the one that chooses the
// colours: 16, 256, truecolor or mono (nullptr: none).
std::unique_ptr<tk::Backend> Open(std::string& whyNot, const char* escDelayVariable,
                                  const char* colorsVariable = nullptr);

// Restores the terminal now (idempotent; what the destructor and the handlers call).
void Restore();

}  // namespace tk::terminal
