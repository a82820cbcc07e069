#include "toolkit/terminal/session.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "platform/posix/pipe.h"
#include "platform/posix/write_all.h"
#include "toolkit/terminal/late_pointer.h"

namespace tk::terminal::session {
namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// What Ctrl+C and Ctrl+\ send while the terminal is the user's (the program
// ends, is stopped, or runs the interpreter): ignored from the moment it is
// given back until raw mode is set again, and after the last time to the end,
// so a key typed then ends nothing and loses nothing. The interpreter gets
// its own defaults when it starts.
constexpr int kKeySignals[] = {SIGINT, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kNoticeSignals[] = {SIGWINCH, SIGCONT, SIGTSTP};
// Further signals whose default action ends the program and that a user, a
// limit or a timer may send a terminal program. They are taken only while
// they keep that default, so a handler that someone else relies on (a
// profiler's SIGPROF) stays. Signals nobody sends it (the real-time ones,
// SIGPOLL without an owner, SIGPWR, SIGSTKFLT) get no handler. Where the
// terminal is sent a busy pointer, SIGALRM is also its timer's.
constexpr int kOtherEndingSignals[] = {SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE, SIGVTALRM,
                                       SIGPROF, SIGXCPU, SIGXFSZ, SIGTRAP, SIGSYS};
// The standard signals, the only ones given a handler.
constexpr int kSignalSlots = 32;
constexpr std::size_t kMaxRestoreBytes = 256;
// Room for the handlers when a stack overflow is what went wrong.
constexpr std::size_t kAlternateStackBytes = std::size_t{64} * 1024;

struct termios g_saved;
struct termios g_raw;
int g_in = -1;
int g_out = -1;
char g_restore[kMaxRestoreBytes];
std::size_t g_restoreLength = 0;
std::string g_save;
std::string g_setup;
// The console's screen device and what it showed when the terminal was taken.
int g_screenFd = -1;
std::vector<char> g_screen;
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[kSignalSlots];
bool g_installed[kSignalSlots];
std::terminate_handler g_previousTerminate = nullptr;
alignas(16) char g_alternateStack[kAlternateStackBytes];

std::atomic<bool> g_taken{false};
std::atomic<bool> g_active{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void Reinstall(int sig) {
    if (sig < kSignalSlots && g_installed[sig]) sigaction(sig, &g_previous[sig], nullptr);
}

void OnTermination(int sig) {
    int savedErrno = errno;
    Restore();
    // The signal is blocked while this runs: it arrives again, to the previous action, on return.
    Reinstall(sig);
    (void)raise(sig);
    errno = savedErrno;
}

void OnCrash(int sig, siginfo_t* info, void*) {
    Restore();
    Reinstall(sig);
    // A fault happens again when the instruction is retried, now to the previous
    // action with its own details; a signal that was sent has to be sent again.
    if (info == nullptr || info->si_code <= 0) (void)raise(sig);
}

// The busy pointer's timer, or a SIGALRM sent to end the program.
void OnAlarm(int sig, siginfo_t* info, void*) {
    int savedErrno = errno;
    if (!late_pointer::TakeSignal(info)) OnTermination(sig);
    errno = savedErrno;
}

void StopNow() {
    struct sigaction ours;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGTSTP, &standard, &ours);
    sigset_t stop;
    sigset_t before;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, &before);
    (void)raise(SIGTSTP);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
}

void OnNotice(int sig) {
    int savedErrno = errno;
    if (sig == SIGTSTP && !g_active.load()) {
        // The terminal is already given back (the interpreter runs): just stop.
        StopNow();
    } else if (g_pipe[1] >= 0) {
        char note = sig == SIGWINCH ? 'W' : sig == SIGCONT ? 'C' : 'T';
        ssize_t ignored = write(g_pipe[1], &note, 1);
        (void)ignored;
    }
    errno = savedErrno;
}

[[noreturn]] void OnTerminate() {
    Restore();
    if (g_previousTerminate) g_previousTerminate();
    std::abort();
}

bool IsDefault(const struct sigaction& action) {
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_DFL;
}

bool IsIgnored(const struct sigaction& action) {
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

bool IsOurs(const struct sigaction& action) {
    if (action.sa_flags & SA_SIGINFO)
        return action.sa_sigaction == OnCrash || action.sa_sigaction == OnAlarm;
    return action.sa_handler == OnTermination || action.sa_handler == OnNotice;
}

// Installs ours, taking the action it replaces in the same call, so a signal
// can never find ours installed with nothing recorded to hand it on to.
// `keep` says which previous actions stay: then the previous one goes back.
// Called with every signal blocked, so none arrives before that is settled.
void Install(int sig, struct sigaction action, bool (*keep)(const struct sigaction&)) {
    sigfillset(&action.sa_mask);
    action.sa_flags |= SA_RESTART | SA_ONSTACK;
    struct sigaction previous;
    if (sigaction(sig, &action, &previous) != 0) return;
    if (keep != nullptr && keep(previous)) {
        sigaction(sig, &previous, nullptr);
        return;
    }
    g_previous[sig] = previous;
    g_installed[sig] = true;
}

// A signal ignored by whoever started us (nohup) stays ignored.
void InstallUnlessIgnored(int sig, struct sigaction action) {
    Install(sig, action, IsIgnored);
}

// Taken only while it keeps its default action.
void InstallIfDefault(int sig, struct sigaction action) {
    Install(sig, action, [](const struct sigaction& seen) { return !IsDefault(seen); });
}

void EnsureAlternateStack() {
    stack_t current;
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    stack_t ours{};
    ours.ss_sp = g_alternateStack;
    ours.ss_size = sizeof g_alternateStack;
    sigaltstack(&ours, nullptr);
}

// The termination handler as installed, for the key signals to get it back.
struct sigaction TerminationAction() {
    struct sigaction termination {};
    termination.sa_handler = OnTermination;
    sigfillset(&termination.sa_mask);
    termination.sa_flags = SA_RESTART | SA_ONSTACK;
    return termination;
}

// Only signals we took: one ignored by whoever started us stays ignored, one
// someone else handles stays theirs. Safe in a signal handler.
void SetKeySignals(bool heeded) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    const struct sigaction termination = TerminationAction();
    for (int sig : kKeySignals) {
        struct sigaction current;
        if (!g_installed[sig] || sigaction(sig, nullptr, &current) != 0) continue;
        const bool ours = !(current.sa_flags & SA_SIGINFO) &&
                          (current.sa_handler == OnTermination || current.sa_handler == SIG_IGN);
        if (ours) sigaction(sig, heeded ? &termination : &ignore, nullptr);
    }
}

void InstallHandlers(bool pointerTimer) {
    EnsureAlternateStack();
    struct sigaction termination {};
    termination.sa_handler = OnTermination;
    struct sigaction crash {};
    crash.sa_sigaction = OnCrash;
    crash.sa_flags = SA_SIGINFO;
    struct sigaction notice {};
    notice.sa_handler = OnNotice;
    struct sigaction alarm {};
    alarm.sa_sigaction = OnAlarm;
    alarm.sa_flags = SA_SIGINFO;
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    for (int sig : kTerminationSignals) InstallUnlessIgnored(sig, termination);
    for (int sig : kCrashSignals) Install(sig, crash, nullptr);
    for (int sig : kNoticeSignals) Install(sig, notice, nullptr);
    for (int sig : kOtherEndingSignals)
        InstallIfDefault(sig, sig == SIGALRM && pointerTimer ? alarm : termination);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    g_previousTerminate = std::set_terminate(OnTerminate);
}

// The header's first two bytes are the console's rows and columns.
constexpr std::size_t kScreenHeader = 4;

void SaveConsoleScreen() {
    if (g_screenFd < 0) return;
    unsigned char header[kScreenHeader];
    if (pread(g_screenFd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) {
        g_screen.clear();
        return;
    }
    g_screen.resize(kScreenHeader + std::size_t{2} * header[0] * header[1]);
    ssize_t read = pread(g_screenFd, g_screen.data(), g_screen.size(), 0);
    if (read != static_cast<ssize_t>(g_screen.size())) g_screen.clear();
}

// Only onto a console of the same size; one resized meanwhile stays cleared.
void PutBackConsoleScreen() {
    if (g_screenFd < 0 || g_screen.empty()) return;
    char header[kScreenHeader];
    if (pread(g_screenFd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
        header[0] != g_screen[0] || header[1] != g_screen[1])
        return;
    ssize_t written = pwrite(g_screenFd, g_screen.data(), g_screen.size(), 0);
    (void)written;
}

void RemoveHandlers() {
    for (int sig = 0; sig < kSignalSlots; ++sig) {
        if (!g_installed[sig]) continue;
        g_installed[sig] = false;
        // A handler installed after ours is someone else's to remove.
        struct sigaction current;
        if (sigaction(sig, nullptr, &current) == 0 && IsOurs(current))
            sigaction(sig, &g_previous[sig], nullptr);
    }
    if (std::get_terminate() == OnTerminate) std::set_terminate(g_previousTerminate);
    g_previousTerminate = nullptr;
}

struct termios RawModes(struct termios modes) {
    modes.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // No ISIG: Ctrl+C and Ctrl+Z arrive as keys.
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    modes.c_cflag |= CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

// Raw mode; returns what the terminal is to be sent next: the setup, after
// the save when the terminal comes from the user's state. Handlers just
// installed heed the key signals already.
std::string Enter(bool handlersInstalled = false) {
    // The user's screen, only when the terminal is theirs; saved while inactive,
    // so a signal meanwhile finds nothing half-saved to put back.
    if (!g_active.load()) SaveConsoleScreen();
    // Active first, so a signal from here on restores.
    bool fromUsersState = !g_active.exchange(true);
    tcsetattr(g_in, TCSADRAIN, &g_raw);
    // Raw mode sends the keys as bytes; a signal now is someone's kill.
    if (!handlersInstalled) SetKeySignals(true);
    return fromUsersState ? g_save + g_setup : g_setup;
}

}  // namespace

bool Take(int inFd, int outFd, const Sequences& sequences, std::string& setup,
          std::string& whyNot) {
    if (g_taken.load()) {
        whyNot = "the terminal is already in use";
        return false;
    }
    if (sequences.restore.size() > kMaxRestoreBytes) {
        whyNot = "the terminal's restore sequence is too long";
        return false;
    }
    if (sequences.busyPointer.size() > late_pointer::kMaxSequenceBytes) {
        whyNot = "the terminal's busy pointer sequence is too long";
        return false;
    }
    if (tcgetattr(inFd, &g_saved) != 0) {
        whyNot = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
        return false;
    }
    if (platform::MakePipe(g_pipe, true) != 0) {
        whyNot = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    g_raw = RawModes(g_saved);
    g_in = inFd;
    g_out = outFd;
    std::copy_n(sequences.restore.data(), sequences.restore.size(), g_restore);
    g_restoreLength = sequences.restore.size();
    g_save = sequences.save;
    g_setup = sequences.setup;
    g_taken = true;
    InstallHandlers(!sequences.busyPointer.empty());
    // The timer is ours only where SIGALRM's handler is.
    late_pointer::Prepare(outFd, sequences.busyPointer, g_installed[SIGALRM]);
    setup = Enter(true);
    return true;
}

void Release() {
    if (!g_taken.load()) return;
    Restore();
    late_pointer::Close();
    RemoveHandlers();
    for (int& fd : g_pipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    if (g_screenFd >= 0) close(g_screenFd);
    g_screenFd = -1;
    g_screen.clear();
    g_taken = false;
}

void Restore() {
    // The restore puts the normal pointer back; the timer must not send the busy one after it.
    (void)late_pointer::Stop();
    if (!g_active.exchange(false)) return;
    // Before the modes that let the keys send signals.
    SetKeySignals(false);
    // A terminal that is gone takes nothing; there is nobody left to tell.
    (void)platform::WriteAll(g_out, g_restore, g_restoreLength);
    tcsetattr(g_in, TCSAFLUSH, &g_saved);
    PutBackConsoleScreen();
}

void Reenter() {
    if (!g_taken.load()) return;
    const std::string bytes = Enter();
    (void)late_pointer::Write(bytes);
}

void KeepConsoleScreen(int screenFd) {
    if (g_screenFd >= 0) close(g_screenFd);
    g_screenFd = screenFd;
}

int WakeFd() {
    return g_pipe[0];
}

void StopProcess() {
    StopNow();
}

}  // namespace tk::terminal::session
