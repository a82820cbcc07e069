/*
 * Keeps one monotonic-clock timer that raises SIGALRM once per arming; Make has to succeed before
 * the other calls use g_timer.
 */
#include "toolkit/terminal/alarm_timer.h"

#include <time.h>

namespace tk::terminal::alarm_timer {
namespace {

timer_t g_timer{};

}  // namespace

bool Make() {
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    // Tells the timer's signal from a SIGALRM someone sends.
    event.sigev_value.sival_ptr = &g_timer;
    return timer_create(CLOCK_MONOTONIC, &event, &g_timer) == 0;
}

bool Arm(std::chrono::nanoseconds delay) {
    // The interval stays zero, so it fires once; a zero delay would disarm it instead.
    itimerspec once{};
    once.it_value.tv_sec = static_cast<time_t>(delay.count() / 1'000'000'000);
    // 1.5 s gives tv_sec 1 and tv_nsec 500'000'000, under the one-second limit timer_settime sets.
    once.it_value.tv_nsec = static_cast<long>(delay.count() % 1'000'000'000);
    return timer_settime(g_timer, 0, &once, nullptr) == 0;
}

void Disarm() {
    const itimerspec stopped{};
    (void)timer_settime(g_timer, 0, &stopped, nullptr);
}

void Delete() {
    (void)timer_delete(g_timer);
}

bool SentIt(const siginfo_t* info) {
    // The code is tested first: a kill carries no si_value to compare.
    return info != nullptr && info->si_code == SI_TIMER && info->si_value.sival_ptr == &g_timer;
}

}  // namespace tk::terminal::alarm_timer
