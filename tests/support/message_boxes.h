#pragma once

// The message boxes a piece of input brings up, read and answered the way
// the user answers them.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "support/user_input.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"

namespace vexlan::support {

struct ShownMessage {
    std::string title;
    std::string text;
};

// The open message box, if the active window is one.
inline tk::Form* ActiveMessageBox(const tk::App& app) {
    tk::Form* active = app.ActiveForm();
    return active != nullptr && active->Name().rfind("MsgBox", 0) == 0 ? active : nullptr;
}

// Its text, its lines joined by blanks.
inline std::string MessageBoxText(const tk::Form& box) {
    // One label of several lines, or one label per line: read as one text.
    std::string text;
    if (box.Has("lblText")) text = box("lblText").Caption().Bytes();
    for (int i = 0; box.Has("lblText", i); ++i)
        text += (i > 0 ? "\n" : "") + box("lblText", i).Caption().Bytes();
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// The message boxes that `action` showed, each answered with the next key of
// `answers` (Enter once they run out).
inline std::vector<ShownMessage> Messages(tk::App& app, tk::HeadlessBackend& backend,
                                          const std::function<void()>& action,
                                          std::vector<int> answers = {}) {
    std::vector<ShownMessage> seen;
    std::size_t next = 0;
    std::function<void()> watch = [&] {
        tk::Form* box = ActiveMessageBox(app);
        if (box == nullptr) {
            // Input still queued may open one later: look again after it.
            if (!backend.ScriptDone()) backend.Then(watch);
            return;
        }
        seen.push_back({box->Caption().Bytes(), MessageBoxText(*box)});
        backend.Key(next < answers.size() ? answers[next++] : tk::kKeyEnter);
        backend.Then(watch);
    };
    backend.Then(watch);
    action();
    Pump(app, backend);  // the watch left over when no box came
    return seen;
}

}  // namespace vexlan::support
