#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/clock.h"
#include "toolkit/input.h"

namespace tk::terminal {

struct DecoderOptions {
    // How long a lone Esc waits for the rest of a sequence before it counts as the Esc key.
    std::chrono::milliseconds escDelay{40};
    // The terminal sends UTF-8; otherwise bytes above 127 are Latin-1.
    bool utf8 = true;
    // How long a bracketed paste whose end mark never came waits before the
    // bytes are keys again.
    std::chrono::milliseconds pasteSilence{1000};
};

// Turns the bytes a terminal sends into key and mouse events: a state machine
// of bytes and time, with no I/O of its own. Bytes that may begin a longer
// sequence are held back until the rest arrives or their delay has passed,
// so a sequence split across reads still decodes.
class InputDecoder {
  public:
    explicit InputDecoder(DecoderOptions options = {});

    // The events these bytes, read at `now`, complete.
    std::vector<InputEvent> Feed(std::string_view bytes, Clock::time_point now);
    // When the held-back bytes must be taken as they are, or else when a paste
    // still open ends; nothing when no bytes are held and no paste is open.
    std::optional<Clock::time_point> Deadline() const;
    // Takes the held-back bytes as they are when their deadline has passed, and
    // ends a paste that has been silent for its time.
    std::vector<InputEvent> Expire(Clock::time_point now);
    // Inside a bracketed paste.
    bool Pasting() const { return pasting_; }
    // The bytes held back for the rest of a sequence.
    std::string_view Held() const { return pending_; }
    // The terminal answered that it has synchronized output (mode 2026, set or reset).
    bool SynchronizedOutput() const { return synchronizedOutput_; }

  private:
    void Drain(bool final, std::vector<InputEvent>& out);

    DecoderOptions options_;
    std::string pending_;
    Clock::time_point lastInput_{};
    bool pasting_ = false;
    int pastes_ = 0;        // bracketed pastes begun, to tell their keys apart
    bool inNoise_ = false;  // dropping the rest of an overlong sequence
    bool synchronizedOutput_ = false;
};

}  // namespace tk::terminal
