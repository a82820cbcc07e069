#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/event_lines.h"

namespace tk::terminal::testing {

// Events as readable lines, as every backend's tests write them.
using vexlan::support::Describe;
using vexlan::support::KeyLine;
using vexlan::support::MouseLine;

// Bytes as text, with everything but printable ASCII as \xNN.
std::string Printable(std::string_view bytes);

// How often `part` stands in `text`, overlapping ones counted.
std::size_t Count(std::string_view text, std::string_view part);

}  // namespace tk::terminal::testing
