#include "toolkit/terminal/terminal_backend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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
    ChooseGrid();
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
    if (ioctl(out_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        SetTerminalSize(size.ws_col, size.ws_row);
    } else {
        SetTerminalSize(kScreenColumns, 25);
    }
}

void TerminalBackend::ShowFrame(const ScreenBuffer& frame, const Placement& placement) {
    holding_ = false;
    noticeShown_.clear();
    auto send = [this](std::string_view bytes) { return Write(bytes); };
    if (!console_) {
        writer_.Show(frame, placement, send);
        return;
    }
    ScreenBuffer shown = frame;
    console_->Adapt(shown);
    writer_.Show(shown, placement, send);
}

// The notice goes out again only when it changed.
void TerminalBackend::ShowNotice(const std::vector<std::string>& lines,
                                 const Placement& /*placement*/) {
    holding_ = false;
    if (lines == noticeShown_) return;
    auto send = [this](std::string_view bytes) { return Write(bytes); };
    noticeShown_ = writer_.ShowNotice(lines, send) ? lines : std::vector<std::string>();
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

void TerminalBackend::ForgetShown() {
    writer_.Invalidate();
    noticeShown_.clear();
}

void TerminalBackend::Beep() {
    if (GivenBack()) return;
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
    if (!GivenBack()) ShowPointerShape();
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
    if (traits_.windowTitle && started_ && !GivenBack() && !title_.empty())
        Write(WindowTitleSequence(title_));
}

bool TerminalBackend::GiveBack() {
    if (!started_) return false;
    gpm_.Disconnect();
    session::Restore();
    return true;
}

void TerminalBackend::SayOnGivenScreen(std::string_view line) {
    Write(std::string(line) + "\n");
}

void TerminalBackend::TakeBack() {
    ReturnToTerminal();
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
    Disturbed();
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

// Ctrl+Z stops the program, even while the notice shows; the rest is the screen's.
void TerminalBackend::AcceptDecoded(const std::vector<InputEvent>& events) {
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
        } else {
            Accept(event);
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
        Resized();
    }
}

void TerminalBackend::ReadInput() {
    char bytes[kReadChunk];
    ssize_t count = read(in_, bytes, sizeof bytes);
    if (count > 0) {
        AcceptDecoded(
            decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)), Clock::now()));
        writer_.SetSynchronized(decoder_.SynchronizedOutput());
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        closed_ = true;
    }
}

InputEvent TerminalBackend::WaitEvent(std::optional<Clock::time_point> deadline) {
    currentPaste_ = 0;
    for (;;) {
        if (std::optional<InputEvent> event = TakeQueued()) {
            currentPaste_ = event->type == InputEvent::kKey ? event->key.paste : 0;
            return *event;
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
            if (std::optional<InputEvent> mouse = gpm_.Read()) AcceptDecoded({*mouse});
        }
        AcceptDecoded(decoder_.Expire(Clock::now()));
    }
}

// Events decoded and not yet taken, after reading what the terminal (or gpm)
// has ready without waiting: bytes that make no event (a report of a mouse
// that did not move, a key's first bytes) do not hold the frame back.
bool TerminalBackend::InputPending() {
    if (HasQueued()) return true;
    if (closed_ || !started_ || GivenBack()) return false;
    pollfd watched[2] = {{in_, POLLIN, 0}, {gpm_.Fd(), POLLIN, 0}};
    if (poll(watched, 2, 0) <= 0) return false;
    if (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadInput();
    if (watched[1].revents & (POLLIN | POLLHUP | POLLERR)) {
        if (std::optional<InputEvent> mouse = gpm_.Read()) AcceptDecoded({*mouse});
    }
    return HasQueued();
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
