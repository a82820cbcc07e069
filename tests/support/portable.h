#pragma once

// What the tests make of the system where Windows and a Unix system differ:
// FIFOs, links, the case of names, the superuser.

#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vexlan::support {

// Makes a FIFO named `path`; false where the system has none (Windows, or
// emscripten's over node's, whose mkfifo makes an empty file), and the test
// that needs one is skipped.
inline bool MakeFifo(const std::filesystem::path& path) {
#ifdef _WIN32
    (void)path;
    return false;
#else
    if (::mkfifo(path.c_str(), 0644) != 0) return false;
    if (std::filesystem::symlink_status(path).type() == std::filesystem::file_type::fifo)
        return true;
    std::filesystem::remove(path);
    return false;
#endif
}

// Makes `link` a second name of the file `target`; false where the file
// system has none (emscripten's over node's), and the case is skipped.
inline bool MakeHardLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::error_code error;
    std::filesystem::create_hard_link(target, link, error);
    return !error;
}

// Whether permissions do not stop this process: the superuser. (On Windows
// the read-only attribute stops everyone.)
inline bool IsSuperuser() {
#ifdef _WIN32
    return false;
#else
    return ::geteuid() == 0;
#endif
}

// Gives `path` to a user that is neither this one nor the superuser; false
// where that cannot be done (not the superuser, Windows, or a page, whose
// folders know no other users), and the test that needs it skips that case.
inline bool GiveToAnotherUser(const std::filesystem::path& path) {
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
    (void)path;
    return false;
#else
    constexpr uid_t kSomeoneElse = 4242;
    return ::geteuid() == 0 && ::chown(path.c_str(), kSomeoneElse, kSomeoneElse) == 0;
#endif
}

// Makes `link` a symbolic link to `target`; false where that cannot be
// done (Wine has no symbolic links), and the test that needs one is skipped.
inline bool MakeSymlink(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    return !error;
}

// Whether names in `dir` keep their case apart, as on Linux: on Windows
// "save1.gam" and "SAVE1.GAM" are one file, and the tests of case skip.
inline bool NamesKeepTheirCase(const std::filesystem::path& dir) {
    const std::filesystem::path probe = dir / "case-probe";
    { std::ofstream(probe).put('x'); }
    const bool distinct = !std::filesystem::exists(dir / "CASE-PROBE");
    std::filesystem::remove(probe);
    return distinct;
}

}  // namespace vexlan::support
