// App::Shell: the command interpreter, run interactively on the terminal the
// editor gives back for it. The program is started directly, never through a
// command string, so the variable can only name a program.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "toolkit/app.h"
#include "toolkit/cp437.h"

extern char** environ;

namespace tk {
namespace {

std::string Interpreter() {
    for (const char* variable : {"COMSPEC", "SHELL"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "/bin/sh";
}

// The file the name stands for: itself when it has a slash, else the first
// executable of that name along PATH. Sets `error` when there is none.
std::string FindProgram(const std::string& name, int& error) {
    error = ENOENT;
    if (name.find('/') != std::string::npos) {
        if (::access(name.c_str(), X_OK) == 0) return name;
        error = errno;
        return {};
    }
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr && *path != '\0' ? path : "/usr/bin:/bin";
    std::size_t at = 0;
    while (at <= dirs.size()) {
        std::size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = end > at ? dirs.substr(at, end - at) : ".";
        std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (errno == EACCES) error = EACCES;
        at = end + 1;
    }
    return {};
}

// Runs the program and waits for it. Returns 0, or the errno of a failed start.
int RunAndWait(const std::string& program) {
    // While the interpreter runs, Ctrl+C and Ctrl+\ are its business, not ours.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction oldInt {
    }, oldQuit{};
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The interpreter starts with no signal blocked, whatever the editor blocks.
    sigset_t unblocked;
    sigemptyset(&unblocked);
    posix_spawnattr_setsigmask(&attributes, &unblocked);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::string argument0 = program;
    char* argv[] = {argument0.data(), nullptr};
    pid_t child = 0;
    int error = posix_spawn(&child, program.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (error == 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return error;
}

}  // namespace

void App::Shell() {
    std::string program = Interpreter();
    int error = 0;
    // A program that is not there is reported without leaving the screen first.
    std::string file = FindProgram(program, error);
    if (!file.empty()) {
        backend_.Suspend();
        if (isatty(STDOUT_FILENO)) {
            static constexpr char kHint[] = "Type exit to return.\n";
            ssize_t ignored = write(STDOUT_FILENO, kHint, sizeof kHint - 1);
            (void)ignored;
        }
        error = RunAndWait(file);
        backend_.Resume();
        Invalidate();
    }
    if (error != 0) {
        Form* active = ActiveForm();
        std::string title = active != nullptr ? Utf8FromCp437(active->Caption()) : std::string();
        MsgBox("Cannot run the command interpreter " + program + ":\n" + std::strerror(error),
               kMsgOkOnly, title);
    }
}

}  // namespace tk
