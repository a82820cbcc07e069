// A writer killed at any moment: every planet record is left either as it was
// or wholly as one write made it, never half old and half new (but where the
// system itself splits a write, at a memory page boundary).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "editor/savegame/savegame.h"
#include "savegame/fixture.h"

namespace vexlan {
namespace {

namespace fs = std::filesystem;

// Memory-backed where the system has it, so the writes themselves, not the
// flushing, take most of the time and a kill lands among them.
fs::path ScratchParent() {
    std::error_code error;
    if (fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (ScratchParent() / "vexlan-kill-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// The values of the writer's `generation`th pass; every word tells the pass.
ColonyValues PassValues(int generation) {
    const auto g = static_cast<std::int16_t>(generation);
    return {g, g, g, g, g, g, g, g};
}

// The child: writes every record again and again until it is killed. Tells
// the parent through `ready` once the first record is written.
[[noreturn]] void WriteUntilKilled(const fs::path& dir, int ready) {
    OpenResult opened = OpenSlot(1, dir);
    if (!opened.game) ::_exit(2);
    for (int generation = 1;; ++generation) {
        for (int k = 0; k < kPlanetRecordCount; ++k) {
            std::optional<ShownColony> shown = opened.game->ReadColony(kPlanetRecordSize * k);
            if (!shown) ::_exit(3);
            if (opened.game->WriteColonyValues(*shown, PassValues(generation)).outcome !=
                WriteOutcome::kWritten)
                ::_exit(4);
            if (generation == 1 && k == 0) {
                const char byte = 1;
                if (::write(ready, &byte, 1) != 1) ::_exit(5);
            }
        }
    }
}

// The pass that wrote `words` of record k (0: as `before` had them), or -1
// when they do not all come from one pass.
int PassOf(const std::string& before, const std::string& after, std::int64_t r,
           const std::vector<std::int64_t>& words) {
    bool old = true;
    for (std::int64_t word : words)
        old = old && support::WordAt(after, r + word) == support::WordAt(before, r + word);
    if (old) return 0;
    const std::int64_t first = words.front();
    int generation = support::WordAt(after, r + first);
    if (first == PlanetRecord::colonistsMinusOne) ++generation;
    for (std::int64_t word : words) {
        const int expected = word == PlanetRecord::colonistsMinusOne ? generation - 1 : generation;
        if (support::WordAt(after, r + word) != expected) return -1;
    }
    return generation;
}

// What is wrong with record k of `after`, or empty when it is wholly as
// `before` had it or wholly as one pass wrote it. The system may end a killed
// write only where it crosses from one memory page to the next: a record whose
// words lie on two pages may hold one pass before the boundary and the pass
// before that after it, and nothing else.
std::string RecordFault(const std::string& before, const std::string& after, int k) {
    const std::int64_t r = kPlanetRecordSize * k;
    const auto page = static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
    const std::int64_t firstPage = (r + PlanetRecord::maxPopulationCopy1) / page;
    std::vector<std::int64_t> lower, upper;  // the words on the first page, and on the next
    for (std::int64_t word : kWrittenWords)
        ((r + word) / page == firstPage ? lower : upper).push_back(word);
    const int lowerPass = PassOf(before, after, r, lower);
    const int upperPass = upper.empty() ? lowerPass : PassOf(before, after, r, upper);
    if (lowerPass >= 0 && (upperPass == lowerPass || upperPass == lowerPass - 1)) return "";
    std::string words;
    for (std::int64_t word : kWrittenWords)
        words +=
            " +" + std::to_string(word) + "=" + std::to_string(support::WordAt(after, r + word));
    return "record " + std::to_string(k) + " is torn:" + words;
}

TEST(KilledWriter, EveryRecordIsWhollyOldOrWhollyNew) {
    constexpr int kRounds = 30;
    std::mt19937 random(20261221);
    int killedWhileWriting = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ScratchDir dir;
        const std::string before = testing::FullSizeImage();
        testing::WriteFile(dir.Path() / "SAVE1.GAM", before);
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            WriteUntilKilled(dir.Path(), pipe[1]);
        }
        ::close(pipe[1]);
        char byte = 0;
        const bool started = ::read(pipe[0], &byte, 1) == 1;
        ::close(pipe[0]);
        if (started) ::usleep(std::uniform_int_distribution<unsigned>(0, 20000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "the writer ended before writing: status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer failed on its own: status " << status;
        ++killedWhileWriting;

        const std::string after = testing::ReadFile(dir.Path() / "SAVE1.GAM");
        ASSERT_EQ(after.size(), before.size());
        for (int k = 0; k < kPlanetRecordCount; ++k) {
            const std::string fault = RecordFault(before, after, k);
            EXPECT_TRUE(fault.empty()) << fault;
        }
        // Nothing but the written words of the records ever changes.
        std::string outsideWords = after;
        for (int k = 0; k < kPlanetRecordCount; ++k)
            for (std::int64_t word : kWrittenWords) {
                const std::int64_t at = kPlanetRecordSize * k + word;
                outsideWords.replace(static_cast<std::size_t>(at), 2, before, at, 2);
            }
        EXPECT_EQ(outsideWords, before);
    }
    std::cout << "[ KILLED   ] " << killedWhileWriting << " writers killed while writing\n";
}

}  // namespace
}  // namespace vexlan
