#pragma once

#include "toolkit/attributes.h"
#include "toolkit/input.h"
#include "toolkit/screen.h"

namespace tk {

// Something drawn over every window that takes the input while it is open:
// an opened menu, an opened drop-down list.
class Overlay {
  public:
    virtual ~Overlay() = default;
    virtual void Paint(ScreenBuffer& screen, const ScreenAttributes& attrs) const = 0;
    // Returns false to let the event go on to the windows below (it rarely should).
    virtual bool HandleKey(const KeyEvent& key) = 0;
    virtual bool HandleMouse(const MouseEvent& mouse) = 0;
};

}  // namespace tk
