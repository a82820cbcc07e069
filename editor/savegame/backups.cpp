/*
 * Puts a numbered copy of an open saved game into the backup folder and thins out the slot's old
 * ones. BackUp goes through folder, next number, copy and removal in that order, so a copy that
 * fails costs no older one. Failures travel as text, with an empty string for success, and the
 * first one ends the run. Nothing is remembered between calls: the names in the folder alone tell
 * which numbers are taken.
 */
#include "editor/savegame/backups.h"

#include <algorithm>
#include <optional>

#include "platform/directory.h"
#include "platform/file.h"

namespace vexlan {
namespace {

constexpr std::size_t kNumberDigits = 3;

// The slot's digit, as its saved game's name has it.
char SlotDigit(int slot) {
    // Index 4 is the character after the four letters of "SAVE".
    return SlotFileName(slot)[4];
}

// The NNN of "SAVEn.NNN" for the slot, if the name is exactly that.
std::optional<int> NumberOf(const std::string& name, int slot) {
    const std::string stem = std::string("SAVE") + SlotDigit(slot) + ".";
    // The length goes first: "SAVE3.07" and "SAVE3.0071" drop out before any digit is looked at.
    if (name.size() != stem.size() + kNumberDigits || name.compare(0, stem.size(), stem) != 0)
        return std::nullopt;
    int number = 0;
    for (std::size_t i = stem.size(); i < name.size(); ++i) {
        // Tested by hand so that a sign or a blank, as in "SAVE3.+07", is refused. Three digits
        // end at 999, so the sum cannot overflow.
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

// The folder, made if missing; the reason when it cannot be used.
std::string UsableFolder(const std::filesystem::path& folder) {
    const platform::Result<platform::FileStatus> status = platform::StatusOf(folder);
    if (status) {
        if (status->kind == platform::FileKind::kDirectory) return "";
        return std::string(kBackupFolder) + " is not a folder";
    }
    // Only a missing folder is made; any other error is reported as it is.
    if (status.GetError().Kind() != platform::ErrorKind::kNotFound)
        return std::string(kBackupFolder) + ": " + status.GetError().Reason();
    if (const platform::Error failure = platform::MakeDirectory(folder))
        return std::string(kBackupFolder) + " cannot be made: " + failure.Reason();
    return "";
}

// Writes the copy into a new file of that name; the reason when it fails.
std::string WriteCopy(const SavedGame& game, const std::filesystem::path& copy,
                      const std::string& shownName) {
    const std::optional<std::int64_t> size = game.FileSize();
    if (!size) return game.FileName() + " cannot be measured";
    // Past the limit a write would end the program; the copy is refused first.
    if (const platform::Error tooLarge = platform::CheckSizeLimit(0, *size))
        return shownName + ": " + tooLarge.Reason();
    platform::Result<platform::File> file =
        platform::CreateNewFile(copy, platform::NewFileAccess::kEveryoneWrites);
    if (!file) return shownName + " cannot be created: " + file.GetError().Reason();
    // The first error is the one kept: a failed copy skips the flush, but the file is closed
    // either way, and an error from closing counts as well.
    platform::Error failure = game.CopyTo(*file);
    if (!failure) failure = file->Flush();
    const platform::Error closing = file->Close();
    if (!failure) failure = closing;
    if (failure) {
        (void)platform::Remove(copy);  // ours, and incomplete
        return "copying into " + shownName + " failed: " + failure.Reason();
    }
    platform::FlushDirectoryOf(copy);
    return "";
}

// Hands the listing error on, because BackUp must not take an unreadable folder for an empty one
// and start again at 1.
platform::Result<std::vector<int>> NumbersIn(const std::filesystem::path& folder, int slot) {
    const platform::Result<std::vector<std::string>> names = platform::ListNames(folder);
    if (!names) return names.GetError();
    std::vector<int> numbers;
    for (const std::string& name : *names)
        if (std::optional<int> number = NumberOf(name, slot)) numbers.push_back(*number);
    // Callers rely on the order: the last number is the highest, the first ones are the oldest
    // copies.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Keeps the newest copies of the slot; a copy that will not go stays.
void RemoveOldCopies(const std::filesystem::path& folder, int slot) {
    const std::vector<int> numbers = BackupNumbers(folder, slot);
    if (numbers.size() <= static_cast<std::size_t>(kBackupsKept)) return;
    // Adding on the left keeps the unsigned sizes from wrapping below zero. With 12 numbers, i
    // takes 0 and 1, and the two lowest go.
    for (std::size_t i = 0; i + kBackupsKept < numbers.size(); ++i) {
        const std::filesystem::path old = folder / BackupName(slot, numbers[i]);
        // A link is looked at itself, not its target, so it is no regular file and stays, though
        // its number still counts among those kept.
        const platform::Result<platform::FileStatus> status =
            platform::StatusOf(old, platform::Links::kNoFollow);
        if (status && status->kind == platform::FileKind::kRegular) (void)platform::Remove(old);
    }
}

}  // namespace

std::string BackupName(int slot, int number) {
    std::string digits = std::to_string(number);
    // 7 becomes "007". A number above 999 would come out with four digits, which NumberOf no
    // longer recognises.
    if (digits.size() < kNumberDigits) digits.insert(0, kNumberDigits - digits.size(), '0');
    return std::string("SAVE") + SlotDigit(slot) + "." + digits;
}

std::vector<int> BackupNumbers(const std::filesystem::path& folder, int slot) {
    platform::Result<std::vector<int>> numbers = NumbersIn(folder, slot);
    return numbers ? *numbers : std::vector<int>();
}

BackupResult BackUp(const SavedGame& game, int slot, const std::filesystem::path& dir) {
    BackupResult result;
    const std::filesystem::path folder = dir / kBackupFolder;
    result.failure = UsableFolder(folder);
    if (!result.failure.empty()) return result;
    const platform::Result<std::vector<int>> numbers = NumbersIn(folder, slot);
    if (!numbers) {
        result.failure =
            std::string(kBackupFolder) + " cannot be read: " + numbers.GetError().Reason();
        return result;
    }
    // Gaps are not filled: after 3 and 5 comes 6, so a higher number always means a later copy.
    const int next = numbers->empty() ? 1 : numbers->back() + 1;
    if (next > kLastBackupNumber) {
        result.failure = std::string(kBackupFolder) + " holds " +
                         BackupName(slot, kLastBackupNumber) + " already";
        return result;
    }
    const std::string name = BackupName(slot, next);
    const std::string shownName = std::string(kBackupFolder) + "/" + name;
    // If another program takes the name after the listing, creating the file fails and that is
    // reported; no further number is tried.
    result.failure = WriteCopy(game, folder / name, shownName);
    if (!result.failure.empty()) return result;
    result.copy = folder / name;
    RemoveOldCopies(folder, slot);
    return result;
}

}  // namespace vexlan
