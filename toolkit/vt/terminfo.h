#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tk::terminal {

// What a terminal type's terminfo entry says that the writer uses.
struct TerminfoEntry {
    int colors = 0;               // colors: 0 when the entry names none
    bool backColorErase = false;  // bce: erasing takes the background colour set
    bool eraseChars = false;      // ech: CSI n X blanks cells
    bool insertChars = false;     // ich: CSI n @ shifts the rest of the row right
    bool deleteChars = false;     // dch: CSI n P shifts the rest of the row left
    friend bool operator==(const TerminfoEntry&, const TerminfoEntry&) = default;
};

// Reads a compiled terminfo entry (16-bit or 32-bit numbers); nothing when
// the bytes are no such entry.
std::optional<TerminfoEntry> ParseTerminfo(std::string_view bytes);

// Reads an environment variable: nullptr when it is not set.
using Environment = std::function<const char*(const char*)>;

// The files that may hold a terminal type's entry, in the order ncurses
// looks: TERMINFO, ~/.terminfo, TERMINFO_DIRS (an empty part standing for
// the system's places), then /etc/terminfo, /lib/terminfo and
// /usr/share/terminfo. None when the name could lead out of those places.
// Reading them is the session's (terminal/terminfo_file.h).
std::vector<std::string> TerminfoFiles(std::string_view term, const Environment& env);

}  // namespace tk::terminal
