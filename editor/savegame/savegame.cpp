#include "editor/savegame/savegame.h"

#include <algorithm>
#include <string>
#include <utility>

#include "editor/savegame/file_access.h"
#include "editor/savegame/layout.h"
#include "editor/savegame/range_unlock.h"
#include "editor/savegame/word.h"
#include "platform/file.h"

namespace vexlan {

namespace {

constexpr const char* kReadOnlyReason = "the file is read-only";
constexpr const char* kGoneReason = "the file was removed or replaced since it was opened";
constexpr const char* kShortReason = "the file has become too short to hold this colony";

std::string TrimTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The word at `field` of a record, in its written span.
std::int16_t SpanWord(const WrittenSpan& span, std::int64_t field) {
    return DecodeWord(span.data() + (field - kWrittenSpanStart));
}

void PutSpanWord(WrittenSpan& span, std::int64_t field, std::int16_t value) {
    EncodeWord(span.data() + (field - kWrittenSpanStart), value);
}

bool SameWrittenWords(const WrittenSpan& a, const WrittenSpan& b) {
    return std::all_of(kWrittenWords.begin(), kWrittenWords.end(), [&](std::int64_t field) {
        return SpanWord(a, field) == SpanWord(b, field);
    });
}

}  // namespace

ColonyValues ShownColony::Values() const {
    return ValuesFrom([this](std::int64_t field) { return SpanWord(span, field); });
}

SavedGame::SavedGame(platform::File file, std::filesystem::path path, const TableShape& shape)
    : file_(std::move(file)),
      path_(std::move(path)),
      fileName_(path_.filename().string()),
      shape_(shape) {
    const platform::Result<platform::FileStatus> status = file_.Status();
    if (status.Ok()) knownSize_ = status->size;
}

SavedGame::~SavedGame() = default;

bool SavedGame::Read(std::int64_t offset, unsigned char* bytes, std::int64_t count,
                     ReadError* error) const {
    const platform::Error failure = file_access::ReadAt(file_, offset, bytes, count);
    if (failure.Ok()) return true;
    if (error != nullptr && !*error) *error = Failure(failure.Reason());
    return false;
}

bool SavedGame::ReadWord(std::int64_t offset, std::int16_t& word, ReadError* error) const {
    unsigned char bytes[2];
    const bool read = Read(offset, bytes, 2, error);
    word = DecodeWord(bytes);
    return read;
}

bool SavedGame::ReadBytes(std::int64_t offset, std::int64_t count, std::string& bytes,
                          ReadError* error) const {
    bytes.assign(static_cast<std::size_t>(count), '\0');
    return Read(offset, reinterpret_cast<unsigned char*>(bytes.data()), count, error);
}

// The release ends a name at its first zero byte and leaves old bytes behind
// it; the documented layout keeps every byte of the field.
std::string SavedGame::ShownName(std::string name) const {
    if (const auto zero = name.find('\0');
        shape_.layout == SaveLayout::kRelease13 && zero != std::string::npos) {
        name.erase(zero);
    }
    return TrimTrailingBlanks(std::move(name));
}

std::vector<std::string> SavedGame::ReadLeaderNames(ReadError* error) const {
    std::vector<std::string> names;
    for (int i = 0; i < shape_.leaderCount; ++i) {
        std::string entry;
        if (!ReadBytes(shape_.leaderTableOffset + kLeaderNameSize * i, kLeaderNameSize, entry,
                       error))
            break;
        // Two zero bytes mark the end of the table.
        if (entry[0] == '\0' && entry[1] == '\0') break;
        names.push_back(ShownName(std::move(entry)));
    }
    return names;
}

std::vector<Colony> SavedGame::ScanColonies(int leader, ReadError* error) const {
    std::vector<Colony> colonies;
    // In the release the records past the stars are no planets, and the word
    // at +88 is a production slider whose 100 ends nothing.
    const bool stopsAtScanStop = shape_.layout == SaveLayout::kDocumented;
    for (int k = 0; k < shape_.recordCount; ++k) {
        const std::int64_t record = kPlanetRecordSize * k;
        std::int16_t owner = 0;
        std::int16_t scanStop = 0;
        if (!ReadWord(record + PlanetRecord::owner, owner, error)) break;
        if (stopsAtScanStop) {
            if (!ReadWord(record + PlanetRecord::scanStop, scanStop, error)) break;
            if (scanStop == kScanStopValue) break;
        }
        if (owner == leader) {
            std::string name;
            if (!ReadBytes(record + PlanetRecord::name, kPlanetNameSize, name, error)) break;
            colonies.push_back({ShownName(std::move(name)), record});
        }
    }
    return colonies;
}

std::optional<ShownColony> SavedGame::ReadColony(std::int64_t recordOffset,
                                                 ReadError* error) const {
    ShownColony colony;
    colony.recordOffset = recordOffset;
    if (!Read(recordOffset + kWrittenSpanStart, colony.span.data(), kWrittenSpanSize, error))
        return std::nullopt;
    return colony;
}

ColonyValues SavedGame::ReadColonyValues(std::int64_t recordOffset, ReadError* error) const {
    const std::optional<ShownColony> colony = ReadColony(recordOffset, error);
    return colony ? colony->Values() : ColonyValues{};
}

std::optional<std::int64_t> SavedGame::FileSize() const {
    const platform::Result<platform::FileStatus> status = file_.Status();
    if (status.Failed()) return std::nullopt;
    return status->size;
}

std::optional<FileError> SavedGame::WriteRefusal(std::int64_t recordOffset,
                                                 std::int64_t& size) const {
    platform::FileStatus opened;
    if (std::optional<FileError> refusal = NotWritableHere(opened)) return refusal;
    // Cut short from outside: whatever did it may still be writing the rest.
    if (opened.size < knownSize_) {
        return Failure("the file is shorter now (" + std::to_string(opened.size) +
                       " bytes) than when " + knownSince_ + " (" + std::to_string(knownSize_) +
                       " bytes): another program cut it short");
    }
    // Words past a shortened end would pad it out with zeros.
    if (opened.size < recordOffset + kWrittenSpanStart + kWrittenSpanSize)
        return Failure(kShortReason);
    size = opened.size;
    return std::nullopt;
}

std::optional<FileError> SavedGame::NotWritableHere(platform::FileStatus& status) const {
    const platform::Result<platform::FileStatus> opened = file_.Status();
    if (opened.Failed()) return Failure(opened.GetError());
    // No write bit means read-only for everyone, even if the bits went after opening.
    if (!file_.Writable() || !opened->writeBits)
        return Failure(kReadOnlyReason, platform::ErrorKind::kReadOnly);
    // The name must still lead to this very file: after a rename over it the
    // old file may live on under another name (a backup's hard link), and
    // words written there would be lost without a trace.
    const platform::Result<platform::FileStatus> named = platform::StatusOf(path_);
    if (named.Failed()) {
        if (named.GetError().Kind() == platform::ErrorKind::kNotFound) return Failure(kGoneReason);
        return Failure(named.GetError());
    }
    if (named->identity != opened->identity) return Failure(kGoneReason);
    status = *opened;
    return std::nullopt;
}

std::optional<std::string> SavedGame::MovedDuringWrite(std::int64_t spanOffset,
                                                       std::int64_t sizeBefore) {
    const platform::Result<platform::FileStatus> now = file_.Status();
    if (now.Failed())
        return "was written, but cannot be looked at again (" + now.GetError().Reason() + ").";
    const std::string where =
        now->links > 0 ? "which lives on under another name" : "which no longer exists";
    const platform::Result<platform::FileStatus> named = platform::StatusOf(path_);
    if (named.Failed() && named.GetError().Kind() != platform::ErrorKind::kNotFound) {
        return "was written, but whether its name still leads to the file written cannot be "
               "told (" +
               named.GetError().Reason() + ").";
    }
    if (named.Failed()) {
        return "was removed or renamed by another program while the colony was written. The "
               "colony went into that file, " +
               where + ".";
    }
    if (named->identity != now->identity) {
        return "was replaced by another program while the colony was written. The colony went "
               "into the file it replaced, " +
               where + "; the " + fileName_ + " there now was not changed.";
    }
    if (now->size == sizeBefore) return std::nullopt;
    // Cut short before the words landed, the file grew back to their end:
    // they come out again, so no padding of zeros and words is left.
    const std::int64_t spanEnd = spanOffset + kWrittenSpanSize;
    if (now->size == spanEnd && sizeBefore > spanEnd) {
        if (file_.Truncate(spanOffset).Ok() && file_.FlushData().Ok()) {
            return "was shortened by another program while the colony was written. The "
                   "colony's words, which landed past its new end, were taken out again.";
        }
        return "was shortened by another program while the colony was written, and the "
               "colony's words, which landed past its new end, could not be taken out again.";
    }
    return "changed size while the colony was written: another program is writing it too and "
           "may write over the colony.";
}

std::optional<FileError> SavedGame::ReopenForWriting() {
    if (file_.Writable()) return std::nullopt;
    platform::Result<platform::File> writing =
        platform::OpenRegularFile(path_, platform::Access::kReadWrite);
    if (writing.Failed()) return Failure(writing.GetError());
    // Only the very file that was read is written.
    const platform::Result<platform::FileStatus> reading = file_.Status();
    const platform::Result<platform::FileStatus> reopened = writing->Status();
    if (reading.Failed()) return Failure(reading.GetError());
    if (reopened.Failed()) return Failure(reopened.GetError());
    if (reading->identity != reopened->identity) return Failure(kGoneReason);
    file_ = std::move(*writing);
    return std::nullopt;
}

WriteResult SavedGame::WriteColonyValues(ShownColony& shown, const ColonyValues& values,
                                         const BeforeWriting& beforeWriting) {
    WrittenSpan words{};
    ForEachStoredWord(values, [&words](std::int64_t field, std::int16_t word) {
        PutSpanWord(words, field, word);
    });
    return WriteWords(shown, words, beforeWriting);
}

WriteResult SavedGame::RestoreWords(ShownColony& written, const WrittenSpan& before) {
    return WriteWords(written, before, {});
}

WriteResult SavedGame::WriteWords(ShownColony& shown, const WrittenSpan& words,
                                  const BeforeWriting& beforeWriting) {
    WriteResult result{WriteOutcome::kNothingWritten, Failure("")};
    if (std::optional<FileError> refused = ReopenForWriting()) {
        result.error = std::move(*refused);
        return result;
    }
    const std::int64_t spanOffset = shown.recordOffset + kWrittenSpanStart;
    // A record the file-size limit would cut short is not begun.
    if (const platform::Error tooLarge = platform::CheckSizeLimit(spanOffset, kWrittenSpanSize);
        tooLarge.Failed()) {
        result.error.reason = tooLarge.Reason();
        return result;
    }
    // From the reading to the flush the span is ours: another editor writing
    // this colony waits, or is waited for. A file system that keeps no locks
    // has nobody to wait for.
    const platform::Error locked =
        file_.LockForWriting(spanOffset, kWrittenSpanSize, kRecordLockPatience);
    if (locked.Kind() == platform::ErrorKind::kLocked) {
        result.error.reason = locked.Reason();
        return result;
    }
    const RangeUnlock unlock{file_, spanOffset, kWrittenSpanSize, locked.Ok()};

    WrittenSpan now{};
    if (const platform::Error failure =
            file_access::ReadAt(file_, spanOffset, now.data(), kWrittenSpanSize);
        failure.Failed()) {
        result.error.reason = "reading the colony again failed (" + failure.Reason() + ")";
        return result;
    }
    std::int64_t sizeBefore = 0;
    if (std::optional<FileError> refusal = WriteRefusal(shown.recordOffset, sizeBefore)) {
        result.error = std::move(*refusal);
        return result;
    }
    // Someone else saved over the colony since it was shown: their values win.
    if (!SameWrittenWords(now, shown.span)) {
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
    // Only the written words change; the bytes between them stay as read.
    WrittenSpan span = now;
    for (std::int64_t field : kWrittenWords) PutSpanWord(span, field, SpanWord(words, field));

    const platform::Transfer written =
        file_access::WriteAt(file_, spanOffset, span.data(), span.size());
    // What the file holds now counts as shown: the written part of the new
    // span and the rest as just read, so writing again can complete it.
    std::copy_n(span.begin(), written.bytes, now.begin());
    shown.span = now;
    if (written.error.Failed()) {
        result.outcome =
            written.bytes > 0 ? WriteOutcome::kPartlyWritten : WriteOutcome::kNothingWritten;
        result.error = Failure(written.error);
        return result;
    }
    if (const platform::Error failure = file_access::Flush(file_, file_access::Flushed::kSave);
        failure.Failed()) {
        result.outcome = WriteOutcome::kPartlyWritten;
        result.error = Failure(failure);
        return result;
    }
    if (std::optional<std::string> moved = MovedDuringWrite(spanOffset, sizeBefore)) {
        result.outcome = WriteOutcome::kMovedDuringWrite;
        result.error.reason = std::move(*moved);
        return result;
    }
    knownSize_ = sizeBefore;
    knownSince_ = "it was last written";
    result.outcome = WriteOutcome::kWritten;
    return result;
}

OpenResult OpenSlot(int slot, const std::filesystem::path& dir, OpenFor purpose) {
    const std::filesystem::path path = SlotPath(slot, dir);
    if (path.empty()) {
        OpenResult result;
        result.error = FileError{SlotFileName(slot),
                                 platform::Error::Of(platform::ErrorKind::kNotFound).Reason()};
        return result;
    }
    return OpenSavedGame(path, purpose);
}

OpenResult OpenSavedGame(const std::filesystem::path& path, OpenFor purpose) {
    OpenResult result;
    const std::string fileName = path.filename().string();
    platform::Result<platform::File> file = platform::OpenRegularFile(
        path, purpose == OpenFor::kEditing ? platform::Access::kReadWriteElseRead
                                           : platform::Access::kRead);
    if (file.Failed()) {
        result.error = FileError{fileName, file.GetError().Reason()};
        return result;
    }
    const layout::Detected detected = layout::DetectLayout(*file);
    // Without the header the layout is a guess, and a wrong guess lists wrong names.
    if (detected.readFailure.Failed()) {
        result.error = FileError{fileName, detected.readFailure.Reason()};
        return result;
    }
    SavedGame::TableShape shape;
    if (detected.layout == SaveLayout::kRelease13) {
        shape = {SaveLayout::kRelease13, kRelease13LeaderTableOffset, detected.header.leaderCount,
                 detected.header.starCount};
    }
    result.game.reset(new SavedGame(std::move(*file), path, shape));
    return result;
}

}  // namespace vexlan
