// App::MsgBox: a modal, centred window built from a description at run time,
// so it can be shown from any handler, inside any other modal window.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/app.h"
#include "toolkit/cp437.h"
#include "toolkit/error.h"

namespace tk {
namespace {

constexpr int kWrapWidth = 60;
constexpr int kButtonWidth = 10;
constexpr int kButtonHeight = 3;
constexpr int kButtonGap = 2;
constexpr const char* kButtonName = "cmdAnswer";

struct Answer {
    const char* caption;
    int result;
};

struct ButtonSet {
    std::vector<Answer> answers;
    int escape;  // the answer Esc gives
};

ButtonSet ButtonsOf(int buttons) {
    switch (buttons) {
        case kMsgOkOnly:
            return {{{"OK", kMsgOk}}, kMsgOk};
        case kMsgYesNoCancel:
            return {{{"&Yes", kMsgYes}, {"&No", kMsgNo}, {"Cancel", kMsgCancel}}, kMsgCancel};
        default:
            throw RuntimeError("Message box button set " + std::to_string(buttons) +
                               " is not 0 or 3");
    }
}

// Breaks code page 437 text into lines of at most `width` cells: at line
// ends first, then between words; a word longer than a line is cut.
std::vector<std::string> WrapText(std::string_view text, int width) {
    std::vector<std::string> lines;
    auto limit = static_cast<size_t>(width);
    size_t start = 0;
    while (true) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        size_t at = 0;
        while (at < paragraph.size()) {
            size_t wordEnd = std::min(paragraph.find_first_of(" \r", at), paragraph.size());
            std::string_view word = paragraph.substr(at, wordEnd - at);
            at = wordEnd + 1;
            if (word.empty()) continue;
            if (!line.empty() && line.size() + 1 + word.size() > limit) {
                lines.push_back(line);
                line.clear();
            }
            while (word.size() > limit) {
                lines.emplace_back(word.substr(0, limit));
                word.remove_prefix(limit);
            }
            if (!line.empty()) line += ' ';
            line += word;
        }
        lines.push_back(line);
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}

// A label shows "&" as an access key marker; message text shows it as it is.
std::string LiteralCaption(const std::string& cp437) {
    std::string caption;
    for (char ch : cp437) {
        if (ch == '&') caption += '&';
        caption += ch;
    }
    return Utf8FromCp437(caption);
}

std::string FreeName(const App& app) {
    for (int level = 1;; ++level) {
        std::string name = "MsgBox#" + std::to_string(level);
        if (!app.IsLoaded(name)) return name;
    }
}

}  // namespace

int App::MsgBox(std::string_view text, int buttons, std::string_view title) {
    ButtonSet set = ButtonsOf(buttons);
    int buttonCount = static_cast<int>(set.answers.size());
    int buttonsWidth = buttonCount * kButtonWidth + (buttonCount - 1) * kButtonGap;

    std::vector<std::string> lines = WrapText(Cp437FromUtf8(text), kWrapWidth);
    int maxLines = std::max(1, ScreenHeight() - 8);
    if (static_cast<int>(lines.size()) > maxLines) lines.resize(static_cast<size_t>(maxLines));
    int textWidth = 0;
    for (const std::string& line : lines)
        textWidth = std::max(textWidth, static_cast<int>(line.size()));
    int titleWidth = static_cast<int>(Cp437FromUtf8(title).size());

    int clientWidth = std::max({textWidth + 4, buttonsWidth + 4, titleWidth + 6});
    clientWidth = std::min(clientWidth, ScreenWidth() - 4);
    int lineCount = static_cast<int>(lines.size());
    int clientHeight = 1 + lineCount + 1 + kButtonHeight;

    FormSpec spec;
    spec.name = FreeName(*this);
    spec.caption = std::string(title);
    spec.width = clientWidth + 2;
    spec.height = clientHeight + 2;
    spec.left = std::max(0, (ScreenWidth() - spec.width) / 2);
    spec.top = std::max(0, (ScreenHeight() - spec.height) / 2);
    spec.frameKind = 5;
    spec.backColor = 7;
    spec.foreColor = 0;

    int textLeft = (clientWidth - textWidth) / 2;
    for (int i = 0; i < lineCount; ++i) {
        ControlSpec label;
        label.kind = ControlKind::kLabel;
        label.name = "lblText";
        label.index = i;
        label.caption = LiteralCaption(lines[static_cast<size_t>(i)]);
        label.top = 1 + i;
        label.left = textLeft;
        label.width = std::max(1, textWidth);
        label.tabStop = false;
        spec.controls.push_back(label);
    }

    auto answer = std::make_shared<int>(set.escape);
    std::vector<int> results;
    int buttonLeft = (clientWidth - buttonsWidth) / 2;
    for (int i = 0; i < buttonCount; ++i) {
        const Answer& a = set.answers[static_cast<size_t>(i)];
        ControlSpec button;
        button.kind = ControlKind::kCommandButton;
        button.name = kButtonName;
        button.index = i;
        button.caption = a.caption;
        button.top = 1 + lineCount + 1;
        button.left = buttonLeft + i * (kButtonWidth + kButtonGap);
        button.width = kButtonWidth;
        button.height = kButtonHeight;
        button.isDefault = buttonCount == 1;
        button.isCancel = a.result == set.escape;
        spec.controls.push_back(button);
        results.push_back(a.result);
    }

    spec.bindings.push_back(
        {kButtonName, Event::kClick, [answer, results](Form& form, EventArgs& args) {
             *answer = results.at(static_cast<size_t>(args.index));
             form.Unload();
         }});
    std::string name = spec.name;
    Form& form = LoadSpec(std::move(spec));
    form.ShowModal();
    // A box that was only hidden goes now; its answer is the one it had.
    if (Form* left = Find(name)) left->Unload();
    return *answer;
}

}  // namespace tk
