// The screen on a page: its terminal, xterm.js. The page also sees the
// program end, which main's return does not tell it.
#include "app/program.h"
#include "app/screen.h"
#include "toolkit/web/web_backend.h"

namespace vexlan {

std::unique_ptr<tk::Backend> OpenScreen(std::string&) {
    return tk::web::Open();
}

// The page's terminal keeps the last frame; the page puts its own notice over it.
void RestoreScreen() {}

bool ListsGlyphs() {
    return true;
}

}  // namespace vexlan

int main(int argc, char** argv) {
    const int status = vexlan::RunProgram(argc, argv);
    tk::web::ReportEnd(status);
    return status;
}
