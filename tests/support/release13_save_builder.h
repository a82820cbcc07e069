#pragma once

// Builds saved games of the game's 1.3 release: exactly 59,036 bytes, the four
// header words in range, leader and planet names ended by a zero byte, and
// the planet records past the stars left zero (so their owner reads 0).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "editor/savegame/savegame.h"
#include "support/byte_image.h"
#include "support/file_bytes.h"
#include "support/save_file_builder.h"

namespace vexlan::support {

class Release13SaveBuilder {
  public:
    // The records in use are owned by nobody and their slider is 0; the
    // leader table is empty; every other byte holds a pattern that is nowhere zero.
    Release13SaveBuilder(int leaderCount, int starCount)
        : bytes_(static_cast<std::size_t>(kRelease13FileSize), '\0') {
        for (std::size_t i = 0; i < bytes_.size(); ++i)
            bytes_[i] = static_cast<char>(1 + (i * 53 + 7) % 251);
        for (int k = 0; k < kPlanetRecordCount; ++k) {
            const std::int64_t r = kPlanetRecordSize * k;
            if (k >= starCount) {
                bytes_.replace(static_cast<std::size_t>(r),
                               static_cast<std::size_t>(kPlanetRecordSize),
                               static_cast<std::size_t>(kPlanetRecordSize), '\0');
                continue;
            }
            Word(r + PlanetRecord::owner, -1);
            Slider(k, 0);
        }
        bytes_.replace(static_cast<std::size_t>(kRelease13LeaderTableOffset),
                       static_cast<std::size_t>(kLeaderCount * kLeaderNameSize),
                       static_cast<std::size_t>(kLeaderCount * kLeaderNameSize), '\0');
        Header(
            {static_cast<std::int16_t>(leaderCount), 2, static_cast<std::int16_t>(starCount), 1});
    }

    Release13SaveBuilder& Header(const Release13Header& header) {
        Word(kRelease13HeaderOffset, header.leaderCount);
        Word(kRelease13HeaderOffset + 2, header.difficulty);
        Word(kRelease13HeaderOffset + 4, header.starCount);
        return Word(kRelease13HeaderOffset + 6, header.galaxySize);
    }

    // Entry `index`: the name, a zero byte, then `leftOver` (what an older name
    // left behind), zeros to the end of the entry.
    Release13SaveBuilder& Leader(int index, std::string_view name, std::string_view leftOver = "") {
        return Field(kRelease13LeaderTableOffset + kLeaderNameSize * index, kLeaderNameSize, name,
                     leftOver);
    }

    // The name (zero-terminated, as Leader), the owner and the values.
    Release13SaveBuilder& Planet(int record, const PlanetFixture& planet,
                                 std::string_view leftOver = "") {
        Field(kPlanetRecordSize * record + PlanetRecord::name, kPlanetNameSize, planet.name,
              leftOver);
        PutOwnerAndValues(bytes_, record, planet);
        return *this;
    }

    // The production slider at +88; 100 puts everything into research.
    Release13SaveBuilder& Slider(int record, int value) {
        return Word(kPlanetRecordSize * record + PlanetRecord::scanStop, value);
    }

    Release13SaveBuilder& Word(std::int64_t offset, int value) {
        PutWord(bytes_, offset, value);
        return *this;
    }
    // Cuts the file or pads it with zeros.
    Release13SaveBuilder& Resize(std::int64_t size) {
        bytes_.resize(static_cast<std::size_t>(size), '\0');
        return *this;
    }

    const std::string& Bytes() const { return bytes_; }
    void WriteTo(const std::filesystem::path& path) const { WriteFile(path, bytes_); }

  private:
    Release13SaveBuilder& Field(std::int64_t offset, std::int64_t size, std::string_view name,
                                std::string_view leftOver) {
        std::string field(name);
        field += '\0';
        field += leftOver;
        field.resize(static_cast<std::size_t>(size), '\0');
        PutText(bytes_, offset, field);
        return *this;
    }

    std::string bytes_;
};

}  // namespace vexlan::support
