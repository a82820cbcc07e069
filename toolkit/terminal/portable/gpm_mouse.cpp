// Where there is no Linux console there is no gpm: the console's mouse never
// connects, and the terminal's own mouse reports are all there is.
#include "toolkit/terminal/gpm_mouse.h"

namespace tk::terminal {

GpmMouse::~GpmMouse() {
    Disconnect();
}

bool GpmMouse::Connect() {
    return false;
}

void GpmMouse::Disconnect() {
    connected_ = false;
}

void GpmMouse::Reconnect() {}

int GpmMouse::Fd() const {
    return -1;
}

std::optional<InputEvent> GpmMouse::Read() {
    return std::nullopt;
}

}  // namespace tk::terminal
