#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

Error EnterDirectory(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Error::FromSystem(errno);
    if (!S_ISDIR(info.st_mode)) return Error::Of(ErrorKind::kNotDirectory);
    if (::chdir(path.c_str()) != 0) return Error::FromSystem(errno);
    return {};
}

Result<std::vector<std::string>> NamesIgnoringCase(const std::filesystem::path& dir,
                                                   std::string_view name) {
    DIR* entries = ::opendir(dir.c_str());
    if (entries == nullptr) return Error::FromSystem(errno);
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(entries);
        if (entry == nullptr) break;
        if (SameNameIgnoringCase(entry->d_name, name)) names.emplace_back(entry->d_name);
    }
    const int failure = errno;
    (void)::closedir(entries);
    if (failure != 0) return Error::FromSystem(failure);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
