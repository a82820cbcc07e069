// The Windows console backend and the terminal's decoder report the same key
// the same way: each console record of the table and the bytes a terminal
// sends for that key give one event.
#include <gtest/gtest.h>

#include "terminal/describe.h"
#include "toolkit/vt/input_decoder.h"
#include "toolkit/windows/console_keys.h"
#include "windows/console_key_cases.h"

namespace tk::terminal {
namespace {

using namespace std::chrono_literals;

TEST(ConsoleKeysMatch, EachConsoleKeyIsWhatTheDecoderMakesOfTheTerminalsBytes) {
    for (const windows::testing::ConsoleKeyCase& c : windows::testing::ConsoleKeyCases()) {
        if (c.terminalBytes.empty()) continue;
        SCOPED_TRACE(c.name);
        InputDecoder decoder;
        const Clock::time_point start{};
        std::vector<InputEvent> fromTerminal = decoder.Feed(c.terminalBytes, start);
        for (const InputEvent& late : decoder.Expire(start + 1s)) fromTerminal.push_back(late);
        ASSERT_TRUE(c.expected.has_value());
        const KeyEvent& key = *c.expected;
        EXPECT_EQ(testing::Describe(fromTerminal),
                  std::vector<std::string>{testing::KeyLine(key.keyCode, key.ch, key.shift)});
    }
}

}  // namespace
}  // namespace tk::terminal
