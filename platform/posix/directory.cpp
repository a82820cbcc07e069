/*
 * Enters, makes and lists directories through POSIX calls, turning errno into an Error right after
 * the call that failed.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace platform {

Error EnterDirectory(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Error::FromSystem(errno);
    if (!S_ISDIR(info.st_mode)) return Error::Of(ErrorKind::kNotDirectory);
    if (::chdir(path.c_str()) != 0) return Error::FromSystem(errno);
    return {};
}

std::vector<std::filesystem::path> DriveRoots() {
    return {};
}

Error MakeDirectory(const std::filesystem::path& path) {
    // The user's mask takes bits from 0777: a mask of 022 leaves 0755.
    if (::mkdir(path.c_str(), 0777) != 0) return Error::FromSystem(errno);
    return {};
}

Result<std::vector<std::string>> ListNames(const std::filesystem::path& dir) {
    DIR* entries = ::opendir(dir.c_str());
    if (entries == nullptr) return Error::FromSystem(errno);
    std::vector<std::string> names;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno tells them apart, so it
        // is cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir(entries);
        if (entry == nullptr) break;
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    // Saved before closedir, which may change errno.
    const int failure = errno;
    (void)::closedir(entries);
    if (failure != 0) return Error::FromSystem(failure);
    // FindIgnoringCase searches this list by halves, which needs it sorted.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
