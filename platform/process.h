#pragma once

// What the program asks of its own process.

#include <string>
#include <vector>

namespace platform {

// The kind of system the program runs on, for the words it uses with the
// player: its keys, its paths, its commands.
enum class HostSystem {
    kUnix,
    kWindows,
    kPage,  // a web page: its folders are chosen on the page, it has no command line
};
HostSystem ThisSystem();

// The program's arguments after its name, as UTF-8: argv itself on a Unix
// system; on Windows the command line as the system keeps it, in UTF-16,
// rather than argv's ANSI code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// From now on a write past the file-size limit the program was started with
// (ulimit -f) fails with kTooLarge, which the caller reports, instead of
// ending the program in the middle of it. Programs it starts get the
// system's usual behaviour.
void TreatFileSizeLimitAsError();

}  // namespace platform
