#include "toolkit/terminal/terminal.h"

#include <cstdlib>

#include "app/screen.h"
#include "toolkit/vt/traits.h"

namespace vexlan {
namespace {

// Sets how long a lone Esc waits for the rest of a key's sequence, in milliseconds.
constexpr const char* kEscDelayVariable = "VEXLAN_ESC_DELAY";
// Chooses the colours sent to the terminal: 16, 256, truecolor or mono.
constexpr const char* kColorsVariable = "VEXLAN_COLORS";

}  // namespace

std::unique_ptr<tk::Backend> OpenScreen(std::string& whyNot) {
    return tk::terminal::Open(whyNot, kEscDelayVariable, kColorsVariable);
}

void RestoreScreen() {
    tk::terminal::Restore();
}

bool ListsGlyphs() {
    // The glyphs the terminal would be sent in this locale.
    tk::terminal::Environment env = [](const char* name) { return std::getenv(name); };
    return tk::terminal::DetectTraits(env).utf8;
}

}  // namespace vexlan
