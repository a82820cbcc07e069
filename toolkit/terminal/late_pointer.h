#pragma once

#include <signal.h>

#include <chrono>
#include <cstddef>
#include <string_view>

// The busy mouse pointer, shown only when the work it marks lasts long
// enough to be seen. Most saved-game work is over in microseconds, but a read
// from a slow or network file system can take seconds, and the work keeps
// the program from doing anything else meanwhile: a one-shot timer sends the
// pointer late, from its SIGALRM handler. Everything the program writes to
// the terminal goes through Write, so that the handler never puts its bytes
// inside a frame: when the timer fires during a write, the pointer follows
// the write instead.
namespace tk::terminal::late_pointer {

// How long the work goes on before the busy pointer shows.
inline constexpr std::chrono::milliseconds kDelay{100};

inline constexpr std::size_t kMaxSequenceBytes = 64;

// On taking the terminal: where it is and the busy pointer's sequence (empty:
// it is sent none; at most kMaxSequenceBytes). `timerUsable`: SIGALRM's
// handler hands the timer's signals to TakeSignal.
void Prepare(int outFd, std::string_view busySequence, bool timerUsable);
// Writes every byte to the terminal; false when it did not take them.
bool Write(std::string_view bytes);
// The busy pointer goes out once kDelay has passed, unless Stop comes first.
// Nothing when it is pending or out already, or cannot be sent.
void Start();
// Ends the busy time; true when the busy pointer went out, so the normal one
// is owed (the terminal's restore puts it back by itself). Safe in a signal handler.
bool Stop();
// In the SIGALRM handler: true when the signal came from the timer (and is
// dealt with), false when someone else sent it.
bool TakeSignal(const siginfo_t* info);
// On giving the terminal back for good: the timer is deleted.
void Close();

}  // namespace tk::terminal::late_pointer
