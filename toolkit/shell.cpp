// App::Shell: the command interpreter, run interactively by the backend.
#include <string>

#include "platform/interpreter.h"
#include "toolkit/application.h"
#include "toolkit/cp437.h"

namespace tk {

void App::Shell() {
    Form* active = ActiveForm();
    std::string title = active != nullptr ? active->Caption().Utf8() : std::string();
    if (std::string none = platform::WhyNoInterpreter(); !none.empty()) {
        MsgBox(none, kMsgOkOnly, title);
        return;
    }
    std::string program = platform::CommandInterpreter();
    platform::Error error = backend_.RunInteractive(program);
    // Whatever the interpreter left on the terminal is painted over.
    Invalidate();
    if (error.Failed()) {
        MsgBox("Cannot run the command interpreter " + program + ":\n" + error.Reason(), kMsgOkOnly,
               title);
    }
}

}  // namespace tk
