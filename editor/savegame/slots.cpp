#include <string>
#include <vector>

#include "editor/savegame/file_access.h"
#include "editor/savegame/savegame.h"
#include "platform/directory.h"
#include "platform/file.h"

namespace vexlan {

std::string SlotFileName(int slot) {
    // The digit is the last one of the slot number.
    return "SAVE" + std::string(1, std::to_string(slot).back()) + ".GAM";
}

std::filesystem::path SlotPath(int slot, const std::filesystem::path& dir) {
    // DOS names carry no case.
    return platform::FindIgnoringCase(dir, SlotFileName(slot));
}

bool FileHoldsGame(const std::filesystem::path& path) {
    if (path.empty()) return false;
    const platform::Result<platform::File> file =
        platform::OpenRegularFile(path, platform::Access::kRead);
    if (file.Failed()) return false;
    unsigned char marker[2];
    const platform::Error failure = file_access::ReadAt(*file, 0, marker, 2);
    // A marker that cannot be read is no proof of an empty slot: choosing
    // the slot then reports the failure instead of the slot staying grey.
    return failure.Failed() || marker[0] != 0 || marker[1] != 0;
}

bool SlotHoldsGame(int slot, const std::filesystem::path& dir) {
    return FileHoldsGame(SlotPath(slot, dir));
}

std::array<bool, kLastSlot + 1> SlotsHoldingGames(const std::filesystem::path& dir) {
    std::array<bool, kLastSlot + 1> held{};
    const platform::Result<std::vector<std::string>> listed = platform::ListNames(dir);
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        // A directory that cannot be listed may still let its files be opened.
        const std::filesystem::path path =
            listed.Ok() ? platform::FindIgnoringCase(dir, SlotFileName(slot), *listed)
                        : SlotPath(slot, dir);
        held[static_cast<std::size_t>(slot)] = FileHoldsGame(path);
    }
    return held;
}

}  // namespace vexlan
