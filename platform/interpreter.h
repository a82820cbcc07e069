#pragma once

// Running the command interpreter (or another program) interactively, on the
// terminal or console the program was started on, and waiting for it.

#include <string>

#include "platform/error.h"

namespace platform {

// The interpreter the user asked for: COMSPEC, else the system's own
// choice for the user (SHELL, and /bin/sh without it).
std::string CommandInterpreter();

// Why the system has no command interpreter to run at all (a page in a
// browser), as a sentence for the user; empty where it has one.
std::string WhyNoInterpreter();

// The file a program name stands for: itself when it names a path, else the
// first program of that name along PATH.
Result<std::string> FindProgram(const std::string& name);

// Starts the file directly (no command line, no arguments) and waits for it
// to end. Interrupt and quit belong to it meanwhile: the program itself
// ignores them until it has ended. A failure means it could not start.
Error RunAndWait(const std::string& file);

}  // namespace platform
