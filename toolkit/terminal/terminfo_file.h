#pragma once

#include <optional>
#include <string_view>

#include "toolkit/vt/terminfo.h"

namespace tk::terminal {

// The entry of a terminal type, from the first of its TerminfoFiles that is a
// regular file. Nothing when none is found, or the name could lead out of the
// places searched.
std::optional<TerminfoEntry> ReadTerminfo(std::string_view term, const Environment& env);

}  // namespace tk::terminal
