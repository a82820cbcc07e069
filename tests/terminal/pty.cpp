/*
 * Runs a child on a pseudo-terminal and plays its output into a terminal emulator, keeping the raw
 * bytes as well. Start forks: the child takes the slave side as its terminal, gets a cleaned
 * environment and runs a function or a program, while the parent keeps the master and the read end
 * of a report pipe. Nothing is read in the background: the screen, the output and the reports
 * advance only in Pump, which the waiting methods and Drain call, so a test has to wait before it
 * looks. With job control on, a small parent stands between, and the pid held here is that
 * parent's, not the job's.
 */
#include "terminal/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/posix/write_all.h"

namespace tk::terminal::testing {
namespace {

// The write end of the report pipe. Start sets it in the child after the fork, so it stays -1 in
// the test's own process.
int g_reportFd = -1;

// Variables of the test's own terminal that would mislead the child.
constexpr const char* kInheritedTerminalVariables[] = {"TERM",
                                                       "TMUX",
                                                       "STY",
                                                       "XTERM_VERSION",
                                                       "TERM_PROGRAM",
                                                       "TERM_PROGRAM_VERSION",
                                                       "KITTY_WINDOW_ID",
                                                       "SSH_TTY",
                                                       "LC_ALL",
                                                       "LC_CTYPE",
                                                       "LANG",
                                                       "VEXLAN_ESC_DELAY",
                                                       "COLUMNS",
                                                       "LINES",
                                                       "COLORTERM",
                                                       "NO_COLOR",
                                                       "VEXLAN_COLORS"};

void WriteAll(int fd, std::string_view bytes) {
    (void)platform::WriteAll(fd, bytes.data(), bytes.size());
}

// A minimal job-control parent: the job runs in its own foreground process
// group; when it stops, this takes the terminal back, reports the modes it
// found, and continues the job on SIGUSR1.
[[noreturn]] void RunUnderJobControl(const std::function<int()>& body,
                                     const struct termios& modesAtStart) {
    (void)signal(SIGTTOU, SIG_IGN);
    // As a shell does: the keys' signals are for the job in the foreground.
    (void)signal(SIGINT, SIG_IGN);
    (void)signal(SIGQUIT, SIG_IGN);
    // SIGUSR1 would end this process by default. Blocked before the fork, a signal that comes
    // early stays pending until sigwait takes it; the job inherits the mask and has to unblock it.
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    sigprocmask(SIG_BLOCK, &usr1, nullptr);
    // Holds the job back until it owns the terminal. Without it the body could read the terminal
    // from a background group and be stopped.
    int go[2];
    if (pipe(go) != 0) _exit(120);
    pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        char ready;
        while (read(go[0], &ready, 1) < 0 && errno == EINTR) {
        }
        (void)signal(SIGTTOU, SIG_DFL);
        (void)signal(SIGINT, SIG_DFL);
        (void)signal(SIGQUIT, SIG_DFL);
        sigprocmask(SIG_UNBLOCK, &usr1, nullptr);
        _exit(body());
    }
    // Both sides set the group, so it exists whichever of them runs first.
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    WriteAll(go[1], "g");
    for (;;) {
        int status = 0;
        if (waitpid(job, &status, WUNTRACED) < 0) _exit(121);
        if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
        // The shells' convention: a job ended by SIGTERM (15) gives 128 + 15 = 143.
        if (WIFSIGNALED(status)) _exit(128 + WTERMSIG(status));
        if (!WIFSTOPPED(status)) continue;
        tcsetpgrp(STDIN_FILENO, getpgrp());
        struct termios now;
        // Read before the modes are set back below, or the report would describe this parent's own
        // work.
        tcgetattr(STDIN_FILENO, &now);
        PtyProcess::Report(SameModes(now, modesAtStart) ? "stopped, modes restored"
                                                        : "stopped, modes not restored");
        // As a shell does when it takes the terminal back.
        tcsetattr(STDIN_FILENO, TCSADRAIN, &modesAtStart);
        WriteAll(STDOUT_FILENO, "\x1b[?1049l$ ");
        int sig = 0;
        sigwait(&usr1, &sig);
        // The terminal changes hands before SIGCONT, so the job wakes in the foreground.
        tcsetpgrp(STDIN_FILENO, job);
        kill(job, SIGCONT);
    }
}

}  // namespace

bool SameModes(const struct termios& a, const struct termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::string EditorBinary() {
    return std::string(VEXLAN_BINARY_DIR) + "/vexlan-editor";
}

bool AnswerNoSavedGame(PtyProcess& child) {
    constexpr std::string_view kNotice = "No saved game (SAVE1.GAM";
    if (!child.WaitForText(kNotice)) return false;
    child.Send("\r");
    return child.WaitUntil([&] { return child.Screen().Find(kNotice).first == -1; }) &&
           child.WaitForQuiet();
}

void PtyProcess::Report(std::string_view line) {
    std::string text(line);
    text += '\n';
    WriteAll(g_reportFd, text);
}

PtyProcess::PtyProcess(const Options& options, const std::function<int()>& body) {
    Start(options, body);
}

PtyProcess::PtyProcess(const Options& options, const std::vector<std::string>& argv) {
    // The lambda holds its own copy of argv, so the pointers collected from it stay valid until
    // execv. No PATH is searched, so the first argument must be a path. execv returns only on
    // failure, and 127 then becomes the exit status.
    Start(options, [argv] {
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        std::perror("execv");
        return 127;
    });
}

void PtyProcess::Start(const Options& options, const std::function<int()>& body) {
    screen_ = std::make_unique<Emulator>(options.rows, options.columns, options.alternateScreen);
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("openpty failed");
    tcgetattr(slave, &modesAtStart_);
    int report[2];
    if (pipe(report) != 0) throw std::runtime_error("pipe failed");

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        close(master_);
        close(report[0]);
        g_reportFd = report[1];
        if (login_tty(slave) != 0) _exit(122);
        // Cleared before the options are applied, so a variable given by the test survives.
        for (const char* name : kInheritedTerminalVariables) unsetenv(name);
        for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
        struct rlimit noCore {};
        setrlimit(RLIMIT_CORE, &noCore);
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
            _exit(123);
        if (options.jobControl) RunUnderJobControl(body, modesAtStart_);
        // _exit skips the exit handlers and the unflushed stdio buffers copied from the test
        // process.
        _exit(body());
    }
    // While the parent held the slave open, the master would not hang up after the child's end,
    // and WaitForExit would time out.
    close(slave);
    close(report[1]);
    reportRead_ = report[0];
    // Pump reads until nothing is left; on a blocking descriptor that last read would hang.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(reportRead_, F_SETFL, fcntl(reportRead_, F_GETFL) | O_NONBLOCK);
}

