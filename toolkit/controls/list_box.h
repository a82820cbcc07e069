#pragma once

#include "toolkit/control.h"

namespace tk {

// Rows of items a list box shows at once (inside its frame when it has room for one).
int ListVisibleRows(const Control& list);

// Moves the top item so that `position` is in view.
void ListScrollIntoView(Control& list, int position);

// The next item after `from` (wrapping) whose text starts with the character
// `ch`, upper and lower case alike; -1 when none does.
int ListNextStartingWith(const Control& list, int from, int ch);

}  // namespace tk
