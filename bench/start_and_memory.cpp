// Start to first frame and peak memory of terminal programs, side by side:
// each program runs on a pseudo-terminal, round after round in turn so a busy
// machine slows them all alike, and the medians are printed as ratios to the
// first program named.
//
// The first frame is over when the program has been silent for a while; its
// time is that of the last output before the silence. Then the program's keys
// are sent one at a time, each answered in the same way, and its peak
// resident memory (VmHWM) is read before it is ended. What it sent must hold
// a given text, so a key that no longer does what it did cannot go unseen.
//
// Usage: bench_start_and_memory ROWS RUNS DIR NAME KEYS SHOWN PROGRAM [ARG...] [-- NAME ...]
// KEYS are comma-separated writes, with \e for Escape and \r for Enter; SHOWN
// is the text the program must have sent; "-" is none.
//    or: bench_start_and_memory --first-frame ROWS DIR PROGRAM [ARG...]
// prints what the program sends until its first silence (its first frame),
// for a program that writes the same bytes to be measured beside it.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Longer than any pause inside a program's first frame, short enough for many rounds.
constexpr int kSilenceMs = 60;
constexpr int kGiveUpMs = 5000;

struct Program {
    std::string name;
    std::vector<std::string> keys;
    std::string shown;
    std::vector<std::string> argv;
    std::vector<double> startMs;
    std::vector<long> peakKiB;
    std::string failure;
    double msMedian = 0;
    double mibMedian = 0;
};

std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        out += next == 'e' ? '\x1b' : next == 'r' ? '\r' : next == 'n' ? '\n' : next;
    }
    return out;
}

std::vector<std::string> SplitKeys(const std::string& keys) {
    std::vector<std::string> writes;
    if (keys == "-") return writes;
    std::size_t at = 0;
    while (at <= keys.size()) {
        std::size_t end = std::min(keys.find(',', at), keys.size());
        if (end > at) writes.push_back(Unescape(keys.substr(at, end - at)));
        at = end + 1;
    }
    return writes;
}

// Reads until the program has said nothing for kSilenceMs, noting when its
// last output arrived. False when it sent nothing or closed the terminal.
bool WaitForSilence(int master, Clock::time_point& lastOutput, std::string& received) {
    bool any = false;
    auto gaveUp = Clock::now() + std::chrono::milliseconds(kGiveUpMs);
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        int waited = poll(&ready, 1, kSilenceMs);
        if (waited == 0 || Clock::now() > gaveUp) return any;
        if (waited < 0) return false;
        char bytes[16384];
        ssize_t count = read(master, bytes, sizeof bytes);
        if (count <= 0) return false;
        lastOutput = Clock::now();
        received.append(bytes, static_cast<std::size_t>(count));
        any = true;
    }
}

long PeakKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

