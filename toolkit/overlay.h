#pragma once

#include "toolkit/attributes.h"
#include "toolkit/input.h"
#include "toolkit/screen.h"

namespace tk {

// Something drawn over every window that takes the input while it is open:
// an opened menu, an opened drop-down list. Its owner (the menu bar, the
// drop-down list's box) stays alive while it is open: the overlays close
// before any window hides or goes.
class Overlay {
  public:
    virtual ~Overlay() = default;
    virtual void Paint(ScreenBuffer& screen, const ScreenAttributes& attrs) const = 0;
    // Returns false to let the event go on to the windows below (it rarely should).
    virtual bool HandleKey(const KeyEvent& key) = 0;
    virtual bool HandleMouse(const MouseEvent& mouse) = 0;
    // It closed, whatever closed it (a choice, Esc, its window hiding or
    // going, the program's end): the last moment it touches its owner. It
    // gets no more events, and lives on only until the running dispatch returns.
    virtual void Closed() {}
};

}  // namespace tk
