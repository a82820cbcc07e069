// The whole editor against a model: thousands of random but valid user
// actions with keys and mouse on the headless screen, and between them now
// and then another program saving into a saved game in place. After every
// action the window must show what the model says; after every write and
// every Control Panel session each file must equal the model byte for byte.
//   VEXLAN_MODEL_ACTIONS=N  how many actions (2000 unless told)
//   VEXLAN_MODEL_SEED=S     the seed of the run (a failure prints it)

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <iostream>
#include <random>
#include <sstream>

#include "appearance/settings_file.h"
#include "robustness/model_editor.h"
#include "robustness/model_panel.h"
#include "robustness/robust_fixture.h"
#include "toolkit/controls/list_control.h"

namespace vexlan::robust {
namespace {

using model::Editor;

// Plays random user input into the editor, applies the same action to a model of it, and compares
// the two before the next action. Step() is the loop: it checks the active window, queues one
// action as keys or clicks, and puts the next Step() behind that input, so the comparison sees the
// program after it. One random generator makes the files and picks the actions, so a changed order
// of draws changes what a seed replays. After the first difference Step() queues nothing more, and
// the run ends.
unsigned long FromEnvironment(const char* name, unsigned long otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoul(text, nullptr, 10) : otherwise;
}

// The order of the members matters. dir_ comes first and so is destroyed last, after the program
// that works in it; random_ must exist before model_ draws its files from it, and model_ before
// panel_.
class ModelRun {
  public:
    // panel_ keeps a reference to model_.files, so what the panel model writes on OK lands in the
    // same map that CheckFiles() compares with the disk.
    ModelRun(unsigned seed, long actions)
        : random_(seed),
          actions_(actions),
          model_(model::RandomFiles(random_)),
          panel_(model_.files) {
        for (const auto& [name, bytes] : model_.files) WriteFile(dir_ / name, bytes);
        // Started only when the files are on disk: CheckStart() expects the slot items and the
        // scheme in force to follow from them already.
        program_ = std::make_unique<Program>(dir_.Path());
    }

    void Run() {
        // Must come before the first Step(): it fills startSlots_, from which OpenSlot() and
        // OutsideWrite() draw. If it fails, the queued Step() returns at once and the run ends
        // below.
        CheckStart();
        Queue();
        try {
            program_->Pump();
        } catch (const tk::ProgramEnd&) {
            // Tells a real exit from a Pump() that merely returned; in the second case exited_
            // stays false and the check below fails.
            exited_ = true;  // E&xit: the program ends at once
        }
        // The failure is already reported with its log, and the checks below would only add
        // consequences of it.
        if (failed_) return;
        EXPECT_TRUE(exited_) << "the run did not end with Exit";
        CheckFiles("at the end");
        std::cout << "[ MODEL    ] " << done_ << " actions, " << writes_ << " writes, "
                  << panelSessions_ << " Control Panel sessions, " << outsideWrites_
                  << " writes by another program, " << refusedWrites_
                  << " writes refused for them\n";
        // A run that never wrote, never opened the panel or never met the
        // other program's changes would prove little.
        EXPECT_GT(writes_, 0);
        // The run must be long enough for these counts: with VEXLAN_MODEL_ACTIONS=0 the first step
        // already exits and all of them are still 0.
        EXPECT_GT(panelSessions_, 0);
        EXPECT_GT(refusedWrites_, 0);
    }

  private:
    // --- Driving ------------------------------------------------------------
    void Queue() {
        program_->Backend().Then([this] { Step(); });
    }

