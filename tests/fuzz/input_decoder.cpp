// Fuzz body for the terminal input decoder, the part that reads whatever
// arrives on the terminal. The first byte chooses how the rest is cut into
// reads and whether the terminal sends UTF-8. The rest is decoded as one read
// and as several reads at the same moment: both must give the same events.
// After every read the decoder has a deadline exactly while it holds bytes
// back or a paste is open: the read's time plus the Esc delay, or plus the
// paste's silence when nothing is held. Nothing expires before it and
// everything does at it, a paste without its end mark included (else the
// input loop would wait forever, or wake up in a loop).

#include "toolkit/vt/input_decoder.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace vexlan::fuzz {
namespace {

using tk::Clock;
using tk::InputEvent;
using tk::terminal::DecoderOptions;
using tk::terminal::InputDecoder;

// A run of bytes this long held back would be input buffered without bound.
constexpr std::size_t kHeldLimit = 1024;

std::string Describe(const InputEvent& event) {
    std::string text = std::to_string(static_cast<int>(event.type));
    if (event.type == InputEvent::kKey) {
        text += " key " + std::to_string(event.key.keyCode) + "/" + std::to_string(event.key.ch) +
                "/" + std::to_string(event.key.shift);
    } else if (event.type == InputEvent::kMouse) {
        text += " mouse " + std::to_string(static_cast<int>(event.mouse.action)) + "/" +
                std::to_string(event.mouse.button) + " at " + std::to_string(event.mouse.col) +
                "," + std::to_string(event.mouse.row) + "/" + std::to_string(event.mouse.shift);
    }
    return text;
}

std::string CheckEvent(const InputEvent& event) {
    if (event.type == InputEvent::kKey && (event.key.ch < 0 || event.key.ch > 255))
        return "character out of range: " + Describe(event);
    if (event.type == InputEvent::kMouse && (event.mouse.col < 0 || event.mouse.row < 0))
        return "mouse cell off the screen: " + Describe(event);
    return "";
}

struct Decoded {
    std::vector<std::string> events;
    std::string failure;
};

// Feeds `reads` one after the other at the same moment, then lets the delay pass.
Decoded Decode(const std::vector<std::string_view>& reads, const DecoderOptions& options) {
    InputDecoder decoder(options);
    const Clock::time_point now = Clock::time_point{} + std::chrono::hours(1);
    Decoded out;
    auto take = [&out](const std::vector<InputEvent>& events) {
        for (const InputEvent& event : events) {
            if (out.failure.empty()) out.failure = CheckEvent(event);
            out.events.push_back(Describe(event));
        }
    };
    std::string fed;
    for (std::string_view read : reads) {
        take(decoder.Feed(read, now));
        fed.append(read);
        const std::string_view held = decoder.Held();
        if (!fed.ends_with(held)) return {{}, "held bytes are not the last ones read"};
        if (held.size() > kHeldLimit)
            return {{}, "holds back " + std::to_string(held.size()) + " bytes"};
        const bool waiting = !held.empty() || decoder.Pasting();
        if (decoder.Deadline().has_value() != waiting)
            return {{},
                    waiting ? "bytes held or a paste open, no deadline"
                            : "a deadline with nothing held and no paste"};
        const auto deadline = decoder.Deadline();
        const auto delay = held.empty() ? options.pasteSilence : options.escDelay;
        if (deadline && *deadline != now + delay)
            return {{}, "deadline is not the read's time plus the Esc delay or paste silence"};
    }
    // The held bytes' deadline, then an open paste's.
    for (int round = 0; round < 2; ++round) {
        const auto deadline = decoder.Deadline();
        if (!deadline) break;
        const std::string before(decoder.Held());
        const bool pasting = decoder.Pasting();
        if (!decoder.Expire(*deadline - Clock::duration(1)).empty() || decoder.Held() != before ||
            decoder.Pasting() != pasting)
            return {{}, "held bytes or a paste expired before their deadline"};
        take(decoder.Expire(*deadline));
        if (!decoder.Held().empty()) return {{}, "bytes still held after their deadline"};
    }
    if (decoder.Deadline() || decoder.Pasting())
        return {{}, "a paste still open after its silence"};
    return out;
}

}  // namespace

std::string CheckInputDecoding(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return "";
    const unsigned seed = data[0];
    DecoderOptions options;
    options.utf8 = (seed & 1) == 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // Read lengths of 1 to 8 bytes, in a pattern the seed picks.
    std::vector<std::string_view> reads;
    unsigned state = seed | 1;
    for (std::size_t at = 0; at < bytes.size();) {
        state = state * 1103515245u + 12345u;
        const std::size_t length = 1 + (state >> 16) % 8;
        reads.push_back(bytes.substr(at, length));
        at += length;
    }
    const Decoded whole = Decode({bytes}, options);
    if (!whole.failure.empty()) return "one read: " + whole.failure;
    const Decoded split = Decode(reads, options);
    if (!split.failure.empty()) return std::to_string(reads.size()) + " reads: " + split.failure;
    if (whole.events != split.events) {
        std::size_t i = 0;
        while (i < whole.events.size() && i < split.events.size() &&
               whole.events[i] == split.events[i])
            ++i;
        auto at = [i](const std::vector<std::string>& events) {
            return i < events.size() ? events[i] : std::string("nothing");
        };
        return "event " + std::to_string(i) + " differs: one read gives " + at(whole.events) +
               ", " + std::to_string(reads.size()) + " reads give " + at(split.events);
    }
    return "";
}

}  // namespace vexlan::fuzz
