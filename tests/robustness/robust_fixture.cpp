/*
 * Builds what the robustness tests stand on: a known saved game, stamps that reveal a write to a
 * directory entry, a small disk that can be filled, and the running program on a headless screen.
 * A test usually writes the game into a scratch directory, starts the program there and drives it
 * through menu choices and clicks. Actions that may raise message boxes go through Messages, which
 * answers the boxes and returns them.
 */
#include "robustness/robust_fixture.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "editor/savegame/savegame.h"
#include "support/user_input.h"

namespace vexlan::robust {

// Uses lstat, so a symbolic link is stamped itself and not its target. An entry that cannot be
// examined gives the default stamp, of type not_found.
Stamp StampOf(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {};
    std::error_code ignored;
    return {fs::symlink_status(path, ignored).type(), info.st_size,
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<std::int64_t>(info.st_blocks)};
}

// GoogleTest finds this by its name and prints stamps with it when a comparison fails.
void PrintTo(const Stamp& stamp, std::ostream* out) {
    *out << "{type " << static_cast<int>(stamp.type) << ", size " << stamp.size << ", mtime "
         << stamp.modified << ", blocks " << stamp.blocks << "}";
}

// Does not descend: a subdirectory counts as one entry.
std::map<std::string, Stamp> Snapshot(const fs::path& dir) {
    std::map<std::string, Stamp> entries;
    for (const auto& entry : fs::directory_iterator(dir))
        entries[entry.path().filename().string()] = StampOf(entry.path());
    return entries;
}

SaveFileBuilder SmallGame() {
    // Bytes the editor does not own hold a pattern that is nowhere zero.
    std::string bytes(59036, '\0');
    // The remainder is at most 252, so each byte lies between 1 and 253: byte 0 is 12, byte 1 is
    // 49, byte 7 is 18.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(1 + (i * 37 + 11) % 253);
    SaveFileBuilder game(std::move(bytes));
    game.NoListedOwners();
    game.Leader(0, "Ardent").Leader(1, "Bellis").Leader(2, "Corvan").EndLeaders(3);
    // The sixth and seventh numbers are colonists and factories, which tests repeat as literals:
    // 150 for Vega, 40 and 10 for Rigel.
    game.Planet(2, {"Vega", 0, {300, 12, 13, 3, 2, 150, 80, 4}}).CopiesInStep(2);
    game.Planet(5, {"Rigel", 0, {120, 0, 5, 0, 4, 40, 10, 0}}).CopiesInStep(5);
    game.Planet(9, {"Deneb", 2, {80, 3, 20, 7, 9, 25, 6, -5}}).CopiesInStep(9);
    return game;
}

// Mounting needs privileges. If it fails, the path is an ordinary directory, so check Active()
// before FillUp(), which would otherwise fill the real disk.
TinyDisk::TinyDisk(std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = ::mount("tmpfs", mountPoint_.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.c_str()) == 0;
}

TinyDisk::~TinyDisk() {
    // Runs before mountPoint_ is destroyed, so the directory is free to be removed. MNT_DETACH
    // works even while files on it are open.
    if (mounted_) ::umount2(mountPoint_.Path().c_str(), MNT_DETACH);
}

void TinyDisk::FillUp() {
    int fd = ::open((Path() / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create the filler");
    const std::string page(4096, 'x');
    while (::write(fd, page.data(), page.size()) > 0) {
    }
    // A whole page may no longer fit where single bytes do, so these take the rest.
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
}

Program::Program(const fs::path& dir, int rows) : backend_(rows) {
    // The directories must be set before the windows load below.
    state_.mainWindow.directory = dir;
    state_.controlPanel.settingsDir = dir;
    app_ = std::make_unique<tk::App>(backend_);
    RegisterWindows(*app_, state_);
    // Boxes shown during loading must be answered here, or the start would wait for a key.
    startMessages_ = Messages([this] {
        app_->Load("frmMain");
        app_->Show("frmMain");
        app_->DoEvents();  // the first frame, as the loop would present it
    });
    main_ = app_->Find("frmMain");
    if (main_ == nullptr) throw std::runtime_error("frmMain did not load");
}

Program::~Program() = default;

void Program::Pump() {
    support::Pump(*app_, backend_);
}

void Program::Choose(const char* item, int index) {
    support::ChooseMenuItem(*app_, backend_, *main_, item, index);
}

void Program::QueueChoice(const char* item, int index) {
    support::QueueMenuChoice(backend_, *main_, item, index);
}

void Program::Click(const char* name, int index) {
    support::ClickControl(*app_, backend_, Ctl(name, index));
}

std::vector<Program::Message> Program::Messages(const std::function<void()>& action,
                                                std::vector<int> answers) {
    return support::Messages(*app_, backend_, action, std::move(answers));
}

}  // namespace vexlan::robust
