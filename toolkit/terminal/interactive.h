#pragma once

#include <string>

// Starting the interactive program the toolkit asks for, on a terminal that
// has been given back for it.
namespace tk::terminal {

// The file a program name stands for: itself when it has a slash, else the
// first executable of that name along PATH. Empty, with the errno in
// `error`, when there is none.
std::string FindProgram(const std::string& name, int& error);

// Starts the file directly (no command line, no arguments) and waits for it
// to end. Interrupt and quit belong to it meanwhile. Returns 0, or the errno
// of a failed start.
int SpawnAndWait(const std::string& file);

}  // namespace tk::terminal
