#include "toolkit/terminal/terminal_backend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/interpreter.h"
#include "toolkit/terminal/console_shift.h"
#include "toolkit/terminal/late_pointer.h"
#include "toolkit/terminal/linux_console.h"
#include "toolkit/terminal/session.h"
#include "toolkit/terminal/terminal.h"
#include "toolkit/terminal/terminfo_file.h"
#include "toolkit/vt/sequences.h"
#include "toolkit/window_description.h"

namespace tk::terminal {
namespace {

constexpr std::size_t kReadChunk = 4096;

bool IsSuspendKey(const InputEvent& event) {
    return event.type == InputEvent::kKey && event.key.keyCode == 'Z' && event.key.shift == kCtrl;
}

int MillisecondsUntil(Clock::time_point deadline) {
    auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    // Round up, so the wait never ends just before the deadline and spins.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<long long>(ms, 60'000));
}

}  // namespace

TerminalBackend::TerminalBackend(int inFd, int outFd, TerminalTraits traits)
    : in_(inFd),
      out_(outFd),
      traits_(std::move(traits)),
      writer_(traits_),
      decoder_(DecoderOptions{traits_.escDelay, traits_.utf8}) {}

TerminalBackend::~TerminalBackend() {
    if (started_) session::Release();
}

bool TerminalBackend::Start(std::string& whyNot) {
    MeasureTerminal();
    rows_ = ChooseGridRows(terminalRows_);
    last_ = ScreenBuffer(rows_);
    Place();
    if (traits_.virtualConsole) session::KeepConsoleScreen(linux_console::OpenScreen(out_));
    if (!session::Take(in_, out_, TerminalSequences(traits_), held_, whyNot)) {
        session::KeepConsoleScreen(-1);
        return false;
    }
    started_ = true;
    // The setup and the title wait for the first frame: the terminal gets one write.
    holding_ = true;
    ReadConsoleFont();
    if (traits_.virtualConsole) gpm_.Connect();
    SendTitle();
    Redraw();
    return true;
}

bool TerminalBackend::Write(std::string_view bytes) {
    if (holding_ || !held_.empty()) {
        held_ += bytes;
        if (holding_) return true;
        bytes = held_;
    }
    // A terminal that is gone takes nothing; the next read finds the input closed too.
    bool sent = late_pointer::Write(bytes);
    held_.clear();
    return sent;
}

void TerminalBackend::MeasureTerminal() {
    struct winsize size {};
    terminalColumns_ = kScreenColumns;
    terminalRows_ = 25;
    if (ioctl(out_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        terminalColumns_ = size.ws_col;
        terminalRows_ = size.ws_row;
    }
}

// The view for the terminal's size and the last frame's active window.
void TerminalBackend::Place() {
    placement_ = PlaceView(terminalColumns_, terminalRows_, rows_, last_.activeArea,
                           last_.wantedArea, placement_);
}

// Shows the last frame, or the notice when its active window does not fit.
void TerminalBackend::Show() {
    if (suspended_ || !haveFrame_) return;
    holding_ = false;
    auto send = [this](std::string_view bytes) { return Write(bytes); };
    if (!placement_.fits) {
        std::vector<std::string> notice = TooSmallNotice(placement_);
        if (notice == noticeShown_) return;
        noticeShown_ = writer_.ShowNotice(notice, send) ? notice : std::vector<std::string>();
        return;
    }
    noticeShown_.clear();
    if (!console_) {
        writer_.Show(last_, placement_, send);
        return;
    }
    ScreenBuffer shown = last_;
    console_->Adapt(shown);
    writer_.Show(shown, placement_, send);
}

// The console's font decides which glyphs and colours it can show; it may
// have been changed while the terminal was given back (setfont in the shell).
void TerminalBackend::ReadConsoleFont() {
    if (!traits_.virtualConsole) return;
    std::optional<ConsoleFont> font = linux_console::ReadFont(out_);
    if (font) {
        console_.emplace(*font);
    } else {
        console_.reset();
    }
    writer_.SetGlyphs(console_ && traits_.utf8 ? console_->Glyphs() : nullptr);
}

void TerminalBackend::Redraw() {
    writer_.Invalidate();
    noticeShown_.clear();
    Show();
}

void TerminalBackend::Present(const ScreenBuffer& frame) {
    last_ = frame;
    haveFrame_ = true;
    Place();
    Show();
}

void TerminalBackend::Beep() {
    if (suspended_) return;
    // The characters a box rejects from one paste beep once, not once each.
    if (currentPaste_ != 0) {
        if (currentPaste_ == beepedPaste_) return;
        beepedPaste_ = currentPaste_;
    }
    Write("\a");
}

void TerminalBackend::SetPointerShape(int shape) {
    if (traits_.busyPointer.empty()) return;
    pointerShape_ = shape;
    if (!suspended_) ShowPointerShape();
}

// The busy pointer only for work that lasts long enough to be seen: the
// timer sends it late, and the normal one follows only where it went out.
void TerminalBackend::ShowPointerShape() {
    if (pointerShape_ == kPointerBusy) {
        late_pointer::Start();
    } else if (late_pointer::Stop()) {
        Write(PointerShapeSequence(traits_.normalPointer));
    }
}

void TerminalBackend::SetTitle(const std::string& title) {
    title_ = title;
    SendTitle();
}

// The title again after the terminal was given back, which put the user's back.
void TerminalBackend::SendTitle() {
    if (traits_.windowTitle && started_ && !suspended_ && !title_.empty())
        Write(WindowTitleSequence(title_));
}

void TerminalBackend::Suspend() {
    if (suspended_ || !started_) return;
    gpm_.Disconnect();
    session::Restore();
    suspended_ = true;
}

void TerminalBackend::Resume() {
    if (!suspended_) return;
    suspended_ = false;
    ReturnToTerminal();
}

platform::Error TerminalBackend::RunInteractive(const std::string& program) {
    platform::Result<std::string> file = platform::FindProgram(program);
    if (file.Failed()) return file.GetError();  // said on the screen still shown
    Suspend();
    Write("Type exit to return.\n");
    platform::Error error = platform::RunAndWait(*file);
    Resume();
    return error;
}

// Sets the terminal up again after it was given back, redraws everything and
// tells the toolkit the screen was disturbed.
void TerminalBackend::ReturnToTerminal() {
    session::Reenter();
    ReadConsoleFont();
    if (traits_.virtualConsole) gpm_.Connect();
    // Whoever had the terminal may have put its pointer back: work still going on starts over.
    (void)late_pointer::Stop();
    ShowPointerShape();
    SendTitle();
    MeasureTerminal();
    Place();
    Redraw();
    queue_.push_back(InputEvent::Of(InputEvent::kRedraw));
}

void TerminalBackend::StopAndContinue() {
    gpm_.Disconnect();
    session::Restore();
    session::StopProcess();
    // Being continued queued a note of its own; this return covers it.
    char notes[64];
    while (read(session::WakeFd(), notes, sizeof notes) > 0) {
    }
    ReturnToTerminal();
}

void TerminalBackend::Accept(const std::vector<InputEvent>& events) {
    // On the console Shift+Tab and the shifted arrows come as the plain keys:
    // the kernel says whether Shift is down, once for the bytes just read.
    std::optional<int> consoleShift;
    for (InputEvent event : events) {
        if (traits_.virtualConsole && event.type == InputEvent::kKey &&
            console_shift::AsksForShift(event.key)) {
            if (!consoleShift) consoleShift = linux_console::ShiftState(in_);
            event.key = console_shift::WithShift(event.key, *consoleShift);
        }
        if (IsSuspendKey(event)) {
            StopAndContinue();
        } else if (event.type == InputEvent::kKey && !placement_.fits) {
            // Only the notice is on screen: a key must not act on windows nobody sees.
        } else if (event.type == InputEvent::kKey && event.key.keyCode == 'L' &&
                   event.key.shift == kCtrl) {
            Redraw();  // Ctrl+L: paint the whole screen again, as terminal programs do
        } else if (event.type == InputEvent::kMouse) {
            if (auto mouse = MouseOnGrid(event.mouse, placement_)) {
                InputEvent moved = event;
                moved.mouse = *mouse;
                queue_.push_back(moved);
            }
        } else {
            queue_.push_back(event);
        }
    }
}

void TerminalBackend::ReadNotices() {
    char notes[64];
    bool resized = false;
    bool continued = false;
    bool stopAsked = false;
    ssize_t count;
    while ((count = read(session::WakeFd(), notes, sizeof notes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            resized |= notes[i] == 'W';
            continued |= notes[i] == 'C';
            stopAsked |= notes[i] == 'T';
        }
    }
    if (stopAsked) {
        StopAndContinue();
    } else if (continued) {
        // Stopped by someone else: whoever had the terminal meanwhile may have changed it.
        ReturnToTerminal();
    } else if (resized) {
        gpm_.Reconnect();
        MeasureTerminal();
        Place();
        Redraw();
        queue_.push_back(InputEvent::Of(InputEvent::kResize));
    }
}

void TerminalBackend::ReadInput() {
    char bytes[kReadChunk];
    ssize_t count = read(in_, bytes, sizeof bytes);
    if (count > 0) {
        Accept(
            decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)), Clock::now()));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        closed_ = true;
    }
}

