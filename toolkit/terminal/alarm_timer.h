#pragma once

#include <signal.h>

#include <chrono>

// The one-shot timer of the late busy pointer: it sends SIGALRM once its
// time is up. Linux's own timer (terminal/linux/) tells its signal from any
// other SIGALRM by its value; the interval timer every POSIX system has
// (terminal/portable/) by the signal's not coming from kill or sigqueue.
namespace tk::terminal::alarm_timer {

// Makes the timer, not yet running; false when the system has none to give.
bool Make();
// Runs it once, for `delay`; false when it does not run.
bool Arm(std::chrono::nanoseconds delay);
// Stops it where it runs. Safe in a signal handler.
void Disarm();
// Gives it back to the system.
void Delete();
// In the SIGALRM handler: whether the signal came from this timer.
bool SentIt(const siginfo_t* info);

}  // namespace tk::terminal::alarm_timer
