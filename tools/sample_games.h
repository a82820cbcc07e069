#pragma once

// The deterministic set of sample saved games, as bytes.

#include <string>
#include <vector>

namespace vexlan::samples {

struct SampleSlot {
    int slot;
    bool present;                        // false: the set leaves the slot without a file
    std::string description;             // one line for --help and the tool's report
    std::vector<unsigned char> content;  // the whole file
};

// Slots 1 to 7, in order.
std::vector<SampleSlot> BuildSampleSet();

}  // namespace vexlan::samples
