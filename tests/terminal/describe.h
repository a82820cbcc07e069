#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/input.h"

namespace tk::terminal::testing {

// An event as a short readable line, so a mismatch shows what came instead.
std::string Describe(const InputEvent& event);
std::vector<std::string> Describe(const std::vector<InputEvent>& events);

// The expected lines, built the same way.
std::string KeyLine(int keyCode, int ch = 0, int shift = kShiftNone);
std::string MouseLine(MouseEvent::Action action, int col, int row, int button = 0,
                      int shift = kShiftNone);

// Bytes as text, with everything but printable ASCII as \xNN.
std::string Printable(std::string_view bytes);

// How often `part` stands in `text`, overlapping ones counted.
std::size_t Count(std::string_view text, std::string_view part);

}  // namespace tk::terminal::testing
