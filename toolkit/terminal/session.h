#pragma once

#include <cstddef>
#include <string>

#include "toolkit/vt/sequences.h"

// The process-wide hold on the terminal: its saved modes, raw mode, and the
// signal and terminate handlers that give it back whatever way the program
// ends. Handlers do only async-signal-safe work: they send a byte string
// prepared in advance and call tcsetattr.
namespace tk::terminal::session {

// Prepared by the codec (vt/sequences.h) from what the terminal can do.
using terminal::Sequences;

// On a Linux virtual console with its screen device (/dev/vcsaN) open for
// reading and writing: what the console shows is saved on taking the
// terminal and put back on giving it back, for want of an alternate screen.
// The session owns the descriptor from now on. Called before Take.
void KeepConsoleScreen(int screenFd);

// Saves the terminal's modes, installs the handlers and enters raw mode; the
// setup is left in `setup` for the caller to send with its first frame, in
// one write. False (with the reason) when that is not possible.
bool Take(int inFd, int outFd, const Sequences& sequences, std::string& setup, std::string& whyNot);
// Gives the terminal back for good and removes the handlers; interrupt and
// quit stay ignored until the process ends.
void Release();

// Gives the terminal back: the restore bytes, then the saved modes. Does
// nothing when it is already given back. Safe in a signal handler. From here
// until Reenter, interrupt and quit (Ctrl+C, Ctrl+\ typed now) are ignored.
void Restore();
// Raw mode and the setup again, after a Restore or after the process was
// stopped and continued by someone else (who may have reset the terminal's
// modes, but left what the save saved); then interrupt and quit end the
// program again, as a kill sends them.
void Reenter();

// The read end of the pipe the handlers write to: 'W' resized, 'C' continued, 'T' asked to stop.
int WakeFd();
// Stops the process as a suspend key does, returning once it is continued.
// The caller gives the terminal back first.
void StopProcess();

}  // namespace tk::terminal::session
