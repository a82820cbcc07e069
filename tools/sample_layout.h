#pragma once

// What the sample saved games look like byte by byte, shared by the sample
// tool and the tests that check nothing outside the editor's fields changes.

#include <algorithm>
#include <array>
#include <cstdint>

#include "editor/savegame/savegame.h"

namespace vexlan::samples {

// The size of a real saved game: the samples are laid out as the game's 1.3 release.
constexpr std::int64_t kSaveFileSize = kRelease13FileSize;

// The word fields of a planet record that the editor reads besides the colony fields.
constexpr std::array<std::int64_t, 2> kScanWordFields = {PlanetRecord::owner,
                                                         PlanetRecord::scanStop};

constexpr std::int64_t kHeaderSize = 8;

// True for the bytes the editor reads or writes: planet names, the colony
// fields and the words above, the leader table and the header words.
constexpr bool EditorOwnsByte(std::int64_t offset) {
    if (offset >= kRelease13LeaderTableOffset &&
        offset < kRelease13LeaderTableOffset + kLeaderCount * kLeaderNameSize) {
        return true;
    }
    if (offset >= kRelease13HeaderOffset && offset < kRelease13HeaderOffset + kHeaderSize) {
        return true;
    }
    if (offset < 0 || offset >= kPlanetRecordCount * kPlanetRecordSize) return false;
    const std::int64_t inRecord = offset % kPlanetRecordSize;
    if (inRecord < PlanetRecord::name + kPlanetNameSize) return true;
    auto inWord = [inRecord](std::int64_t field) {
        return inRecord == field || inRecord == field + 1;
    };
    return std::any_of(kWrittenWords.begin(), kWrittenWords.end(), inWord) ||
           std::any_of(kScanWordFields.begin(), kScanWordFields.end(), inWord);
}

// The filler of a byte the editor does not own: fixed, never zero, and
// different from its neighbours so that a shifted write shows.
constexpr std::uint8_t FillerByte(std::int64_t offset) {
    return static_cast<std::uint8_t>(1 + (offset * 131 + 17) % 255);
}

// The records from the stars on are no planets of the game: the game leaves them zero.
constexpr bool InUnusedRecord(std::int64_t offset, int starCount) {
    return offset >= kPlanetRecordSize * starCount &&
           offset < kPlanetRecordSize * kPlanetRecordCount;
}

// What a sample holds at `offset` before the editor's fields are put in.
constexpr std::uint8_t BaseByte(std::int64_t offset, int starCount) {
    if (InUnusedRecord(offset, starCount) || EditorOwnsByte(offset)) return 0;
    return FillerByte(offset);
}

}  // namespace vexlan::samples
