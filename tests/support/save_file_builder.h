#pragma once

// Builds saved games byte by byte: leaders, planet records and single words,
// over whatever bytes the caller starts from.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "editor/savegame/savegame.h"
#include "support/byte_image.h"
#include "support/file_bytes.h"

namespace vexlan::support {

// A planet record as the editor lists and shows it.
struct PlanetFixture {
    std::string name;
    int owner = 0;
    ColonyValues values;
};

// The owner and the values of the planet record, in either layout: each value
// in the word that is read for it, the copies left as they are.
inline void PutOwnerAndValues(std::string& image, int record, const PlanetFixture& planet) {
    const std::int64_t r = kPlanetRecordSize * record;
    PutWord(image, r + PlanetRecord::owner, planet.owner);
    for (const ColonyField& field : kColonyFields)
        PutWord(image, r + field.offset, planet.values.*field.value);
}

class SaveFileBuilder {
  public:
    explicit SaveFileBuilder(std::string bytes) : bytes_(std::move(bytes)) {}

    // Every record that fits reads as owned by nobody listed, and none stops the scan.
    SaveFileBuilder& NoListedOwners() {
        for (int k = 0; k < kPlanetRecordCount; ++k) {
            const std::int64_t r = kPlanetRecordSize * k;
            if (r + PlanetRecord::bases + 2 > static_cast<std::int64_t>(bytes_.size())) break;
            Word(r + PlanetRecord::owner, 9);
            Word(r + PlanetRecord::scanStop, 0);
        }
        return *this;
    }

    SaveFileBuilder& Leader(int index, const std::string& name) {
        std::string padded = name;
        padded.resize(static_cast<std::size_t>(kLeaderNameSize), ' ');
        return Text(kLeaderTableOffset + kLeaderNameSize * index, padded);
    }
    // Two zero bytes in entry `index` end the leader table.
    SaveFileBuilder& EndLeaders(int index) {
        return Word(kLeaderTableOffset + kLeaderNameSize * index, 0);
    }

    // The name (blank-padded), the owner and the values; nothing else of the record.
    SaveFileBuilder& Planet(int record, const PlanetFixture& planet) {
        const std::int64_t r = kPlanetRecordSize * record;
        std::string name = planet.name;
        name.resize(static_cast<std::size_t>(kPlanetNameSize), ' ');
        Text(r + PlanetRecord::name, name);
        PutOwnerAndValues(bytes_, record, planet);
        return *this;
    }
    // What the game keeps in step with a record's stored values: the copies
    // of the maximum population and colonists minus one.
    SaveFileBuilder& CopiesInStep(int record) {
        const std::int64_t r = kPlanetRecordSize * record;
        const ColonyValues stored =
            ValuesFrom([&](std::int64_t field) { return WordAt(bytes_, r + field); });
        ForEachStoredWord(stored,
                          [&](std::int64_t field, std::int16_t word) { Word(r + field, word); });
        return *this;
    }

    SaveFileBuilder& Word(std::int64_t offset, int value) {
        PutWord(bytes_, offset, value);
        return *this;
    }
    SaveFileBuilder& Text(std::int64_t offset, std::string_view text) {
        PutText(bytes_, offset, text);
        return *this;
    }

    const std::string& Bytes() const { return bytes_; }
    void WriteTo(const std::filesystem::path& path) const { WriteFile(path, bytes_); }

  private:
    std::string bytes_;
};

}  // namespace vexlan::support
