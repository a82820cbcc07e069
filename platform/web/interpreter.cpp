// A page has no command interpreter: nothing to find, nothing to run.
#include "platform/interpreter.h"

namespace platform {

std::string WhyNoInterpreter() {
    return "There is no command interpreter in a browser.";
}

std::string CommandInterpreter() {
    return {};
}

Result<std::string> FindProgram(const std::string&) {
    return Error::Of(ErrorKind::kNotFound);
}

Error RunAndWait(const std::string&) {
    return Error::Of(ErrorKind::kNotFound);
}

}  // namespace platform
