#pragma once

#include <stdexcept>
#include <string>

namespace tk {

// The toolkit's run-time error: a colour above 15, an attribute index outside
// 0-17, a selected index not below the count, a control that does not exist,
// printing outside the screen. Callers that expect it catch it; one that
// nothing catches ends the program with its message.
class RuntimeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace tk
