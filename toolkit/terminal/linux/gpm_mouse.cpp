#include "toolkit/terminal/gpm_mouse.h"

#include <gpm.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <iterator>

namespace tk::terminal {
namespace {

// Where gpm listens for its clients.
constexpr const char* kGpmSocket = "/dev/gpmctl";

// The console's shift state bits (KG_SHIFT, KG_CTRL, KG_ALT).
constexpr int kShiftBit = 1 << 0;
constexpr int kCtrlBit = 1 << 2;
constexpr int kAltBit = 1 << 3;

// True when something accepts a connection on gpm's socket (a socket left by
// a gpm that died does not).
bool GpmAnswers() {
    int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, kGpmSocket, sizeof address.sun_path - 1);
    bool answers = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return answers;
}

int HeldButton(int buttons) {
    if (buttons & GPM_B_LEFT) return 0;
    if (buttons & GPM_B_MIDDLE) return 1;
    if (buttons & GPM_B_RIGHT) return 2;
    return -1;
}

constexpr int kHookedSignals[] = {SIGTSTP, SIGWINCH};

}  // namespace

int KeepingStopAndResizeActions(const std::function<int()>& call) {
    sigset_t held;
    sigset_t before;
    sigemptyset(&held);
    for (int sig : kHookedSignals) sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &before);
    struct sigaction kept[std::size(kHookedSignals)];
    for (std::size_t i = 0; i < std::size(kHookedSignals); ++i)
        sigaction(kHookedSignals[i], nullptr, &kept[i]);
    const int result = call();
    for (std::size_t i = 0; i < std::size(kHookedSignals); ++i)
        sigaction(kHookedSignals[i], &kept[i], nullptr);
    // One that came meanwhile arrives now, to the program's handler.
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return result;
}

std::optional<InputEvent> GpmMouseEvent(int type, int buttons, int modifiers, int x, int y,
                                        int wheel) {
    int col = x - 1;
    int row = y - 1;
    if (col < 0 || row < 0) return std::nullopt;
    int shift = kShiftNone;
    if (modifiers & kShiftBit) shift |= kShift;
    if (modifiers & kCtrlBit) shift |= kCtrl;
    if (modifiers & kAltBit) shift |= kAlt;
    int bare = type & (GPM_MOVE | GPM_DRAG | GPM_DOWN | GPM_UP);
    // A wheel turn comes as a move that turned the wheel (up is positive) or,
    // by some of gpm's mouse types, as a press and release of a fourth or
    // fifth button, of which the press counts.
    if (wheel != 0)
        return InputEvent::Mouse(wheel > 0 ? MouseEvent::kWheelUp : MouseEvent::kWheelDown, col,
                                 row, 0, shift);
    if (buttons & (GPM_B_UP | GPM_B_DOWN)) {
        if (bare != GPM_DOWN) return std::nullopt;
        auto action = buttons & GPM_B_UP ? MouseEvent::kWheelUp : MouseEvent::kWheelDown;
        return InputEvent::Mouse(action, col, row, 0, shift);
    }
    int button = HeldButton(buttons);
    if (button < 0) return std::nullopt;
    switch (bare) {
        case GPM_DOWN:
            return InputEvent::Mouse(MouseEvent::kPress, col, row, button, shift);
        case GPM_UP:
            return InputEvent::Mouse(MouseEvent::kRelease, col, row, button, shift);
        case GPM_DRAG:
            return InputEvent::Mouse(MouseEvent::kDrag, col, row, button, shift);
        default:
            return std::nullopt;
    }
}

GpmMouse::~GpmMouse() {
    Disconnect();
}

bool GpmMouse::Connect() {
    if (connected_) return true;
    // Asked only where gpm answers: the library reports a failed connection on
    // standard error, over the screen.
    if (!GpmAnswers()) return false;
    Gpm_Connect wanted{};
    // Every event comes here, with any modifier; the moves go on to gpm as
    // well, which draws the pointer.
    wanted.eventMask = static_cast<unsigned short>(~0);
    wanted.defaultMask = GPM_MOVE | GPM_HARD;
    wanted.minMod = 0;
    wanted.maxMod = static_cast<unsigned short>(~0);
    int fd = KeepingStopAndResizeActions([&wanted] { return Gpm_Open(&wanted, 0); });
    // -2: the library would have xterm send its reports, which the decoder reads anyway.
    if (fd < 0) return false;
    connected_ = true;
    return true;
}

void GpmMouse::Disconnect() {
    if (!connected_) return;
    KeepingStopAndResizeActions(Gpm_Close);
    connected_ = false;
}

void GpmMouse::Reconnect() {
    if (!connected_) return;
    Disconnect();
    Connect();
}

int GpmMouse::Fd() const {
    return connected_ ? gpm_fd : -1;
}

std::optional<InputEvent> GpmMouse::Read() {
    if (!connected_) return std::nullopt;
    Gpm_Event event{};
    if (Gpm_GetEvent(&event) <= 0) {
        Disconnect();
        return std::nullopt;
    }
    // The pointer is the program's to draw while a button is held.
    if (event.type & GPM_DRAG) GPM_DRAWPOINTER(&event);
    return GpmMouseEvent(event.type, event.buttons, event.modifiers, event.x, event.y, event.wdy);
}

}  // namespace tk::terminal
