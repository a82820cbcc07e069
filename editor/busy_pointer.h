#pragma once

#include "toolkit/form.h"
#include "toolkit/window_description.h"

namespace vexlan {

// Shows the busy mouse pointer on a window for as long as it lives, so an
// exception on the way never leaves the window looking busy.
class BusyPointer {
  public:
    explicit BusyPointer(tk::Form& form) : form_(form) { form_.SetMousePointer(tk::kPointerBusy); }
    ~BusyPointer() { form_.SetMousePointer(tk::kPointerDefault); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    tk::Form& form_;
};

}  // namespace vexlan
