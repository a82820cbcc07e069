/*
 * Lists a slot's copies, reads one, compares it with the open game and writes it over that game.
 * The copy's bytes travel as one string, from ReadCopy to ColoniesDiffering and RestoreCopy.
 * RestoreCopy hands them to SavedGame::ReplaceContents, with a callback that keeps the current
 * state just before the first byte is written. The caller supplies the file state it expects, and
 * a file in any other state is left as it is.
 */
#include "editor/savegame/restore_copy.h"

#include <algorithm>
#include <array>
#include <ctime>

#include "editor/savegame/backups.h"
#include "editor/savegame/file_access.h"
#include "editor/savegame/range_unlock.h"
#include "platform/file.h"

namespace vexlan {
namespace {

// Bytes past the end of `bytes` read as zeros, as they do in a file.
WrittenSpan SpanIn(const std::string& bytes, std::int64_t offset) {
    // With a written span of 70 bytes, a span at 1026 in a copy of 1050 bytes gets 24 bytes from
    // the copy and 46 zeros.
    WrittenSpan span{};
    for (std::size_t i = 0; i < span.size(); ++i) {
        const auto at = static_cast<std::size_t>(offset) + i;
        if (at < bytes.size()) span[i] = static_cast<unsigned char>(bytes[at]);
    }
    return span;
}

}  // namespace

std::vector<SlotCopy> CopiesOfSlot(int slot, const std::filesystem::path& dir) {
    const std::filesystem::path folder = dir / kBackupFolder;
    // The order of the result rests on BackupNumbers giving ascending numbers, which are turned
    // round here.
    std::vector<int> numbers = BackupNumbers(folder, slot);
    std::reverse(numbers.begin(), numbers.end());
    std::vector<SlotCopy> copies;
    for (int number : numbers) {
        SlotCopy copy{BackupName(slot, number), folder / BackupName(slot, number), std::nullopt};
        const platform::Result<platform::FileStatus> status =
            platform::StatusOf(copy.path, platform::Links::kNoFollow);
        // Links are not followed, so a symbolic link is skipped like a folder, as is a copy that
        // has gone since the folder was listed.
        if (status.Failed() || status->kind != platform::FileKind::kRegular) continue;
        copy.modified = status->modified;
        copies.push_back(std::move(copy));
    }
    return copies;
}

std::string CopyTimeText(std::int64_t modified) {
    const auto time = static_cast<std::time_t>(modified);
    const std::tm* local = std::localtime(&time);
    // A time that cannot be turned into local time gives an empty text. The 32 characters are
    // ample for the usual 16 and the closing zero.
    if (local == nullptr) return "";
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M", local);
    return std::string(text.data(), length);
}

// An empty `failure` is the only sign of success, so test it before using `bytes`. The copy is
// opened as a saved game, so one whose header cannot be read is refused here.
CopyBytes ReadCopy(const SlotCopy& copy) {
    CopyBytes read;
    const std::string shownName = std::string(kBackupFolder) + "/" + copy.name;
    OpenResult opened = OpenSavedGame(copy.path, OpenFor::kReading);
    if (!opened.game) {
        read.failure = shownName + ": " + opened.error.reason;
        return read;
    }
    if (const platform::Error failure = opened.game->ReadWhole(read.bytes); failure.Failed())
        read.failure = shownName + ": " + failure.Reason();
    return read;
}

std::vector<std::string> ColoniesDiffering(const SavedGame& game, const std::string& copyBytes) {
    std::vector<std::string> names;
    const std::vector<std::string> leaders = game.ReadLeaderNames();
    for (int leader = 0; leader < static_cast<int>(leaders.size()); ++leader) {
        for (const Colony& colony : game.ScanColonies(leader)) {
            const std::optional<ShownColony> now = game.ReadColony(colony.offset);
            const WrittenSpan copied = SpanIn(copyBytes, colony.offset + kWrittenSpanStart);
            // A colony that cannot be read now is listed as differing.
            if (!now || now->span != copied) names.push_back(colony.name);
        }
    }
    return names;
}

RestoreResult RestoreCopy(SavedGame& game, int slot, const std::filesystem::path& dir,
                          KeptFile& kept, bool makeCopies, const std::string& bytes,
                          const FileState& expected) {
    RestoreResult result;
    // The callback fills result.copy while ReplaceContents is still running, so the path of a new
    // copy is kept even when the write after it fails. A failure text returned from it stops the
    // restore before anything is written.
    result.write = game.ReplaceContents(bytes, expected, [&] {
        KeepResult keeping =
            KeepCurrentState(game, slot, dir, kept, KeepFor::kWholeFile, makeCopies);
        result.copy = keeping.copy;
        return keeping.failure;
    });
    // Whatever landed is the editor's: in part, it is no state anyone kept.
    if (result.write.outcome == WriteOutcome::kWritten ||
        result.write.outcome == WriteOutcome::kPartlyWritten)
        NoteWritten(game, kept);
    return result;
}

WriteResult SavedGame::ReplaceContents(std::string_view bytes, const FileState& expected,
                                       const BeforeWriting& beforeWriting) {
    // Starts as nothing written, so the early refusals below only have to fill in the error.
    WriteResult result{WriteOutcome::kNothingWritten, Failure("")};
    platform::FileStatus opened;
    if (std::optional<FileError> refusal = NotWritableHere(opened)) {
        result.error = std::move(*refusal);
        return result;
    }
    const auto length = static_cast<std::int64_t>(bytes.size());
    // Checked before the lock and the copy, so a restore that the size limit would cut short is
    // not begun.
    if (const platform::Error tooLarge = platform::CheckSizeLimit(0, length); tooLarge.Failed()) {
        result.error.reason = tooLarge.Reason();
        return result;
    }
    // The whole file is ours until the flush: an editor writing a colony of
    // it waits, or is waited for.
    const std::int64_t locked = std::max({length, opened.size, std::int64_t{1}});
    const platform::Error lock = file_.LockForWriting(0, locked, kRecordLockPatience);
    if (lock.Kind() == platform::ErrorKind::kLocked) {
        result.error.reason = lock.Reason();
        return result;
    }
    // Any lock failure other than kLocked lets the restore go on without a lock, and `held` is
    // then false so that nothing is unlocked.
    const RangeUnlock unlock{file_, 0, locked, lock.Ok()};

    // The state is read under the lock and before the callback, so what gets kept is the state the
    // caller expected.
    const platform::Result<FileState> now = State();
    if (now.Failed()) {
        result.error.reason = "reading the file again failed (" + now.GetError().Reason() + ")";
        return result;
    }
    if (*now != expected) {
        result.outcome = WriteOutcome::kChangedSinceShown;
        return result;
    }
    if (beforeWriting) {
        if (std::string failure = beforeWriting(); !failure.empty()) {
            result.outcome = WriteOutcome::kNotBackedUp;
            result.error.reason = std::move(failure);
            return result;
        }
    }
    // The bytes go in before the tail is cut, so a write that fails does not also shorten the
    // file. The flush comes last to cover both steps.
    const platform::Transfer written = file_access::WriteAt(file_, 0, bytes.data(), bytes.size());
    platform::Error failure = written.error;
    if (failure.Ok() && length < now->size) failure = file_.Truncate(length);
    if (failure.Ok()) failure = file_.FlushData();
    if (failure.Failed()) {
        // Only a write that itself failed with no bytes counts as nothing written. Once the write
        // has succeeded, a failed cut or flush is reported as partly written.
        result.outcome = written.bytes > 0 || written.error.Ok() ? WriteOutcome::kPartlyWritten
                                                                 : WriteOutcome::kNothingWritten;
        result.error.reason = failure.Reason();
        return result;
    }
    // The write went through the open handle, so the name is checked again: after a rename over
    // it, the bytes would be in a file the name no longer leads to.
    platform::FileStatus after;
    if (std::optional<FileError> moved = NotWritableHere(after)) {
        result.outcome = WriteOutcome::kMovedDuringWrite;
        result.error.reason = "was written, but " + moved->reason + ".";
        return result;
    }
    if (after.size != length) {
        result.outcome = WriteOutcome::kMovedDuringWrite;
        result.error.reason =
            "changed size while it was restored: another program is writing it too.";
        return result;
    }
    // WriteRefusal turns down a file shorter than knownSize_. Without this update, restoring 50000
    // bytes over 60000 would make the next colony write fail as if another program had cut the
    // file short.
    knownSize_ = length;
    knownSince_ = "it was last written";
    result.outcome = WriteOutcome::kWritten;
    return result;
}

}  // namespace vexlan
