#pragma once

// A fresh directory under the system's temporary directory, removed with
// everything in it when the test is done.

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "support/immutable_flag.h"

namespace vexlan::support {

class TempDir {
  public:
#ifdef _WIN32
    // Windows has no mkdtemp: a random name, made only if it is new.
    TempDir() {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = std::filesystem::temp_directory_path() /
                    ("vexlan-test-" + std::to_string(random()) + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(path_, error)) return;
        }
        throw std::runtime_error("cannot make a temporary directory");
    }
#else
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vexlan-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary directory: " +
                                     std::string(std::strerror(errno)));
        path_ = pattern;
    }
#endif
    ~TempDir() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
        if (!error) return;
        // An entry left immutable would keep the directory for good: clear the flag and retry.
        ClearImmutableFlags();
        std::filesystem::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const {
        return path_;
    }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

  private:
    void ClearImmutableFlags() const {
        namespace fs = std::filesystem;
        SetImmutableFlag(path_, false);
        std::error_code error;
        for (fs::recursive_directory_iterator it(path_, error), end; !error && it != end;
             it.increment(error)) {
            // Never through a link, nor into devices and FIFOs.
            std::error_code unknown;
            const fs::file_type type = it->symlink_status(unknown).type();
            if (type == fs::file_type::regular || type == fs::file_type::directory)
                SetImmutableFlag(it->path(), false);
        }
    }

    std::filesystem::path path_;
};

}  // namespace vexlan::support
