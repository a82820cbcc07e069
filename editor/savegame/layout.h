#pragma once

// Telling the game's 1.3 release from the documented layout on an open file.

#include "editor/savegame/savegame.h"

namespace vexlan::layout {

struct Detected {
    SaveLayout layout = SaveLayout::kDocumented;
    Release13Header header;  // as read; meaningful only for kRelease13
    int readFailure = 0;     // the errno of a failed read of the header, else 0
};

// The file's size and one positioned read of the four header words. When that
// read fails the layout is unknown: readFailure says why.
Detected DetectLayout(int fd);

}  // namespace vexlan::layout
