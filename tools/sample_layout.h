#pragma once

// What the sample saved games look like byte by byte, shared by the sample
// tool and the tests that check nothing outside the editor's fields changes.

#include <array>
#include <cstdint>

#include "editor/savegame/savegame.h"

namespace vexlan::samples {

// The size of a real saved game.
constexpr std::int64_t kSaveFileSize = 59036;

// The word fields of a planet record that the editor reads or writes.
constexpr std::array<std::int64_t, 13> kRecordWordFields = {PlanetRecord::maxPopulationCopy1,
                                                            PlanetRecord::maxPopulationCopy2,
                                                            PlanetRecord::maxPopulation,
                                                            PlanetRecord::planetType,
                                                            PlanetRecord::environment,
                                                            PlanetRecord::special,
                                                            PlanetRecord::pollution,
                                                            PlanetRecord::owner,
                                                            PlanetRecord::colonists,
                                                            PlanetRecord::colonistsMinusOne,
                                                            PlanetRecord::factories,
                                                            PlanetRecord::scanStop,
                                                            PlanetRecord::bases};

// True for the bytes the editor reads or writes: planet names, the record
// fields above and the leader table. Every other byte of a sample is filler.
constexpr bool EditorOwnsByte(std::int64_t offset) {
    if (offset >= kLeaderTableOffset &&
        offset < kLeaderTableOffset + kLeaderCount * kLeaderNameSize) {
        return true;
    }
    if (offset < 0 || offset >= kPlanetRecordCount * kPlanetRecordSize) return false;
    const std::int64_t inRecord = offset % kPlanetRecordSize;
    if (inRecord < PlanetRecord::name + kPlanetNameSize) return true;
    for (std::int64_t field : kRecordWordFields) {
        if (inRecord == field || inRecord == field + 1) return true;
    }
    return false;
}

// The filler of a byte the editor does not own: fixed, never zero, and
// different from its neighbours so that a shifted write shows.
constexpr std::uint8_t FillerByte(std::int64_t offset) {
    return static_cast<std::uint8_t>(1 + (offset * 131 + 17) % 255);
}

}  // namespace vexlan::samples
