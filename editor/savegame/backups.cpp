#include "editor/savegame/backups.h"

#include <algorithm>
#include <optional>

#include "editor/savegame/file_access.h"
#include "platform/directory.h"
#include "platform/file.h"
#include "platform/folder.h"

namespace vexlan {
namespace {

constexpr std::size_t kNumberDigits = 3;
// Left free beside a copy, so a copy never takes the disk's last bytes from
// the game or the system.
constexpr std::int64_t kFreeSpaceKept = std::int64_t{1} << 20;

const std::string kFolder = kBackupFolder;

// The slot's digit, as its saved game's name has it.
char SlotDigit(int slot) {
    // Index 4 is the character after the four letters of "SAVE".
    return SlotFileName(slot)[4];
}

bool SameName(const std::string& a, const std::string& b) {
    return platform::Folder::IgnoresCase() ? platform::SameNameIgnoringCase(a, b) : a == b;
}

// The NNN of "SAVEn.NNN" for the slot, if the name is exactly that.
std::optional<int> NumberOf(const std::string& name, int slot) {
    const std::string stem = std::string("SAVE") + SlotDigit(slot) + ".";
    if (name.size() != stem.size() + kNumberDigits || !SameName(name.substr(0, stem.size()), stem))
        return std::nullopt;
    int number = 0;
    for (std::size_t i = stem.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

// The numbers of the slot's copies: regular files of those names only, so
// a folder or a link of a copy's name neither counts nor goes.
std::vector<int> CopyNumbers(const std::vector<platform::FolderEntry>& entries, int slot) {
    std::vector<int> numbers;
    for (const platform::FolderEntry& entry : entries) {
        if (entry.kind != platform::FileKind::kRegular) continue;
        if (std::optional<int> number = NumberOf(entry.name, slot)) numbers.push_back(*number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool NameTaken(const std::vector<platform::FolderEntry>& entries, const std::string& name) {
    return std::any_of(entries.begin(), entries.end(), [&name](const platform::FolderEntry& entry) {
        return SameName(entry.name, name);
    });
}

// The folder opened as itself, or why it may not be used.
std::string RefusalText(const platform::OpenedFolder& opened) {
    switch (opened.refusal) {
        case platform::FolderRefusal::kLink:
            return kFolder + " is a link, not a folder";
        case platform::FolderRefusal::kNotAFolder:
            return kFolder + " is not a folder";
        case platform::FolderRefusal::kOtherOwner:
            return kFolder + " belongs to another user";
        case platform::FolderRefusal::kNone:
            break;
    }
    if (opened.makeFailed) return kFolder + " cannot be made: " + opened.error.Reason();
    return kFolder + ": " + opened.error.Reason();
}

// The copy and, when it was made for it, the folder: gone unless kept.
class Leftovers {
  public:
    Leftovers(platform::Folder& folder, bool folderMade) : folder_(folder), made_(folderMade) {}
    ~Leftovers() {
        if (kept_) return;
        if (!temporary_.empty()) (void)folder_.RemoveFile(temporary_);
        if (made_) (void)folder_.RemoveIfEmpty();
    }
    Leftovers(const Leftovers&) = delete;
    Leftovers& operator=(const Leftovers&) = delete;
    void Temporary(std::string name) { temporary_ = std::move(name); }
    void Named() { temporary_.clear(); }
    void Keep() { kept_ = true; }

  private:
    platform::Folder& folder_;
    bool made_;
    std::string temporary_;
    bool kept_ = false;
};

// Why the disk cannot take a copy of `needed` bytes, if it cannot.
std::string NoRoom(const platform::Folder& folder, std::int64_t needed, const std::string& file) {
    const platform::Result<std::int64_t> free = folder.FreeBytes();
    // Unknown room is tried: a full disk then fails the write, and that is reported.
    if (free.Failed() || *free - kFreeSpaceKept >= needed) return "";
    return "the disk has too little free space for a copy of " + file + " (" +
           std::to_string(needed) + " bytes needed, " + std::to_string(*free) + " free)";
}

// Writes the copy under a temporary name and gives it the first free
// copy name from `next` on; the reason when it fails, else that name.
std::string WriteCopy(const SavedGame& game, platform::Folder& folder, Leftovers& leftovers,
                      const platform::FileStatus& save, int slot, int next, std::string& name) {
    name = BackupName(slot, next);
    const std::string shownName = kFolder + "/" + name;
    std::string temporary;
    platform::Result<platform::File> file =
        folder.CreateTemporary(name, save.ownership.mode, temporary);
    if (file.Failed()) return shownName + " cannot be created: " + file.GetError().Reason();
    leftovers.Temporary(temporary);
    platform::Error failure = game.CopyTo(*file);
    if (failure.Ok()) failure = file_access::Flush(*file, file_access::Flushed::kCopy);
    // The close result counts: on some file systems a failed write shows only here.
    const platform::Error closing = file->Close();
    if (failure.Ok()) failure = closing;
    if (failure.Failed()) return "copying into " + shownName + " failed: " + failure.Reason();
    // Another editor may have taken the name since the folder was read: the next one.
    platform::Error naming = folder.NameNew(temporary, name);
    while (naming.Kind() == platform::ErrorKind::kExists && next < kLastBackupNumber) {
        name = BackupName(slot, ++next);
        naming = folder.NameNew(temporary, name);
    }
    if (naming.Failed()) return kFolder + "/" + name + " cannot be created: " + naming.Reason();
    leftovers.Named();
    folder.Flush();
    return "";
}

// Keeps the newest copies of the slot; a copy that will not go stays.
void RemoveOldCopies(platform::Folder& folder, int slot) {
    const platform::Result<std::vector<platform::FolderEntry>> entries = folder.List();
    if (entries.Failed()) return;
    const std::vector<int> numbers = CopyNumbers(*entries, slot);
    for (std::size_t i = 0; i + kBackupsKept < numbers.size(); ++i) {
        for (const platform::FolderEntry& entry : *entries) {
            if (entry.kind == platform::FileKind::kRegular &&
                NumberOf(entry.name, slot) == numbers[i])
                (void)folder.RemoveFile(entry.name);
        }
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
    const std::filesystem::path parent = folder.has_parent_path() ? folder.parent_path() : ".";
    const platform::OpenedFolder opened =
        platform::OpenFolder(parent, folder.filename().string(), false);
    if (!opened.folder.IsOpen()) return {};
    const platform::Result<std::vector<platform::FolderEntry>> entries = opened.folder.List();
    return entries.Ok() ? CopyNumbers(*entries, slot) : std::vector<int>();
}

BackupResult BackUp(const SavedGame& game, int slot, const std::filesystem::path& dir) {
    BackupResult result;
    const platform::Result<platform::FileStatus> save = game.Status();
    if (save.Failed()) {
        result.failure = game.FileName() + " cannot be measured: " + save.GetError().Reason();
        return result;
    }
    platform::OpenedFolder opened = platform::OpenFolder(dir, kFolder, true);
    if (!opened.folder.IsOpen()) {
        result.failure = RefusalText(opened);
        return result;
    }
    platform::Folder& folder = opened.folder;
    Leftovers leftovers(folder, opened.made);
    const platform::Result<std::vector<platform::FolderEntry>> entries = folder.List();
    if (entries.Failed()) {
        result.failure = kFolder + " cannot be read: " + entries.GetError().Reason();
        return result;
    }
    const std::vector<int> numbers = CopyNumbers(*entries, slot);
    int next = numbers.empty() ? 1 : numbers.back() + 1;
    // A name taken by something else (a folder, a link) is passed over.
    while (next <= kLastBackupNumber && NameTaken(*entries, BackupName(slot, next))) ++next;
    if (next > kLastBackupNumber) {
        result.failure = kFolder + " holds " + BackupName(slot, kLastBackupNumber) + " already";
        return result;
    }
    // Past the limit a write would end the program; the copy is refused first.
    if (const platform::Error tooLarge = platform::CheckSizeLimit(0, save->size);
        tooLarge.Failed()) {
        result.failure = kFolder + "/" + BackupName(slot, next) + ": " + tooLarge.Reason();
        return result;
    }
    result.failure = NoRoom(folder, save->allocated, game.FileName());
    if (!result.failure.empty()) return result;
    std::string name;
    result.failure = WriteCopy(game, folder, leftovers, *save, slot, next, name);
    if (!result.failure.empty()) return result;
    leftovers.Keep();
    result.copy = dir / kFolder / name;
    RemoveOldCopies(folder, slot);
    return result;
}

KeepResult KeepCurrentState(const SavedGame& game, int slot, const std::filesystem::path& dir,
                            KeptFile& kept, KeepFor purpose, bool makeCopies) {
    KeepResult result;
    const platform::Result<FileState> now = game.State();
    const bool inACopy =
        now.Ok() && std::find(kept.copied.begin(), kept.copied.end(), *now) != kept.copied.end();
    const bool leftByEditor = now.Ok() && kept.left == *now;
    // Even a state some copy holds is another than the one the writes left.
    if (!leftByEditor) {
        result.otherState = kept.left.has_value() || !kept.copied.empty();
        kept.left.reset();
    }
    if (inACopy || (purpose == KeepFor::kWords && leftByEditor) || !makeCopies) return result;
    if (now.Failed()) {
        result.failure = game.FileName() + " cannot be read whole: " + now.GetError().Reason();
        return result;
    }
    const BackupResult backup = BackUp(game, slot, dir);
    if (!backup.failure.empty()) {
        result.failure = backup.failure;
        return result;
    }
    kept.copied.push_back(*now);
    kept.copy = backup.copy;
    result.copy = backup.copy;
    return result;
}

void NoteWritten(const SavedGame& game, KeptFile& kept) {
    const platform::Result<FileState> now = game.State();
    if (now.Ok())
        kept.left = *now;
    else
        kept.left.reset();
}

}  // namespace vexlan