void RunOnce(Program& program, int rows, const std::string& dir) {
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = 80;
    std::vector<char*> argv;
    argv.reserve(program.argv.size() + 1);
    for (std::string& arg : program.argv) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The terminal and the environment are made before the clock starts, and
    // the program is started with vfork: the harness's own work (the
    // pseudo-terminal pair, a fork's copy of its address space and the
    // copy-on-write faults after it) counted as the program's, 0.25-0.35 ms
    // here, and made a small program look slower beside a large one than it is.
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        program.failure = "openpty failed";
        return;
    }
    std::vector<std::string> variables = {"TERM=xterm-256color", "LANG=C.UTF-8"};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        std::string_view name(*variable);
        if (!name.starts_with("TERM=") && !name.starts_with("LANG=")) variables.emplace_back(name);
    }
    std::vector<char*> envp;
    envp.reserve(variables.size() + 1);
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    auto started = Clock::now();
    // The child only calls what vfork allows until exec: no memory of ours changes.
    pid_t child = vfork();
    if (child < 0) {
        program.failure = "vfork failed";
        close(master);
        close(slave);
        return;
    }
    if (child == 0) {
        if (login_tty(slave) != 0 || chdir(dir.c_str()) != 0) _exit(126);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(slave);
    Clock::time_point lastOutput = started;
    std::string received;
    bool drawn = WaitForSilence(master, lastOutput, received);
    if (drawn)
        program.startMs.push_back(
            std::chrono::duration<double, std::milli>(lastOutput - started).count());
    for (const std::string& keys : program.keys) {
        if (!drawn) break;
        if (write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) break;
        Clock::time_point answered;
        drawn = WaitForSilence(master, answered, received);
    }
    long peak = drawn ? PeakKiB(child) : -1;
    if (!drawn)
        program.failure = "no frame, or it ended before its keys were answered";
    else if (received.find(program.shown) == std::string::npos)
        program.failure = "never showed \"" + program.shown + "\"";
    else if (peak < 0)
        program.failure = "no VmHWM in /proc";
    else
        program.peakKiB.push_back(peak);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    close(master);
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

// The bytes a program sends from its start until it falls silent.
int PrintFirstFrame(int rows, const std::string& dir, std::vector<std::string> argv) {
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = 80;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    int master = -1;
    pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) return 1;
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        if (chdir(dir.c_str()) != 0) _exit(126);
        execvp(args[0], args.data());
        _exit(127);
    }
    Clock::time_point lastOutput;
    std::string received;
    bool drawn = WaitForSilence(master, lastOutput, received);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    close(master);
    if (!drawn) return 1;
    return std::fwrite(received.data(), 1, received.size(), stdout) == received.size() ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "--first-frame") == 0)
        return PrintFirstFrame(std::atoi(argv[2]), argv[3],
                               std::vector<std::string>(argv + 4, argv + argc));
    if (argc < 8) {
        (void)std::fprintf(
            stderr, "Usage: %s ROWS RUNS DIR NAME KEYS SHOWN PROGRAM [ARG...] [-- NAME ...]\n",
            argv[0]);
        return 2;
    }
    int rows = std::atoi(argv[1]);
    int runs = std::max(1, std::atoi(argv[2]));
    std::string dir = argv[3];
    std::vector<Program> programs;
    for (int i = 4; i < argc;) {
        if (argc - i < 4) {
            (void)std::fprintf(stderr, "each program needs NAME KEYS SHOWN PROGRAM\n");
            return 2;
        }
        Program program;
        program.name = argv[i];
        program.keys = SplitKeys(argv[i + 1]);
        program.shown = std::strcmp(argv[i + 2], "-") == 0 ? "" : argv[i + 2];
        for (i += 3; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
            program.argv.push_back(argv[i]);
        if (i < argc) ++i;
        programs.push_back(std::move(program));
    }
    (void)signal(SIGPIPE, SIG_IGN);
    for (int round = 0; round < runs; ++round)
        for (Program& program : programs)
            if (program.failure.empty()) RunOnce(program, rows, dir);

    const Program& base = programs.front();
    std::string times = "x " + base.name;
    std::string plus = base.name + " +ms";
    std::printf("80 x %d, medians of %d interleaved runs\n", rows, runs);
    std::printf("  %-16s %32s %22s\n", "", "start to first frame", "peak RSS");
    std::printf("  %-16s %8s %10s %12s %10s %10s\n", "", "ms", times.c_str(), plus.c_str(), "MiB",
                times.c_str());
    if (!base.failure.empty()) {
        (void)std::fprintf(stderr, "%s: %s\n", base.name.c_str(), base.failure.c_str());
        return 1;
    }
    double baseMs = Median(base.startMs);
    double baseMiB = static_cast<double>(Median(base.peakKiB)) / 1024.0;
    int status = 0;
    for (Program& program : programs) {
        if (!program.failure.empty()) {
            std::printf("  %-16s %s\n", program.name.c_str(), program.failure.c_str());
            status = 1;
            continue;
        }
        program.msMedian = Median(program.startMs);
        program.mibMedian = static_cast<double>(Median(program.peakKiB)) / 1024.0;
        std::printf("  %-16s %8.2f %10.2f %+12.2f %10.2f %10.2f\n", program.name.c_str(),
                    program.msMedian, program.msMedian / baseMs, program.msMedian - baseMs,
                    program.mibMedian, program.mibMedian / baseMiB);
    }
    // The second program named against every later one.
    for (std::size_t i = 2; i < programs.size() && programs.size() > 1; ++i) {
        const Program& ours = programs[1];
        const Program& other = programs[i];
        if (!ours.failure.empty() || !other.failure.empty()) continue;
        std::printf("  %s / %s: start to first frame %.2f x, peak RSS %.2f x\n", ours.name.c_str(),
                    other.name.c_str(), ours.msMedian / other.msMedian,
                    ours.mibMedian / other.mibMedian);
    }
    return status;
}