InputEvent TerminalBackend::WaitEvent(std::optional<Clock::time_point> deadline) {
    currentPaste_ = 0;
    for (;;) {
        if (!queue_.empty()) {
            InputEvent event = queue_.front();
            queue_.pop_front();
            currentPaste_ = event.type == InputEvent::kKey ? event.key.paste : 0;
            return event;
        }
        if (closed_ || !started_) return InputEvent::Of(InputEvent::kClosed);
        if (deadline && Clock::now() >= *deadline) return InputEvent::Of(InputEvent::kTimer);

        // The sooner of the caller's deadline and the decoder's (a lone Esc, a paste left open).
        std::optional<Clock::time_point> wake = decoder_.Deadline();
        if (deadline && (!wake || *deadline < *wake)) wake = deadline;
        // gpm's connection where there is one; poll passes a -1 by.
        pollfd watched[3] = {
            {in_, POLLIN, 0}, {session::WakeFd(), POLLIN, 0}, {gpm_.Fd(), POLLIN, 0}};
        int ready = poll(watched, 3, wake ? MillisecondsUntil(*wake) : -1);
        if (ready < 0 && errno != EINTR) {
            closed_ = true;
            continue;
        }
        if (ready > 0 && (watched[1].revents & POLLIN)) ReadNotices();
        if (ready > 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR))) ReadInput();
        if (ready > 0 && (watched[2].revents & (POLLIN | POLLHUP | POLLERR))) {
            if (std::optional<InputEvent> mouse = gpm_.Read()) Accept({*mouse});
        }
        Accept(decoder_.Expire(Clock::now()));
    }
}

std::unique_ptr<tk::Backend> Open(std::string& whyNot, const char* escDelayVariable,
                                  const char* colorsVariable) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        whyNot = "standard input and output are not a terminal";
        return nullptr;
    }
    Environment env = [](const char* name) { return std::getenv(name); };
    if (auto reason = UnusableTerminal(env)) {
        whyNot = *reason;
        return nullptr;
    }
    auto backend = std::make_unique<TerminalBackend>(
        STDIN_FILENO, STDOUT_FILENO,
        DetectTraits(env, escDelayVariable, colorsVariable, ReadTerminfo(env("TERM"), env),
                     linux_console::IsVirtualConsole(STDOUT_FILENO)));
    if (!backend->Start(whyNot)) return nullptr;
    return backend;
}

void Restore() {
    session::Restore();
}

}  // namespace tk::terminal
