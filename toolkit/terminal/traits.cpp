/*
 * Works out what the terminal can do from environment variables alone, without querying the
 * terminal. UnusableTerminal turns away an empty or "dumb" TERM; DetectTraits does not repeat that
 * check and fills in colours, UTF-8, the Esc delay and pointer names, each judged separately.
 * Variables are read through the Environment passed in, and one set to an empty string counts as
 * unset.
 */
#include "toolkit/terminal/traits.h"

#include <string_view>

namespace tk::terminal {
namespace {

constexpr std::chrono::milliseconds kLocalEscDelay{40};
// Over SSH the rest of a sequence may come in a later packet.
constexpr std::chrono::milliseconds kRemoteEscDelay{150};
constexpr long kMaxEscDelayMs = 5000;

// The view points into the string `env` returned, so it is good only while that string stays
// unchanged.
std::string_view Get(const Environment& env, const char* name) {
    const char* value = env(name);
    return value ? std::string_view(value) : std::string_view();
}

// Only `text` is folded to lower case, and only A-Z, so `part` must already be in lower case to
// match.
bool ContainsNoCase(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return false;
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t j = 0; j < part.size() && same; ++j) {
            char a = text[i + j];
            if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
            same = a == part[j];
        }
        if (same) return true;
    }
    return false;
}

// The locale's character set, as LC_ALL, LC_CTYPE and LANG decide it in that order.
bool Utf8Locale(const Environment& env) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        std::string_view value = Get(env, name);
        // The first variable with a value settles it: LC_ALL=C gives false even with
        // LANG=en_US.UTF-8.
        if (!value.empty()) return ContainsNoCase(value, "utf-8") || ContainsNoCase(value, "utf8");
    }
    return false;
}

std::chrono::milliseconds EscDelay(const Environment& env, const char* variable) {
    std::string_view value = variable != nullptr ? Get(env, variable) : std::string_view();
    // Up to five digits and nothing else, so stol can neither throw nor overflow. "0250" gives 250
    // ms; "6000" passes here but exceeds the maximum, and like "-1" ends at the default.
    if (!value.empty() && value.size() <= 5 &&
        value.find_first_not_of("0123456789") == std::string_view::npos) {
        long ms = std::stol(std::string(value));
        if (ms <= kMaxEscDelayMs) return std::chrono::milliseconds(ms);
    }
    return Get(env, "SSH_TTY").empty() ? kLocalEscDelay : kRemoteEscDelay;
}

// An unrecognised terminal leaves both names untouched; TerminalBackend::SetPointerShape does
// nothing while busyPointer is empty.
void DetectPointer(const Environment& env, TerminalTraits& traits) {
    // A multiplexer does not pass the sequence on, whatever terminal it runs in.
    if (!Get(env, "TMUX").empty() || !Get(env, "STY").empty()) return;
    std::string_view term = Get(env, "TERM");
    std::string_view program = Get(env, "TERM_PROGRAM");
    if (term.starts_with("xterm-kitty") || program == "kitty" ||
        !Get(env, "KITTY_WINDOW_ID").empty()) {
        traits.busyPointer = "wait";
        traits.normalPointer = "";  // back to the terminal's own
    } else if (term.starts_with("foot") || program == "foot") {
        traits.busyPointer = "wait";
        traits.normalPointer = "default";
    } else if (!Get(env, "XTERM_VERSION").empty() || program == "xterm") {
        traits.busyPointer = "watch";
        traits.normalPointer = "";  // xterm's own I-beam
    }
}

}  // namespace

std::optional<std::string> UnusableTerminal(const Environment& env) {
    std::string_view term = Get(env, "TERM");
    if (term.empty()) return "TERM is not set, so the terminal's kind is unknown";
    if (term == "dumb") return "the terminal type \"dumb\" cannot show a character-window screen";
    return std::nullopt;
}

TerminalTraits DetectTraits(const Environment& env, const char* escDelayVariable) {
    TerminalTraits traits;
    std::string_view term = Get(env, "TERM");
    // "linux-16color" counts as the console too; the dash keeps out other names that merely begin
    // with "linux".
    traits.writer.colors = term == "linux" || term.starts_with("linux-") ? ColorMode::kLinuxConsole
                                                                         : ColorMode::kSixteen;
    traits.writer.utf8 = Utf8Locale(env);
    traits.escDelay = EscDelay(env, escDelayVariable);
    DetectPointer(env, traits);
    return traits;
}

}  // namespace tk::terminal
