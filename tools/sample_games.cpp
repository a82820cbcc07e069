#include "tools/sample_games.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "editor/savegame/savegame.h"
#include "editor/savegame/word.h"
#include "tools/sample_layout.h"

namespace vexlan::samples {
namespace {

using Bytes = std::vector<unsigned char>;

struct LeaderEntry {
    std::string_view name;
    std::string_view leftOver;  // after the name's zero byte: what a longer name left behind
};

constexpr std::array<LeaderEntry, kLeaderCount> kLeaders = {{
    {"Ardent", ""},
    {"Brisa", ""},
    {"Corvan Hale", ""},
    {"Dray", "venna"},
    {"Elthe", ""},
    {"Fenwick", ""},  // owns no planet
}};

// 9 x 12 = 108 planet names, one per record.
constexpr std::array<std::string_view, 9> kNameStarts = {"Al",  "Bel", "Cor", "Dun", "Es",
                                                         "Fal", "Gor", "Hy",  "Ix"};
constexpr std::array<std::string_view, 12> kNameEnds = {"ara", "on", "ix", "us", "eth", "ora",
                                                        "ium", "os", "an", "ek", "or",  "is"};

constexpr std::int16_t kUnowned = -1;

struct GameShape {
    int leaderCount;      // the header's count; later entries keep older names
    int starCount;        // planet records in use; the rest are zero
    int galaxySize;       // 0 ... 3
    int ownerRotation;    // moves the planets between leaders, so the games differ
    bool zeroSlotMarker;  // the first word is zero: not a saved game
};

constexpr std::int16_t kDifficulty = 2;
constexpr std::int16_t kResearchSlider = 100;

void PutWord(Bytes& file, std::int64_t offset, std::int16_t value) {
    EncodeWord(file.data() + offset, value);
}

// The text, a zero byte, `leftOver`, then zeros to the end of the field.
void PutName(Bytes& file, std::int64_t offset, std::int64_t size, std::string_view text,
             std::string_view leftOver) {
    const std::string field = std::string(text) + '\0' + std::string(leftOver);
    for (std::int64_t i = 0; i < size; ++i) {
        const auto index = static_cast<std::size_t>(i);
        file[offset + i] = static_cast<unsigned char>(index < field.size() ? field[index] : '\0');
    }
}

// Leaders 0 to 4 own planets in a repeating pattern; the rest are unowned.
std::int16_t OwnerOf(int record, int rotation) {
    switch ((record + rotation) % 9) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 3:
            return 2;
        case 5:
            return 3;
        case 7:
            return 4;
        default:
            return kUnowned;
    }
}

// Every fifth planet puts everything into research: 100 on its slider at +88.
std::int16_t SliderOf(int record) {
    return record % 5 == 2 ? kResearchSlider : static_cast<std::int16_t>((record * 17) % 100);
}

// Values that vary from planet to planet, so that a value from the wrong
// record or field shows; a field not given here stays zero.
ColonyValues SampleValues(int k, const GameShape& shape) {
    ColonyValues v;
    v.maxPopulation = static_cast<std::int16_t>(20 + (k * 37) % 130);
    v.colonists = static_cast<std::int16_t>(v.maxPopulation * (k % 4 + 1) / 5);
    v.planetType = static_cast<std::int16_t>((k + 3 * shape.ownerRotation) % 14);
    v.environment = static_cast<std::int16_t>(k % 4);
    // Codes the editor's lists cannot show as they are.
    if (k == 9) v.planetType = 20;
    if (k == 10) v.environment = -1;
    v.special = static_cast<std::int16_t>((k * 3) % 7);
    v.pollution = static_cast<std::int16_t>((k * 11) % 50);
    v.factories = static_cast<std::int16_t>((k * 13) % 200);
    v.bases = static_cast<std::int16_t>(k % 4);
    return v;
}

void PutRecord(Bytes& file, int k, const GameShape& shape) {
    const std::int64_t r = kPlanetRecordSize * k;
    const std::string name = std::string(kNameStarts[k / 12]) + std::string(kNameEnds[k % 12]);
    PutName(file, r + PlanetRecord::name, kPlanetNameSize, name, k % 10 == 4 ? "ox" : "");

    PutWord(file, r + PlanetRecord::owner, OwnerOf(k, shape.ownerRotation));
    PutWord(file, r + PlanetRecord::scanStop, SliderOf(k));
    ForEachStoredWord(SampleValues(k, shape), [&file, r](std::int64_t field, std::int16_t word) {
        PutWord(file, r + field, word);
    });
}

Bytes BuildGame(const GameShape& shape) {
    Bytes file(static_cast<std::size_t>(kSaveFileSize));
    for (std::int64_t offset = 0; offset < kSaveFileSize; ++offset) {
        file[offset] = BaseByte(offset, shape.starCount);
    }
    for (int k = 0; k < shape.starCount; ++k) PutRecord(file, k, shape);
    for (int i = 0; i < kLeaderCount; ++i) {
        PutName(file, kRelease13LeaderTableOffset + kLeaderNameSize * i, kLeaderNameSize,
                kLeaders[i].name, kLeaders[i].leftOver);
    }
    PutWord(file, kRelease13HeaderOffset, static_cast<std::int16_t>(shape.leaderCount));
    PutWord(file, kRelease13HeaderOffset + 2, kDifficulty);
    PutWord(file, kRelease13HeaderOffset + 4, static_cast<std::int16_t>(shape.starCount));
    PutWord(file, kRelease13HeaderOffset + 6, static_cast<std::int16_t>(shape.galaxySize));
    if (shape.zeroSlotMarker) PutWord(file, 0, 0);
    return file;
}

}  // namespace

std::vector<SampleSlot> BuildSampleSet() {
    return {
        {1, true, "a game: six leaders, 72 stars, codes 20 and -1 on records 9 and 10",
         BuildGame({kLeaderCount, 72, 2, 0, false})},
        {2, true, "a game like slot 1 with other owners and all 108 stars",
         BuildGame({kLeaderCount, kPlanetRecordCount, 3, 1, false})},
        {3, true, "an empty file (0 bytes): no saved game", {}},
        {4, true, "a full-size file whose first word is zero: no saved game",
         BuildGame({kLeaderCount, 72, 2, 0, true})},
        {5, false, "no file", {}},
        {6, true, "a game with three leaders and 48 stars (entries 3 to 5 keep older names)",
         BuildGame({3, 48, 1, 2, false})},
        {7, false, "no file", {}},
    };
}

}  // namespace vexlan::samples
