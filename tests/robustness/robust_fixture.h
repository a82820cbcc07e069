#pragma once

// Shared pieces of the robustness tests: entry stamps, a small saved game, a
// disk that fills up (always undone) and the whole program on the headless
// backend, over the common scratch directories, files and guards.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/forms.h"
#include "editor/savegame/savegame.h"
#include "support/file_bytes.h"
#include "support/message_boxes.h"
#include "support/save_file_builder.h"
#include "support/temp_dir.h"
#include "support/unwritable_file.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"

namespace vexlan::robust {

namespace fs = std::filesystem;

using support::ReadFile;
using support::SaveFileBuilder;
using support::TempDir;
using support::UnwritableFile;
using support::WordAt;
using support::WriteFile;

// What lstat says of an entry: enough to see that nothing wrote to it.
struct Stamp {
    fs::file_type type = fs::file_type::not_found;
    off_t size = 0;
    std::int64_t modified = 0;  // nanoseconds
    std::int64_t blocks = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};
Stamp StampOf(const fs::path& path);
void PrintTo(const Stamp& stamp, std::ostream* out);
// Every entry of a directory, by name.
std::map<std::string, Stamp> Snapshot(const fs::path& dir);

// A saved game of the real size whose other bytes hold a non-zero pattern.
// Three leaders; leader 0 owns records 2 and 5, leader 1 none, leader 2 record 9.
SaveFileBuilder SmallGame();

// A tmpfs of a few pages mounted on a fresh directory, unmounted when destroyed.
class TinyDisk {
  public:
    explicit TinyDisk(std::size_t bytes);
    ~TinyDisk();
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;
    bool Active() const { return mounted_; }
    const fs::path& Path() const { return mountPoint_.Path(); }
    // Fills the disk up with a file of its own, until no byte more fits.
    void FillUp();

  private:
    TempDir mountPoint_;
    bool mounted_ = false;
};

// The whole program as it starts (frmMain, frmColors loaded hidden, frmAbout)
// on a headless screen, with its saved games and VXLN2.INI in `dir`.
class Program {
  public:
    explicit Program(const fs::path& dir, int rows = 25);
    ~Program();

    tk::App& App() { return *app_; }
    tk::Form& Main() { return *main_; }
    tk::Control& Ctl(const char* name, int index = tk::kNoIndex) { return (*main_)(name, index); }
    tk::HeadlessBackend& Backend() { return backend_; }
    AppState& State() { return state_; }

    // Feeds the queued input to the windows, one event at a time.
    void Pump();
    // Chooses a menu item through the menu bar, as the user does with the keys.
    void Choose(const char* item, int index);
    // Queues the keys of that choice only, for input that must follow it.
    void QueueChoice(const char* item, int index);
    // Clicks the middle of a control with the mouse.
    void Click(const char* name, int index = tk::kNoIndex);

    // The message boxes that `action` showed, each answered with the next
    // key of `answers` (Enter once they run out).
    using Message = support::ShownMessage;
    std::vector<Message> Messages(const std::function<void()>& action,
                                  std::vector<int> answers = {});
    // The message boxes shown while the program started (answered with Enter).
    const std::vector<Message>& StartMessages() const { return startMessages_; }

  private:
    tk::HeadlessBackend backend_;
    AppState state_;  // outlives the windows that use it
    std::unique_ptr<tk::App> app_;
    tk::Form* main_ = nullptr;
    std::vector<Message> startMessages_;
};

using support::ActiveMessageBox;
using support::MessageBoxText;

}  // namespace vexlan::robust
