#pragma once

// The Control Panel's part of the model-based test: random changes inside the
// panel and the ways out of it (OK, Cancel, Esc and the save question), with
// what each way must leave: the scheme in force and the VXLN2.INI on disk.

#include <map>
#include <random>
#include <string>

#include "toolkit/application.h"
#include "toolkit/attributes.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"

namespace vexlan::model {

class PanelModel {
  public:
    // `files`: the model's files; VXLN2.INI there is read now and written by OK.
    explicit PanelModel(std::map<std::string, std::string>& files);

    void Opening();
    bool ExpectsQuestion() const { return state_ == State::kAsking; }
    // The panel went since the last look (the main window is active again).
    bool JustClosed() const { return state_ != State::kClosed; }

    // Inside the panel: it shows the scheme in force when it opened.
    std::string Check(tk::App& app, const tk::Form& panel);
    // Queues one action inside the panel; returns what it did.
    std::string Act(std::mt19937& random, tk::HeadlessBackend& input, tk::Form& panel);
    // Answers the save question.
    std::string Answer(std::mt19937& random, tk::HeadlessBackend& input);
    // With the panel gone (or never shown): the scheme in force is the model's.
    std::string CheckClosed(tk::App& app);

  private:
    enum class State { kClosed, kOpening, kOpen, kClosing, kAsking };
    struct Scheme {
        tk::AttributeValues attributes;
        int wallpaper;
    };
    Scheme Live(tk::App& app, const tk::Form& panel) const;
    Scheme AsLoaded() const;
    void Close(const Scheme& leaves, bool written);

    std::map<std::string, std::string>& files_;
    Scheme inForce_;   // while the panel is closed
    Scheme atOpen_{};  // what Cancel and No bring back
    Scheme leaves_{};  // what the closing under way leaves
    bool writes_ = false;
    bool changed_ = false;
    bool shownBefore_ = false;
    State state_ = State::kClosed;
};

}  // namespace vexlan::model
