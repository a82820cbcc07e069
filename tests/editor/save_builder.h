#pragma once

// Small saved games for the window tests.

#include <cstddef>
#include <string>

#include "editor/savegame/savegame.h"
#include "support/file_bytes.h"
#include "support/release13_save_builder.h"
#include "support/save_file_builder.h"

namespace vexlan::test {

using support::ReadFile;
using support::Release13SaveBuilder;
using support::SaveFileBuilder;
using support::WordAt;

// The planet table and the leader table, all zeros but for a non-zero slot
// marker: no leader is listed and every record is owned by nobody listed.
inline SaveFileBuilder BlankGame() {
    SaveFileBuilder save(
        std::string(static_cast<std::size_t>(kLeaderTableOffset + 6 * kLeaderNameSize), '\0'));
    save.NoListedOwners().Text(0, "Start");
    return save;
}

// Four leaders; Ardan (0) owns records 3, 17 and 90, Corvus (2) records 5 and 20,
// Bel (1) nothing.
inline SaveFileBuilder SampleGame() {
    SaveFileBuilder save = BlankGame();
    save.Leader(0, "Ardan").Leader(1, "Bel").Leader(2, "Corvus").Leader(3, "Dax");
    save.Planet(3, {"Alpha", 0, {300, 12, 13, 2, 2, 45, 60, 3}});
    save.Planet(5, {"Bravo", 2, {120, 0, 5, 0, 1, 10, 4, 0}});
    save.Planet(17, {"Castor", 0, {80, 7, 8, 1, 4, 20, 15, 1}});
    save.Planet(20, {"Delta", 2, {50, 1, 9, 3, 6, 5, 2, 2}});
    save.Planet(90, {"Echo", 0, {10, 0, 2, 0, 0, 1, 0, 0}});
    return save;
}

// A saved game of the game's 1.3 release with 30 stars: three leaders, the
// third's name left with bytes of an older one; Ardan (0) owns records 2, 8
// (whose slider of 100 is an ordinary value) and 29, the zero records past the
// stars read as Ardan's but are no planets.
inline Release13SaveBuilder Release13Game() {
    Release13SaveBuilder save(3, 30);
    save.Leader(0, "Ardan").Leader(1, "Bel").Leader(2, "Corvus", "tus Major");
    save.Leader(3, "Dax");  // beyond the header's count
    save.Planet(2, {"Alpha", 0, {300, 12, 13, 2, 2, 45, 60, 3}}, "old");
    save.Planet(8, {"Castor", 0, {80, 7, 8, 1, 4, 20, 15, 1}}).Slider(8, 100);
    save.Planet(14, {"Bravo", 2, {120, 0, 5, 0, 1, 10, 4, 0}});
    save.Planet(29, {"Echo", 0, {10, 0, 2, 0, 0, 1, 0, 0}});
    return save;
}

}  // namespace vexlan::test