    // One turn of the loop. The message box is looked for first, because it stands in front of
    // whichever window raised it; then come the panel and the main window. done_ counts turns, so
    // answers to boxes and actions inside the panel count as actions too.
    void Step() {
        if (failed_) return;
        tk::App& app = program_->App();
        tk::Form* active = app.ActiveForm();
        if (tk::Form* box = ActiveMessageBox(app)) {
            const std::string text = MessageBoxText(*box);
            if (!model_.expectedMessage.empty() && text == model_.expectedMessage &&
                box->Caption() == "Vexlan Editor") {
                // Cleared once met, because the main window's branch takes any text still standing
                // here for a message that never came.
                model_.expectedMessage.clear();
                Input().Key(tk::kKeyEnter);
                Log("message answered");
                if (text.find("changed by another program") != std::string::npos) ++refusedWrites_;
            } else if (panel_.ExpectsQuestion() && text == kSaveQuestion) {
                Log(panel_.Answer(random_, program_->Backend()));
            } else {
                return Fail("unexpected message box: " + box->Caption().Bytes() + ": " + text +
                            "\nthe model expects: " + model_.expectedMessage);
            }
        } else if (active != nullptr && active->Name() == "frmColors") {
            // The result of the previous action is checked before the next one is drawn, so a
            // failure's log ends with the action that caused it.
            if (std::string wrong = panel_.Check(app, *active); !wrong.empty()) return Fail(wrong);
            Log(panel_.Act(random_, program_->Backend(), *active));
        } else if (active == &program_->Main()) {
            if (panel_.JustClosed()) {
                if (std::string wrong = panel_.CheckClosed(app); !wrong.empty()) return Fail(wrong);
                // The panel may have written VXLN2.INI, so the files are compared on this turn
                // instead of at the next multiple of 100.
                checkFiles_ = true;
            }
            // With a box open the main window would not be active, so an expectation left at this
            // point means that the editor stayed silent.
            if (!model_.expectedMessage.empty())
                return Fail("no message box said: " + model_.expectedMessage);
            CheckMain();
            // Apart from writes and panel sessions the files are compared when done_ is 0, 100,
            // 200 and so on, and only if that turn finds the main window active; a turn spent on a
            // box or in the panel passes the check by.
            if (checkFiles_ || done_ % 100 == 0)
                CheckFiles("after action " + std::to_string(done_));
            // Reset before the action, not after it: Write() sets the flag again for the next turn
            // on the main window, and it stays set while a message box is answered in between.
            checkFiles_ = false;
            if (failed_) return;
            // The limit is looked at only here, so a box or panel open at that point is finished
            // first and done_ can end above actions_. The return skips Queue(): nothing may follow
            // the exit keys.
            if (done_ >= actions_) {
                Log("exit");
                program_->Backend().Key('F', tk::kAlt).Type("x");
                return;
            }
            // This changes the disk at once, while MainAction() only queues input. The editor
            // therefore meets the change when it handles this turn's action, and the model is told
            // of both in the same order.
            if (Chance(6)) OutsideWrite();
            MainAction();
        } else {
            return Fail("no window to act on");
        }
        ++done_;
        Queue();
    }

