#pragma once

// A small model of the main window for the model-based test: what each user
// action must do to the lists, the boxes, the focus and the files. It knows
// nothing of the toolkit; the test drives the real program and compares.

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "editor/savegame/savegame.h"

namespace vexlan::model {

// The controls of frmMain that take the focus, in tab order.
enum Ctl : int {
    kLeaders,
    kColonies,
    kMaxPopulation,
    kPollution,
    kType,
    kEnvironment,
    kSpecial,
    kColonists,
    kFactories,
    kBases,
    kWrite,
    kCtlCount,
    kNoCtl = -1,
};

bool IsBox(int ctl);
bool IsList(int ctl);
int ControlIndex(int ctl);  // the index of Text1(i) or List1(i)

// A number box: its text and selection.
struct Box {
    std::string text = " ";  // as the layout has it
    int start = 0;
    int length = 0;
};

class Editor {
  public:
    // `files`: every file of the directory, by name.
    explicit Editor(std::map<std::string, std::string> files);

    // What the window must show.
    int openSlot = 0;  // none yet
    std::vector<std::string> leaders;
    int leader = -1;
    std::vector<Colony> colonies;
    int colony = -1;
    std::array<Box, kCtlCount> boxes{};      // the boxes' entries
    std::array<int, kCtlCount> selection{};  // the code lists' entries
    bool writeEnabled = false;
    int focus = kLeaders;
    int beeps = 0;
    std::map<std::string, std::string> files;  // VXLNBAK's as "VXLNBAK/name"
    // By saved game: what the run's copies into VXLNBAK hold, and what the
    // editor's last write left; a write into any other state copies it first.
    std::map<std::string, std::set<std::string>> copied;
    std::map<std::string, std::string> left;
    std::map<int, int> copies;  // by slot: the last copy's number
    // The written words of the shown colony as they were read for showing;
    // empty while no colony is shown.
    std::vector<std::int16_t> shownWords;
    // The message box the last action must show, word for word; empty for none.
    std::string expectedMessage;

    int ListCount(int ctl) const;
    bool SlotHoldsGame(int slot) const;

    // User actions.
    void OpenSlot(int slot);
    void Select(int ctl, int position);  // a list item clicked
    void ListKey(int ctl, int keyCode);  // Up, Down, Home, End in the focused list
    void FocusTo(int ctl);
    void Tab(bool backwards);
    void AccessKey(char letter);     // Alt+letter
    void Type(unsigned char ch);     // a character key in the focused box
    void BoxKey(int keyCode);        // Delete, Left, Right, Home, End in the focused box
    void ClickBox(int ctl, int at);  // at: the text position under the mouse
    void PressWrite();               // the focus is on Write Changes already
    // Another program writes `bytes` at `offset` of `file`, in place.
    void OutsideWrite(const std::string& file, std::int64_t offset, const std::string& bytes);

  private:
    void SetText(int ctl, std::string text);
    void SetWriteEnabled(bool on);
    void LeaderSelected();
    void ColonySelected();
    void ClearColonyView();
};

// A directory's worth of saved games drawn from `random`: SAVE1.GAM ...
// SAVE7.GAM (some missing or empty), maybe a VXLN2.INI, and a file of notes.
std::map<std::string, std::string> RandomFiles(std::mt19937& random);

}  // namespace vexlan::model
