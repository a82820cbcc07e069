#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/paint.h"

namespace tk {

// The colour of what a control stands on: its frame or its window.
int ContainerBack(const Control& control);

// A one-row field has no room for a frame: brackets in its first and last
// cells mark its edges, sunk into the window when the look is three-dimensional.
void PaintFieldEdges(const Control& field, const Painter& painter);

// A caption broken into lines of at most `width` shown cells, at spaces where
// it can be; "&" markers stay in the lines. A line break in the caption ends a line.
std::vector<std::string> WrapCaption(std::string_view caption, int width, int maxLines);

// Shown cells of a caption ("&" markers do not count).
int ShownWidth(std::string_view caption);

}  // namespace tk