    // Both ends are included, and low must not be above high.
    int R(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // Chance(6) is true for the draws 0 to 5 out of 0 to 99.
    bool Chance(int percent) { return R(0, 99) < percent; }
    // Turns the model's control number into the program's control: the button by its name, the
    // others as a member of the Text1 or List1 array.
    tk::Control& Ctl(int ctl) {
        return ctl == model::kWrite
                   ? program_->Ctl("Command1")
                   : program_->Ctl(model::IsBox(ctl) ? "Text1" : "List1", model::ControlIndex(ctl));
    }
    tk::HeadlessBackend& Input() { return program_->Backend(); }
    // col and row count from the control's top left cell, frame included.
    void ClickOn(const tk::Control& c, int col = 0, int row = 0) {
        Input().Click(c.ScreenCol() + col, c.ScreenRow() + row);
    }

    // Each limit is the running total of the shares: 8 percent open a slot, 10 pick a leader, 15 a
    // colony, 10 a code list, 27 edit a box, 5 tab, 20 write, and the last 5 open the panel.
    void MainAction() {
        const int pick = R(0, 99);
        if (pick < 8) return OpenSlot();
        if (pick < 18) return PickInList(model::kLeaders);
        if (pick < 33) return PickInList(model::kColonies);
        if (pick < 43) return PickInList(R(model::kType, model::kSpecial));
        if (pick < 70) return EditBox();
        if (pick < 75) return TabOn();
        if (pick < 95) return Write();
        return OpenControlPanel();
    }

    // Only slots that held a game at the start are drawn, as the items of the others are disabled.
    // At least one must exist, or R() would be asked for 0 to -1.
    void OpenSlot() {
        std::vector<int> slots;
        for (int slot = 1; slot <= 7; ++slot)
            if (startSlots_[slot]) slots.push_back(slot);
        const int slot = slots[static_cast<std::size_t>(R(0, static_cast<int>(slots.size()) - 1))];
        tk::Form const& main = program_->Main();
        if (Chance(50)) {
            // Slots 1 to 6 are chosen by their digit, slot 7 by the letter l.
            Input().Key('F', tk::kAlt).Type(slot == 7 ? "l" : std::to_string(slot));
            Log("open slot " + std::to_string(slot) + " with keys");
        } else {
            // The File title, then the item: the menu drops below its title.
            Input().Click(main.ClientCol() + 2, main.ClientRow() - 1);
            // The title is on the row above the client area and slot n lies n rows below the
            // client area's first row, so slot 1 is two rows under the title.
            Input().Click(main.ClientCol() + 3, main.ClientRow() + slot);
            Log("open slot " + std::to_string(slot) + " with the mouse");
        }
        // The model moves on at once although the input is still waiting; they are compared on a
        // later turn, when both have done it.
        model_.OpenSlot(slot);
    }

    // Keys from the list's access key, or a click on a shown item.
    void PickInList(int ctl) {
        // Indexed by the model's control number; the zeros fill places of controls that
        // MainAction() never passes here.
        static constexpr char kAccess[] = {'L', 'C', 0, 0, 'T', 'E', 'S'};
        tk::Control const& list = Ctl(ctl);
        const int count = model_.ListCount(ctl);
        // Alt+T belongs to both the type list and the factories box, and the focus decides which
        // one gets it. From kType up to just before kFactories it goes to the box, so the list is
        // then picked with the mouse.
        const bool typeByKey = ctl != model::kType ||
                               (model_.focus < model::kType || model_.focus >= model::kFactories);
        if (Chance(50) && typeByKey) {
            static constexpr int kKeys[] = {tk::kKeyUp, tk::kKeyDown, tk::kKeyHome, tk::kKeyEnd};
            const int key = kKeys[R(0, 3)];
            Input().Key(kAccess[ctl], tk::kAlt).Key(key);
            model_.AccessKey(kAccess[ctl]);
            model_.ListKey(ctl, key);
            Log("list " + std::to_string(ctl) + " key " + std::to_string(key));
        } else if (count > 0) {
            const int rows = dynamic_cast<const tk::ListControl&>(list).VisibleRows();
            const int top = list.TopIndex();
            // Limited to the last item, since a short list leaves rows empty: with 3 items, top 0
            // and a draw of 4, item 2 is clicked.
            const int item = std::min(count - 1, top + R(0, rows - 1));
            // Stays inside the frame: columns 1 to Width() - 2, and rows from 1, so item 6 with
            // item 4 on top is on row 3.
            ClickOn(list, 1 + R(0, list.Width() - 3), 1 + item - top);
            model_.FocusTo(ctl);
            model_.Select(ctl, item);
            Log("list " + std::to_string(ctl) + " click item " + std::to_string(item));
        }
    }

    // Moves the focus to one of five boxes by key or click, then sends one to seven keystrokes.
    // Each goes to the program and the model in the same order, because the caret and selection
    // left by one decide what the next does.
    void EditBox() {
        static constexpr int kBoxes[] = {model::kMaxPopulation, model::kPollution,
                                         model::kColonists, model::kFactories, model::kBases};
        static constexpr char kAccess[] = {'P', 'U', 'O', 'T', 'B'};
        const int which = R(0, 4);
        const int ctl = kBoxes[which];
        tk::Control const& box = Ctl(ctl);
        // The counterpart of typeByKey in PickInList(): Alt+T finds the factories box only from
        // these controls. Elsewhere the box is clicked.
        const bool keyReaches = ctl != model::kFactories ||
                                (model_.focus >= model::kType && model_.focus < model::kFactories);
        std::ostringstream log;
        if (Chance(50) && keyReaches) {
            Input().Key(kAccess[which], tk::kAlt);
            model_.AccessKey(kAccess[which]);
            log << "box " << ctl << " by key:";
        } else {
            const int col = R(0, box.Width() - 1);
            // With a scroll offset of 2, column 4 is character 5. A click on the bracket of an
            // unscrolled box gives -1, which the model gets as it is.
            const int at = box.ScrollOffset() + col - 1;  // the text starts after the bracket
            ClickOn(box, col);
            model_.ClickBox(ctl, at);
            log << "box " << ctl << " click at " << at << ":";
        }
        for (int n = R(1, 7); n > 0; --n) {
            // Shares: 60 percent digits, 10 backspace, 15 Delete and caret keys, 15 characters
            // that are not digits.
            const int pick = R(0, 99);
            if (pick < 60) {
                const char digit = static_cast<char>('0' + R(0, 9));
                Input().Type(std::string(1, digit));
                model_.Type(static_cast<unsigned char>(digit));
                log << ' ' << digit;
            } else if (pick < 70) {
                Input().Type("\b");
                model_.Type('\b');
                log << " BS";
            } else if (pick < 85) {
                static constexpr int kKeys[] = {tk::kKeyDelete, tk::kKeyLeft, tk::kKeyRight,
                                                tk::kKeyHome, tk::kKeyEnd};
                const int key = kKeys[R(0, 4)];
                Input().Key(key);
                model_.BoxKey(key);
                log << " key" << key;
            } else {
                static const std::string kRejected = "aZ-. x/";
                // 0 to 6 covers the seven characters of kRejected; change both together. The model
                // gets them too, as CheckMain() compares the text and the number of beeps.
                const char c = kRejected[static_cast<std::size_t>(R(0, 6))];
                Input().Type(std::string(1, c));
                model_.Type(static_cast<unsigned char>(c));
                log << " '" << c << "'";
            }
        }
        Log(log.str());
    }

    void TabOn() {
        const bool back = Chance(30);
        Input().Key(tk::kKeyTab, back ? tk::kShift : tk::kShiftNone);
        model_.Tab(back);
        Log(back ? "shift+tab" : "tab");
    }

    void Write() {
        if (!model_.writeEnabled) return Log("no write: nothing listed");
        const int how = R(0, 2);
        // Space presses the button only when it has the focus, so way 2 falls back to Alt+W when
        // the focus is elsewhere.
        if (how == 0 || (how == 2 && model_.focus != model::kWrite)) {
            Input().Key('W', tk::kAlt);
            // Stands for the whole key press in the model; the other two ways call PressWrite()
            // themselves.
            model_.AccessKey('W');
        } else if (how == 1) {
            ClickOn(Ctl(model::kWrite), 2, 1);
            model_.FocusTo(model::kWrite);
            model_.PressWrite();
        } else {
            Input().Type(" ");  // the button has the focus
            model_.PressWrite();
        }
        Log("write, way " + std::to_string(how));
        checkFiles_ = true;
        // Counts presses of the button, including those the editor answers with a refusal.
        ++writes_;
    }

    // Another program (the game, say) saves into a saved game in place, in
    // the planet records: mostly into the colony on show, in one of the
    // written words or beside them, else anywhere in the records of any game.
    void OutsideWrite() {
        std::string file;
        std::int64_t at = 0;
        if (model_.colony >= 0 && Chance(70)) {
            file = SlotFileName(model_.openSlot);
            const std::int64_t r =
                model_.colonies.at(static_cast<std::size_t>(model_.colony)).offset;
            // Six times in ten one of the words the editor writes, where R(0, 1) picks its first
            // or second byte; otherwise any byte of the shown colony's record.
            at = r + (Chance(60) ? kWrittenWords[static_cast<std::size_t>(
                                       R(0, static_cast<int>(kWrittenWords.size()) - 1))] +
                                       R(0, 1)
                                 : R(0, static_cast<int>(kPlanetRecordSize) - 1));
        } else {
            std::vector<std::string> games;
            for (int slot = 1; slot <= 7; ++slot)
                if (startSlots_[slot]) games.push_back(SlotFileName(slot));
            file = games[static_cast<std::size_t>(R(0, static_cast<int>(games.size()) - 1))];
            // Not the first word: whether a slot holds a game was decided at start.
            at = R(2, static_cast<int>(kPlanetRecordCount * kPlanetRecordSize) - 1);
        }
        const char old = model_.files.at(file)[static_cast<std::size_t>(at)];
        // The mask is never 0, so the byte always changes: 40 with mask 1 becomes 41. An unchanged
        // byte would count as an outside write that nobody could notice.
        const std::string bytes(1, static_cast<char>(old ^ R(1, 255)));
        support::OverwriteInPlace(dir_ / file, at, bytes);
        model_.OutsideWrite(file, at, bytes);
        Log("another program writes byte " + std::to_string(at) + " of " + file);
        ++outsideWrites_;
    }

    void OpenControlPanel() {
        tk::Form const& main = program_->Main();
        if (Chance(50)) {
            Input().Key('A', tk::kAlt).Type("c");
        } else {
            Input().Click(main.ClientCol() + 8, main.ClientRow() - 1);
            Input().Click(main.ClientCol() + 9, main.ClientRow() + 1);
        }
        panel_.Opening();
        Log("open the Control Panel");
        ++panelSessions_;
    }

    // --- Checking -----------------------------------------------------------
    void CheckStart() {
        const auto& messages = program_->StartMessages();
        if (!messages.empty()) return Fail("a message at start-up: " + messages[0].text);
        for (int slot = 1; slot <= 7; ++slot) {
            // Kept for the whole run, and indexed by slot number; element 0 is not used.
            startSlots_[slot] = model_.SlotHoldsGame(slot);
            if (program_->Ctl("mnuFileSub1", slot).Enabled() != startSlots_[slot])
                return Fail("slot item " + std::to_string(slot) + " enabled wrongly");
        }
        // The panel has not been shown yet, so this checks the scheme the program took on at its
        // start.
        if (std::string wrong = panel_.CheckClosed(program_->App()); !wrong.empty())
            return Fail("at start-up: " + wrong);
    }

    // Gathers all differences into one failure, so a wrong focus, for example, is seen together
    // with the wrong box text beside it.
    void CheckMain() {
        std::ostringstream wrong;
        auto expect = [&](bool ok, const std::string& what) {
            if (!ok) wrong << what << "; ";
        };
        const tk::Control& leaders = program_->Ctl("List1", 0);
        expect(leaders.ListCount() == static_cast<int>(model_.leaders.size()), "leader count");
        // Runs to the shorter of the two lists, so a wrong count is reported without reading past
        // either end.
        for (int i = 0; i < leaders.ListCount() && i < static_cast<int>(model_.leaders.size()); ++i)
            expect(leaders.List(i) == model_.leaders[static_cast<std::size_t>(i)], "leader name");
        expect(leaders.ListIndex() == model_.leader, "leader selected");
        const tk::Control& colonies = program_->Ctl("List1", 1);
        expect(colonies.ListCount() == static_cast<int>(model_.colonies.size()), "colony count");
        for (int i = 0; i < colonies.ListCount() && i < static_cast<int>(model_.colonies.size());
             ++i)
            expect(colonies.List(i) == model_.colonies[static_cast<std::size_t>(i)].name,
                   "colony name");
        expect(colonies.ListIndex() == model_.colony, "colony selected");
        for (int ctl = 0; ctl < model::kCtlCount; ++ctl) {
            if (model::IsBox(ctl)) {
                const tk::Control& box = Ctl(ctl);
                const model::Box& want = model_.boxes[static_cast<std::size_t>(ctl)];
                expect(box.Text() == want.text, "box " + std::to_string(ctl) + " shows [" +
                                                    box.Text().Bytes() + "], model [" + want.text +
                                                    "]");
                expect(box.SelStart() == want.start && box.SelLength() == want.length,
                       "box " + std::to_string(ctl) + " selection");
            } else if (ctl >= model::kType && ctl <= model::kSpecial) {
                expect(Ctl(ctl).ListIndex() == model_.selection[static_cast<std::size_t>(ctl)],
                       "code list " + std::to_string(ctl));
            }
        }
        expect(program_->Ctl("Command1").Enabled() == model_.writeEnabled, "Write Changes state");
        // Compares addresses: it must be the very same control, not one that looks alike.
        expect(program_->Main().ActiveControl() == &Ctl(model_.focus),
               "focus, model " + std::to_string(model_.focus));
        // A total since the start, so one beep too many or too few shows on the next turn.
        expect(program_->Backend().Beeps() == model_.beeps, "beeps");
        expect(program_->Main().MousePointer() == tk::kPointerDefault, "busy pointer left on");
        expect(!program_->App().HasOverlay(), "a menu or list left open");
        if (!wrong.str().empty()) Fail(wrong.str());
    }

    void CheckFiles(const std::string& when) {
        std::map<std::string, std::string> onDisk;
        for (const auto& entry : fs::directory_iterator(dir_.Path())) {
            const std::string name = entry.path().filename().string();
            if (name == "VXLNBAK" && entry.is_directory()) {
                // Backup copies are keyed as VXLNBAK/name, the form the model's map must use for
                // them.
                for (const auto& copy : fs::directory_iterator(entry.path()))
                    onDisk[name + "/" + copy.path().filename().string()] = ReadFile(copy.path());
                continue;
            }
            onDisk[name] = ReadFile(entry.path());
        }
        if (onDisk == model_.files) return;
        std::ostringstream wrong;
        wrong << "files differ from the model " << when << ":";
        for (const auto& [name, bytes] : onDisk) {
            auto found = model_.files.find(name);
            if (found == model_.files.end()) {
                wrong << " " << name << " should not be there;";
                continue;
            }
            if (found->second == bytes) continue;
            std::size_t at = 0;
            // Stops at the first difference or at the shorter end: if 600 equal bytes are followed
            // by more on one side only, it reports byte 600.
            while (at < bytes.size() && at < found->second.size() && bytes[at] == found->second[at])
                ++at;
            wrong << " " << name << " differs from byte " << at << ";";
        }
        // The loop above goes by the names on disk, so files that only the model has need a pass
        // of their own.
        for (const auto& [name, bytes] : model_.files)
            if (!onDisk.count(name)) wrong << " " << name << " is missing;";
        Fail(wrong.str());
    }

    void Log(const std::string& action) {
        // done_ goes up after the action, so an outside write and the user action of the same turn
        // carry the same number.
        log_.push_back(std::to_string(done_) + ": " + action);
        if (log_.size() > 40) log_.pop_front();
    }

    void Fail(const std::string& what) {
        // Only the first failure is reported; later ones would mostly follow from it.
        // ADD_FAILURE() does not leave the caller, which is why callers return or test failed_.
        if (failed_) return;
        failed_ = true;
        std::ostringstream out;
        out << what << "\nlast actions:\n";
        for (const std::string& line : log_) out << "  " << line << "\n";
        ADD_FAILURE() << out.str();
    }

    // Compared with the whole text of the box, so it has to match the panel's question exactly.
    static constexpr const char* kSaveQuestion = "Save current settings in VXLN2.INI file?";

    TempDir dir_;
    std::mt19937 random_;
    long actions_;
    Editor model_;
    model::PanelModel panel_;
    // A pointer because the program can start only in the constructor's body, after the files are
    // written.
    std::unique_ptr<Program> program_;
    std::array<bool, 8> startSlots_{};
    long done_ = 0;
    long writes_ = 0;
    long panelSessions_ = 0;
    long outsideWrites_ = 0;
    long refusedWrites_ = 0;
    bool checkFiles_ = false;
    bool failed_ = false;
    bool exited_ = false;
    std::deque<std::string> log_;
};

TEST(ModelBasedEditor, RandomUserActionsKeepTheFilesAsTheModelSays) {
    // An unset or empty variable gives the default, while text that does not begin with a number
    // reads as 0.
    const auto seed = static_cast<unsigned>(FromEnvironment("VEXLAN_MODEL_SEED", 20240611));
    const auto actions = static_cast<long>(FromEnvironment("VEXLAN_MODEL_ACTIONS", 2000));
    SCOPED_TRACE("VEXLAN_MODEL_SEED=" + std::to_string(seed) +
                 " VEXLAN_MODEL_ACTIONS=" + std::to_string(actions));
    try {
        ModelRun(seed, actions).Run();
    } catch (const std::exception& error) {
        // The trace above is still in force here, so this failure prints the seed as well.
        ADD_FAILURE() << "an exception escaped: " << error.what();
    }
}

}  // namespace
}  // namespace vexlan::robust
