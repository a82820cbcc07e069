#include "platform/file.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

Result<File> CreateFileBeside(const std::filesystem::path& path, std::filesystem::path& name) {
    Error error = Error::Of(ErrorKind::kExists);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Names nobody can guess: one planted in advance, as a link or a file,
        // is met only by chance, and then the next name is tried.
        std::uint64_t random = 0;
        if (Error failure = FillRandom(&random, sizeof random); failure.Failed()) return failure;
        char suffix[17];
        (void)std::snprintf(suffix, sizeof suffix, "%016llx",
                            static_cast<unsigned long long>(random));
        name = path;
        name += std::string(".tmp") + suffix;
        Result<File> created = CreateNewFile(name, NewFileAccess::kEveryoneWrites);
        if (created.Ok() || created.GetError().Kind() != ErrorKind::kExists) return created;
        error = created.GetError();
    }
    return error;
}

}  // namespace platform
