// What the check for a state of a saved game the editor did not leave adds
// to Write Changes: reading the whole file for its fingerprint, before the
// write and after it, on a saved game of the size the game writes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/savegame/backups.h"
#include "editor/savegame/savegame.h"

namespace {

namespace fs = std::filesystem;
using namespace vexlan;

// A directory holding one saved game of the game's size, removed after.
class ScratchGame {
  public:
    ScratchGame() {
        dir_ = fs::temp_directory_path() / ("vexlan-bench-" + std::to_string(std::rand()));
        fs::create_directories(dir_);
        std::string bytes(static_cast<std::size_t>(kSavedGameSize), '\x11');
        std::ofstream(dir_ / "SAVE1.GAM", std::ios::binary).write(bytes.data(), kSavedGameSize);
    }
    ~ScratchGame() {
        std::error_code error;
        fs::remove_all(dir_, error);
    }
    ScratchGame(const ScratchGame&) = delete;
    ScratchGame& operator=(const ScratchGame&) = delete;
    const fs::path& Dir() const { return dir_; }

  private:
    fs::path dir_;
};

void BM_StateOfAFullSizeSave(benchmark::State& state) {
    ScratchGame scratch;
    OpenResult opened = OpenSlot(1, scratch.Dir());
    if (!opened.game) return state.SkipWithError("cannot open the saved game");
    for (auto _ : state) benchmark::DoNotOptimize(opened.game->State());
    state.SetBytesProcessed(state.iterations() * kSavedGameSize);
}
BENCHMARK(BM_StateOfAFullSizeSave);

// Write Changes into what the editor's last write left: no copy, the state
// read before and after, the record written and flushed.
void BM_WriteChangesWithTheStateCheck(benchmark::State& state) {
    ScratchGame scratch;
    OpenResult opened = OpenSlot(1, scratch.Dir());
    if (!opened.game) return state.SkipWithError("cannot open the saved game");
    SavedGame& game = *opened.game;
    KeptFile kept;
    std::int16_t value = 0;
    for (auto _ : state) {
        std::optional<ShownColony> shown = game.ReadColony(0);
        if (!shown) return state.SkipWithError("cannot read the colony");
        ++value;
        const WriteResult written = game.WriteColonyValues(
            *shown, ColonyValues{value, value, value, value, value, value, value, value}, [&] {
                return KeepCurrentState(game, 1, scratch.Dir(), kept, KeepFor::kWords, true)
                    .failure;
            });
        if (written.outcome != WriteOutcome::kWritten) return state.SkipWithError("not written");
        NoteWritten(game, kept);
    }
}
BENCHMARK(BM_WriteChangesWithTheStateCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
