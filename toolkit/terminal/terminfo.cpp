// The one question put to the terminfo database: how many colours a
// terminal type shows.
#include "toolkit/terminal/traits.h"

// After our own headers: it defines capability names as macros.
#include <curses.h>
#include <term.h>

namespace tk::terminal {

int TerminfoColors(const char* term) {
    if (term == nullptr || *term == '\0') return -1;
    int error = 0;
    // No file descriptor: only the description is wanted, not the terminal's size.
    if (setupterm(term, -1, &error) != OK) return -1;
    int colors = tigetnum(const_cast<char*>("colors"));
    del_curterm(cur_term);
    cur_term = nullptr;
    // -1: the type has no colours; -2: the name is no number capability.
    if (colors == -2) return -1;
    return colors < 0 ? 0 : colors;
}

}  // namespace tk::terminal
