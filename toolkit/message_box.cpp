// App::MsgBox: a modal, centred window built from a description at run time,
// so it can be shown from any handler, inside any other modal window.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/controls/look.h"
#include "toolkit/cp437.h"
#include "toolkit/error.h"

namespace tk {

struct MsgBoxAnswer {
    std::string caption;
    int result;
};

struct MsgBoxButtonSet {
    std::vector<MsgBoxAnswer> answers;
    int escape;  // the answer Esc gives
};

namespace {

using Answer = MsgBoxAnswer;
using ButtonSet = MsgBoxButtonSet;

constexpr int kWrapWidth = 60;
constexpr int kButtonWidth = 10;
constexpr int kButtonHeight = 3;
constexpr int kButtonGap = 2;
constexpr const char* kButtonName = "cmdAnswer";

ButtonSet ButtonsOf(int buttons) {
    switch (buttons) {
        case kMsgOkOnly:
            return {{{"OK", kMsgOk}}, kMsgOk};
        case kMsgYesNoCancel:
            return {{{"&Yes", kMsgYes}, {"&No", kMsgNo}, {"Cancel", kMsgCancel}}, kMsgCancel};
        case kMsgYesNo:
            return {{{"&Yes", kMsgYes}, {"&No", kMsgNo}}, kMsgNo};
        default:
            throw RuntimeError("Message box button set " + std::to_string(buttons) +
                               " is not 0, 3 or 4");
    }
}

// The message as a label caption: "&" shows as itself, not as an access key.
std::string LiteralCaption(std::string_view cp437) {
    std::string caption;
    for (char ch : cp437) {
        if (ch == '&') caption += '&';
        caption += ch;
    }
    return caption;
}

std::string FreeName(const App& app) {
    for (int level = 1;; ++level) {
        std::string name = "MsgBox#" + std::to_string(level);
        if (!app.IsLoaded(name)) return name;
    }
}

// The box around a message: as wide as its longest line, the title or the
// buttons need, centred on the screen. The label wraps the text itself, the
// same way it was measured here.
WindowDescription DescribeBox(std::string name, std::string_view text, const ButtonSet& set,
                              std::string_view title, int screenWidth, int screenHeight) {
    Cp437Text caption(LiteralCaption(Cp437FromUtf8(text)));
    std::vector<std::string> lines =
        WrapCaption(caption.Bytes(), kWrapWidth, std::max(1, screenHeight - 8));
    int textWidth = 1;
    for (const std::string& line : lines) textWidth = std::max(textWidth, ShownWidth(line));
    int lineCount = std::max(1, static_cast<int>(lines.size()));
    int buttonCount = static_cast<int>(set.answers.size());
    // A long caption widens every button, so they stay one size.
    int buttonWidth = kButtonWidth;
    for (const Answer& answer : set.answers)
        buttonWidth = std::max(buttonWidth, ShownWidth(Cp437FromUtf8(answer.caption)) + 2);
    int buttonsWidth = buttonCount * buttonWidth + (buttonCount - 1) * kButtonGap;
    int titleWidth = static_cast<int>(Cp437Text::FromUtf8(title).size());
    int clientWidth = std::max({textWidth + 4, buttonsWidth + 4, titleWidth + 6});
    clientWidth = std::min(clientWidth, screenWidth - 4);

    WindowDescription description;
    description.name = std::move(name);
    description.caption = std::string(title);
    description.width = clientWidth + 2;
    description.height = lineCount + kButtonHeight + 4;  // frame, margin, text, gap, buttons
    description.left = CentredStart(screenWidth, description.width);
    description.top = CentredStart(screenHeight, description.height);
    description.frameKind = 5;
    description.backColor = 7;
    description.foreColor = 0;

    ControlDescription label;
    label.kind = ControlKind::kLabel;
    label.name = "lblText";
    label.index = 0;  // callers read the text as lblText(0)
    label.caption = caption.Utf8();
    label.top = 1;
    label.left = CentredStart(clientWidth, textWidth);
    label.width = textWidth;
    label.height = lineCount;
    description.controls.push_back(label);

    int buttonLeft = CentredStart(clientWidth, buttonsWidth);
    for (int i = 0; i < buttonCount; ++i) {
        const Answer& answer = set.answers[static_cast<size_t>(i)];
        ControlDescription button;
        button.kind = ControlKind::kCommandButton;
        button.name = kButtonName;
        button.index = i;
        button.caption = answer.caption;
        button.top = lineCount + 2;
        button.left = buttonLeft + i * (buttonWidth + kButtonGap);
        button.width = buttonWidth;
        button.height = kButtonHeight;
        button.isDefault = buttonCount == 1;
        button.isCancel = answer.result == set.escape;
        description.controls.push_back(button);
    }
    return description;
}

}  // namespace

int App::MsgBox(std::string_view text, int buttons, std::string_view title) {
    return ShowMessageBox(text, ButtonsOf(buttons), title);
}

int App::MsgBox(std::string_view text, std::span<const std::string_view> captions,
                std::string_view title) {
    if (captions.empty()) throw RuntimeError("A message box needs a button");
    ButtonSet set{{}, 0};
    for (std::size_t i = 0; i < captions.size(); ++i)
        set.answers.push_back({std::string(captions[i]), static_cast<int>(i)});
    return ShowMessageBox(text, set, title);
}

int App::ShowMessageBox(std::string_view text, const ButtonSet& set, std::string_view title) {
    WindowDescription description =
        DescribeBox(FreeName(*this), text, set, title, ScreenWidth(), ScreenHeight());
    auto answer = std::make_shared<int>(set.escape);
    description.bindings.push_back(
        {kButtonName, Event::kClick, [answer, set](Form& form, EventArgs& args) {
             *answer = set.answers.at(static_cast<size_t>(args.index)).result;
             form.Unload();
         }});
    // Left and Right step between the buttons, as Shift+Tab and Tab do.
    description.bindings.push_back({kButtonName, Event::kKeyDown, [](Form& form, EventArgs& args) {
                                        if (args.keyCode != kKeyLeft && args.keyCode != kKeyRight)
                                            return;
                                        form.FocusNext(args.keyCode == kKeyLeft);
                                        args.keyCode = kKeyNone;
                                    }});
    std::string name = description.name;
    LoadDescribed(std::move(description)).ShowModal();
    // A box that was only hidden goes now; its answer is the one it had.
    if (Form* left = Find(name)) left->Unload();
    return *answer;
}

}  // namespace tk
