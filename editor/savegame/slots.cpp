#include <algorithm>
#include <string>
#include <system_error>

#include "editor/savegame/file_access.h"
#include "editor/savegame/savegame.h"

namespace vexlan {
namespace {

// DOS names carry no case; compare ASCII letters only, whatever the locale.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string SlotFileName(int slot) {
    // The digit is the last one of the slot number.
    return "SAVE" + std::string(1, std::to_string(slot).back()) + ".GAM";
}

std::filesystem::path SlotPath(int slot, const std::filesystem::path& dir) {
    const std::string wanted = SlotFileName(slot);
    std::error_code error;
    // The exact name wins, whatever kind of entry it is.
    if (std::filesystem::exists(std::filesystem::symlink_status(dir / wanted, error))) {
        return dir / wanted;
    }
    std::string best;
    std::filesystem::directory_iterator entries(dir, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string name = entries->path().filename().string();
        if (SameNameIgnoringCase(name, wanted) && (best.empty() || name < best)) {
            best = std::move(name);
        }
    }
    if (best.empty()) return {};
    return dir / best;
}

bool SlotHoldsGame(int slot, const std::filesystem::path& dir) {
    const std::filesystem::path path = SlotPath(slot, dir);
    if (path.empty()) return false;
    file_access::OpenedFile file = file_access::OpenRegularFile(path, /*wantWrite=*/false);
    if (file.fd < 0) return false;
    unsigned char marker[2];
    const int failure = file_access::ReadAt(file.fd, 0, marker, 2);
    file_access::Close(file.fd);
    // A marker that cannot be read is no proof of an empty slot: choosing
    // the slot then reports the failure instead of the slot staying grey.
    return failure != 0 || marker[0] != 0 || marker[1] != 0;
}

}  // namespace vexlan
