#include "toolkit/terminal/late_pointer.h"

#include <algorithm>
#include <atomic>

#include "platform/posix/write_all.h"
#include "toolkit/terminal/alarm_timer.h"

namespace tk::terminal::late_pointer {
namespace {

// Idle: no busy time. Armed: busy, the timer runs. Due: the timer fired during
// a write, which sends the pointer when it is done. Shown: the pointer is out.
enum State : int { kIdle, kArmed, kDue, kShown };

int g_out = -1;
char g_sequence[kMaxSequenceBytes];
std::size_t g_sequenceLength = 0;
bool g_timerUsable = false;
// The handler reads these: one thread, so lock-free atomics are all it takes.
std::atomic<bool> g_timerMade{false};
std::atomic<int> g_state{kIdle};
std::atomic<bool> g_writing{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

void SendSequence() {
    // A terminal that is gone takes nothing; the next write finds out.
    (void)platform::WriteAll(g_out, g_sequence, g_sequenceLength);
}

void Disarm() {
    if (!g_timerMade.load()) return;
    alarm_timer::Disarm();
}

bool MakeTimer() {
    if (g_timerMade.load()) return true;
    if (!alarm_timer::Make()) return false;
    g_timerMade = true;
    return true;
}

}  // namespace

void Prepare(int outFd, std::string_view busySequence, bool timerUsable) {
    g_out = outFd;
    std::copy_n(busySequence.data(), busySequence.size(), g_sequence);
    g_sequenceLength = busySequence.size();
    g_timerUsable = timerUsable;
}

bool Write(std::string_view bytes) {
    g_writing = true;
    const bool sent = platform::WriteAll(g_out, bytes.data(), bytes.size()) == 0;
    g_writing = false;
    int due = kDue;
    if (g_state.compare_exchange_strong(due, kShown)) SendSequence();
    return sent;
}

void Start() {
    if (g_sequenceLength == 0 || !g_timerUsable || g_state.load() != kIdle || !MakeTimer()) return;
    g_state = kArmed;
    if (!alarm_timer::Arm(kDelay)) g_state = kIdle;
}

bool Stop() {
    // Idle first: a signal from here on finds nothing to send.
    const int was = g_state.exchange(kIdle);
    if (was == kIdle) return false;
    Disarm();
    return was == kShown;
}

bool TakeSignal(const siginfo_t* info) {
    if (!alarm_timer::SentIt(info)) return false;
    int armed = kArmed;
    // The handler interrupts the program between any two instructions, never
    // the other way round: the state it finds holds until it returns.
    if (g_writing.load()) {
        g_state.compare_exchange_strong(armed, kDue);
    } else if (g_state.compare_exchange_strong(armed, kShown)) {
        SendSequence();
    }
    return true;
}

void Close() {
    (void)Stop();
    if (!g_timerMade.exchange(false)) return;
    alarm_timer::Delete();
}

}  // namespace tk::terminal::late_pointer
