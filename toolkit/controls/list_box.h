#pragma once

#include "toolkit/control.h"

namespace tk {

// Rows of items a list box shows at once (inside its frame when it has room for one).
int ListVisibleRows(const Control& list);

// Moves the top item so that `position` is in view.
void ListScrollIntoView(Control& list, int position);

}  // namespace tk
