#pragma once

#include <cstddef>
#include <string>

// The process-wide hold on the terminal: its saved modes, raw mode, and the
// signal and terminate handlers that give it back whatever way the program
// ends. Handlers do only async-signal-safe work: they send a byte string
// prepared in advance and call tcsetattr.
namespace tk::terminal::session {

struct Sequences {
    // Sent before the setup when the terminal comes from the user's state (on
    // taking it and on returning after a give-back): saves what the restore
    // puts back, so it is never saved twice over a state of ours.
    std::string save;
    std::string setup;    // sent on taking the terminal and on every return to it
    std::string restore;  // sent on giving it back, before the saved modes
    // Sent late, by a timer, once work has been busy long enough to be seen
    // (see late_pointer.h); empty where the terminal is sent no pointer shape.
    std::string busyPointer;
};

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
