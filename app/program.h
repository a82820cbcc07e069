#pragma once

// The whole program, from its arguments to its exit status: what main runs
// (app/main.cpp; on a page app/screen/web.cpp, which tells the page its end).

namespace vexlan {

int RunProgram(int argc, char** argv);

}  // namespace vexlan