PtyProcess::~PtyProcess() {
    // Once the child is reaped its pid may belong to another process, so it is signalled only
    // before that.
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (reportRead_ >= 0) close(reportRead_);
}

void PtyProcess::Send(std::string_view bytes) {
    WriteAll(master_, bytes);
}

void PtyProcess::Resize(int rows, int columns) {
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    screen_->Resize(rows, columns);
    // Setting a changed size makes the kernel send SIGWINCH to the foreground process group. Old
    // output not yet read is fed to the emulator at its new size.
    ioctl(master_, TIOCSWINSZ, &size);
}

void PtyProcess::Signal(int sig) {
    // Under job control this reaches the job-control parent: SIGUSR1 sent here continues a stopped
    // job.
    kill(pid_, sig);
}

struct termios PtyProcess::Modes() const {
    struct termios modes {};
    tcgetattr(master_, &modes);
    return modes;
}

void PtyProcess::Pump(std::chrono::milliseconds timeout) {
    pollfd watched[2] = {{master_, POLLIN, 0}, {reportRead_, POLLIN, 0}};
    if (poll(watched, 2, static_cast<int>(timeout.count())) <= 0) return;
    char bytes[8192];
    ssize_t count;
    while ((count = read(master_, bytes, sizeof bytes)) > 0) {
        output_.append(bytes, static_cast<std::size_t>(count));
        screen_->Feed(std::string_view(bytes, static_cast<std::size_t>(count)));
    }
    // On Linux the master gives EIO once no slave is open and all is read; EAGAIN only means
    // nothing for now.
    if (count < 0 && errno == EIO) hungUp_ = true;
    while ((count = read(reportRead_, bytes, sizeof bytes)) > 0) {
        reportBuffer_.append(bytes, static_cast<std::size_t>(count));
        // A read of "a", newline, "b" adds the report "a" and leaves "b" in the buffer until its
        // own newline comes.
        for (std::size_t end; (end = reportBuffer_.find('\n')) != std::string::npos;) {
            reports_.push_back(reportBuffer_.substr(0, end));
            reportBuffer_.erase(0, end + 1);
        }
    }
    // Hung up (every writer gone): nothing more will come, so do not spin on it.
    if ((watched[0].revents & POLLHUP) && !(watched[0].revents & POLLIN) && timeout.count() > 0)
        usleep(static_cast<useconds_t>(std::min<long long>(timeout.count(), 20) * 1000));
}

bool PtyProcess::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms) return false;
        // Short slices, because not every condition comes with output: a child's exit is noticed
        // at the next test, about 50 ms later at most.
        Pump(std::min(left, 50ms));
    }
    return true;
}

bool PtyProcess::WaitForText(std::string_view utf8, std::chrono::milliseconds timeout) {
    return WaitUntil([&] { return screen_->Text().find(utf8) != std::string::npos; }, timeout);
}

bool PtyProcess::WaitForReport(std::string_view line, std::chrono::milliseconds timeout) {
    return WaitUntil(
        [&] {
            // Earlier reports count too, until ClearReports drops them.
            for (const std::string& report : reports_)
                if (report == line) return true;
            return false;
        },
        timeout);
}

bool PtyProcess::WaitForExit(std::chrono::milliseconds timeout) {
    // This wait and the one for the hang-up each get the full timeout, so the default 10 s can
    // become 20.
    bool ended = WaitUntil(
        [&] {
            if (exited_) return true;
            // A child can be reaped only once, so exited_ keeps the answer for later calls and for
            // the destructor.
            if (waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
            return exited_;
        },
        timeout);
    // The last bytes a program writes before it ends can still be on their way
    // through the terminal's buffers when it is reaped, the longer the busier
    // the machine: read until the terminal says nothing is left, not for a while.
    return ended && WaitUntil([&] { return hungUp_; }, timeout);
}

bool PtyProcess::WaitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t seen = output_.size();
    // The silence is counted from the call, so even an idle child takes the full 150 ms by
    // default.
    auto lastOutput = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        Pump(10ms);
        auto now = std::chrono::steady_clock::now();
        if (output_.size() != seen) {
            seen = output_.size();
            lastOutput = now;
        } else if (now - lastOutput >= quiet) {
            return true;
        }
    }
    return false;
}

void PtyProcess::Drain(std::chrono::milliseconds time) {
    auto deadline = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < deadline) Pump(10ms);
}

}  // namespace tk::terminal::testing
