#pragma once

// Telling the game's 1.3 release from the documented layout on an open file.

#include "editor/savegame/savegame.h"
#include "platform/error.h"
#include "platform/file.h"

namespace vexlan::layout {

struct Detected {
    SaveLayout layout = SaveLayout::kDocumented;
    Release13Header header;       // as read; meaningful only for kRelease13
    platform::Error readFailure;  // why the header could not be read, if it could not
};

// The file's size, one positioned read of the four header words and, when
// they admit the release, one of both leader tables. When a read fails the
// layout is unknown: readFailure says why.
Detected DetectLayout(const platform::File& file);

}  // namespace vexlan::layout
