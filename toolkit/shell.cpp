// App::Shell: the command interpreter, run interactively by the backend.
#include <cstdlib>
#include <cstring>
#include <string>

#include "toolkit/application.h"
#include "toolkit/cp437.h"

namespace tk {
namespace {

// COMSPEC names it; on a system without one, the user's own shell does.
std::string Interpreter() {
    for (const char* variable : {"COMSPEC", "SHELL"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "/bin/sh";
}

}  // namespace

void App::Shell() {
    std::string program = Interpreter();
    int error = backend_.RunInteractive(program);
    // Whatever the interpreter left on the terminal is painted over.
    Invalidate();
    if (error != 0) {
        Form* active = ActiveForm();
        std::string title = active != nullptr ? Utf8FromCp437(active->Caption()) : std::string();
        MsgBox("Cannot run the command interpreter " + program + ":\n" + std::strerror(error),
               kMsgOkOnly, title);
    }
}

}  // namespace tk
