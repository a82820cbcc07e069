#include "app/screen.h"
#include "toolkit/windows/console.h"

namespace vexlan {

std::unique_ptr<tk::Backend> OpenScreen(std::string& whyNot) {
    return tk::windows::Open(whyNot);
}

void RestoreScreen() {
    tk::windows::Restore();
}

bool ListsGlyphs() {
    // A console takes every glyph (as UTF-16), and a file gets them as UTF-8.
    return true;
}

}  // namespace vexlan
