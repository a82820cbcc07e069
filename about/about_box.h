#pragma once

#include "toolkit/spec.h"

namespace vexlan {

// frmAbout: title, version, copyright line and its Ok button.
tk::FormSpec DescribeAboutBox();

}  // namespace vexlan
