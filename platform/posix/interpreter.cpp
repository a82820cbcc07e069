/*
 * Picks a command interpreter, finds programs along PATH, and runs one in the foreground until it
 * ends. RunAndWait changes this process's signal handling around the child and restores it
 * afterwards, including when the start failed.
 */
#include "platform/interpreter.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace platform {

std::string WhyNoInterpreter() {
    return {};
}

std::string CommandInterpreter() {
    for (const char* variable : {"COMSPEC", "SHELL"}) {
        const char* value = std::getenv(variable);
        // A variable set to nothing counts as not set.
        if (value != nullptr && *value != '\0') return value;
    }
    return "/bin/sh";
}

Result<std::string> FindProgram(const std::string& name) {
    // A name with a slash is taken as a path, and PATH is not searched.
    if (name.find('/') != std::string::npos) {
        if (::access(name.c_str(), X_OK) == 0) return name;
        return Error::FromSystem(errno);
    }
    int error = ENOENT;
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr && *path != '\0' ? path : "/usr/bin:/bin";
    std::size_t at = 0;
    // `<=` lets a trailing colon count as one more, empty entry, meaning the current directory:
    // "/bin:" tries "/bin/x", then "./x".
    while (at <= dirs.size()) {
        std::size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = end > at ? dirs.substr(at, end - at) : ".";
        candidate.append("/").append(name);
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        // A file found but not executable says more than ENOENT, so it is remembered while the
        // search goes on.
        if (errno == EACCES) error = EACCES;
        at = end + 1;
    }
    return Error::FromSystem(error);
}

Error RunAndWait(const std::string& file) {
    // While the program runs, Ctrl+C and Ctrl+\ are its business, not ours.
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
    // Ignored signals stay ignored in a started program, so those ignored here must be reset for
    // it explicitly.
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    // Ignored by the editor so that a write past the file-size limit fails
    // instead of ending it; the program gets the usual behaviour.
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The program starts with no signal blocked, whatever the editor blocks.
    sigset_t unblocked;
    sigemptyset(&unblocked);
    posix_spawnattr_setsigmask(&attributes, &unblocked);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::string argument0 = file;
    char* argv[] = {argument0.data(), nullptr};
    pid_t child = 0;
    // Returns the error number itself instead of setting errno.
    int error = posix_spawn(&child, file.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (error == 0) {
        int status = 0;
        // A signal can interrupt the wait; the child's exit status is not passed on.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return Error::FromSystem(error);
}

}  // namespace platform
