#pragma once

// What the program asks of its own process.

namespace platform {

// From now on a write past the file-size limit the program was started with
// (ulimit -f) fails with kTooLarge, which the caller reports, instead of
// ending the program in the middle of it. Programs it starts get the
// system's usual behaviour.
void TreatFileSizeLimitAsError();

}  // namespace platform
