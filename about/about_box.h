#pragma once

#include "toolkit/window_description.h"

namespace vexlan {

// frmAbout: title, version, copyright line and its Ok button.
tk::WindowDescription DescribeAboutBox();

}  // namespace vexlan
