#pragma once

// Builds small saved games byte by byte for the window tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/savegame/savegame.h"
#include "support/file_bytes.h"

namespace vexlan::test {

struct PlanetFixture {
    std::string name;
    int owner = 0;
    ColonyValues values;
};

class SaveBuilder {
  public:
    // A whole saved game: the planet table and the leader table.
    SaveBuilder() : bytes_(static_cast<std::size_t>(kLeaderTableOffset + 6 * kLeaderNameSize), 0) {
        // Every record reads as owned by nobody who is listed.
        for (int k = 0; k < kPlanetRecordCount; ++k)
            Word(kPlanetRecordSize * k + PlanetRecord::owner, 9);
        Text(0, "Start");  // a non-zero slot marker
    }

    SaveBuilder& Leader(int index, const std::string& name) {
        std::string padded = name;
        padded.resize(static_cast<std::size_t>(kLeaderNameSize), ' ');
        return Text(kLeaderTableOffset + kLeaderNameSize * index, padded);
    }

    SaveBuilder& Planet(int record, const PlanetFixture& planet) {
        std::int64_t r = kPlanetRecordSize * record;
        std::string name = planet.name;
        name.resize(static_cast<std::size_t>(kPlanetNameSize), ' ');
        Text(r + PlanetRecord::name, name);
        Word(r + PlanetRecord::owner, planet.owner);
        const ColonyValues& v = planet.values;
        Word(r + PlanetRecord::maxPopulation, v.maxPopulation);
        Word(r + PlanetRecord::pollution, v.pollution);
        Word(r + PlanetRecord::planetType, v.planetType);
        Word(r + PlanetRecord::environment, v.environment);
        Word(r + PlanetRecord::special, v.special);
        Word(r + PlanetRecord::colonists, v.colonists);
        Word(r + PlanetRecord::factories, v.factories);
        return Word(r + PlanetRecord::bases, v.bases);
    }

    SaveBuilder& Word(std::int64_t offset, int value) {
        auto word = static_cast<std::uint16_t>(value);
        bytes_[static_cast<std::size_t>(offset)] = static_cast<char>(word & 0xFF);
        bytes_[static_cast<std::size_t>(offset + 1)] = static_cast<char>(word >> 8);
        return *this;
    }

    SaveBuilder& Text(std::int64_t offset, const std::string& text) {
        text.copy(&bytes_[static_cast<std::size_t>(offset)], text.size());
        return *this;
    }

    const std::string& Bytes() const { return bytes_; }

    void WriteTo(const std::filesystem::path& file) const { support::WriteFile(file, bytes_); }

  private:
    std::string bytes_;
};

using support::ReadFile;

inline int WordAt(const std::string& bytes, std::int64_t offset) {
    auto low = static_cast<unsigned char>(bytes.at(static_cast<std::size_t>(offset)));
    auto high = static_cast<unsigned char>(bytes.at(static_cast<std::size_t>(offset + 1)));
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

}  // namespace vexlan::test

namespace vexlan::test {

// Four leaders; Ardan (0) owns records 3, 17 and 90, Corvus (2) records 5 and 20,
// Bel (1) nothing.
inline SaveBuilder SampleGame() {
    SaveBuilder save;
    save.Leader(0, "Ardan").Leader(1, "Bel").Leader(2, "Corvus").Leader(3, "Dax");
    save.Planet(3, {"Alpha", 0, {300, 12, 13, 2, 2, 45, 60, 3}});
    save.Planet(5, {"Bravo", 2, {120, 0, 5, 0, 1, 10, 4, 0}});
    save.Planet(17, {"Castor", 0, {80, 7, 8, 1, 4, 20, 15, 1}});
    save.Planet(20, {"Delta", 2, {50, 1, 9, 3, 6, 5, 2, 2}});
    save.Planet(90, {"Echo", 0, {10, 0, 2, 0, 0, 1, 0, 0}});
    return save;
}

}  // namespace vexlan::test
