#pragma once

// Rows of a window description, written in one line each.

#include <string>
#include <utility>

#include "toolkit/spec.h"

namespace tk::testing {

// A control row of a window description.
inline ControlSpec Spec(ControlKind kind, std::string name, int index, std::string caption, int top,
                        int left, int width, int height = 1) {
    ControlSpec c;
    c.kind = kind;
    c.name = std::move(name);
    c.index = index;
    c.caption = std::move(caption);
    c.top = top;
    c.left = left;
    c.width = width;
    c.height = height;
    return c;
}

// The same row inside the frame named `frame`.
inline ControlSpec Inside(ControlSpec c, std::string frame) {
    c.container = std::move(frame);
    return c;
}

}  // namespace tk::testing
