#pragma once

#include <string>

#include "platform/windows/win32.h"

// The console as the user had it and as the editor uses it, one per
// process, so that a control event (Ctrl+C, Ctrl+Break, the window closed,
// log-off, shut-down), an unhandled exception or std::terminate can put it
// back from wherever the program is: the user's screen buffer active again,
// the input modes, the palette, the code pages and the title as they were.
namespace tk::windows::session {

// Takes the console: saves its state, makes a screen buffer of our own the
// size of the window and active (the console's alternate screen), with the
// VGA palette where the console lets a program set one, and sets the input
// modes (window and mouse events on; quick edit, line input, echo and
// Ctrl+C processing off). False with the reason when there is no console.
bool Take(std::string& whyNot);

// Puts the console back and forgets it (the backend's end).
void Release();

// Puts the console back as it was; does nothing when it is back already.
// Safe from any thread, as the control handler runs on one of its own.
void Restore();

// Takes the console again after Restore (the interpreter has ended).
void Reenter();

// The console's title while it is ours (the user's comes back with it).
void SetTitle(const std::wstring& title);

// Whether the console is ours now.
bool Active();

HANDLE Input();
// Our screen buffer.
HANDLE Screen();
// The buffer that was active when the console was taken.
HANDLE UserScreen();

}  // namespace tk::windows::session
