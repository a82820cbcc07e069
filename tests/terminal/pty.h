#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/emulator.h"

namespace tk::terminal::testing {

using namespace std::chrono_literals;

// A child process on a pseudo-terminal of its own, with a terminal emulator
// reading everything it writes there.
class PtyProcess {
  public:
    struct Options {
        int rows = 25;
        int columns = 80;
        std::map<std::string, std::string> env{{"TERM", "xterm"}, {"LANG", "C.UTF-8"}};
        std::string workingDirectory;  // empty: the test's own
        // Run the child under a small job-control parent, so that a stop
        // signal really stops it (an orphaned process group ignores them).
        bool jobControl = false;
        // false: the emulator has no alternate screen (GNU screen's "altscreen off").
        bool alternateScreen = true;
    };

    // Runs `body` in the child; its return value is the exit status.
    PtyProcess(const Options& options, const std::function<int()>& body);
    // Runs a program.
    PtyProcess(const Options& options, const std::vector<std::string>& argv);
    ~PtyProcess();
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;

    void Send(std::string_view bytes);
    void Resize(int rows, int columns);
    void Signal(int sig);

    // Reads the child's output until `done` holds; false on timeout.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);
    bool WaitForText(std::string_view utf8, std::chrono::milliseconds timeout = 10s);
    // Waits for a line the child wrote to its report pipe (see Report).
    bool WaitForReport(std::string_view line, std::chrono::milliseconds timeout = 10s);
    // Waits for the child to end and reads its output to the last byte (until
    // the terminal hangs up: every writer gone, nothing left); false on timeout.
    bool WaitForExit(std::chrono::milliseconds timeout = 10s);
    // Reads output until none has come for `quiet` (a frame may arrive in pieces).
    bool WaitForQuiet(std::chrono::milliseconds quiet = 150ms,
                      std::chrono::milliseconds timeout = 10s);
    // Reads whatever output comes within this time.
    void Drain(std::chrono::milliseconds time);

    int ExitStatus() const { return status_; }  // as waitpid reports it
    const std::string& Output() const { return output_; }
    const std::vector<std::string>& Reports() const { return reports_; }
    void ClearReports() { reports_.clear(); }
    // The pseudo-terminal's modes as they are now, and as they were at the start.
    struct termios Modes() const;
    const struct termios& ModesAtStart() const { return modesAtStart_; }
    Emulator& Screen() { return *screen_; }
    pid_t Pid() const { return pid_; }

    // In the child: a line to the test through the report pipe.
    static void Report(std::string_view line);

  private:
    void Start(const Options& options, const std::function<int()>& body);
    void Pump(std::chrono::milliseconds timeout);

    int master_ = -1;
    int reportRead_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    bool hungUp_ = false;  // the master read EIO: no writer left and every byte read
    int status_ = 0;
    std::string output_;
    std::string reportBuffer_;
    std::vector<std::string> reports_;
    struct termios modesAtStart_ {};
    std::unique_ptr<Emulator> screen_;
};

// The terminal modes a program is expected to leave as it found them.
bool SameModes(const struct termios& a, const struct termios& b);

// The editor program of this build.
std::string EditorBinary();

// Started where no saved game is, the editor first says so; Enter answers it
// and leaves the main window. False when the box does not come and go.
bool AnswerNoSavedGame(PtyProcess& child);

}  // namespace tk::terminal::testing
