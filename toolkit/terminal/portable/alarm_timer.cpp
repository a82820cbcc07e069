// The process's real-time interval timer, which every POSIX system has. It is
// the only one: nothing else of the program may use alarm() or setitimer().
#include "toolkit/terminal/alarm_timer.h"

#include <sys/time.h>

namespace tk::terminal::alarm_timer {

bool Make() {
    return true;
}

bool Arm(std::chrono::nanoseconds delay) {
    itimerval once{};
    once.it_value.tv_sec = static_cast<time_t>(delay.count() / 1'000'000'000);
    once.it_value.tv_usec = static_cast<suseconds_t>(delay.count() % 1'000'000'000 / 1000);
    return setitimer(ITIMER_REAL, &once, nullptr) == 0;
}

void Disarm() {
    const itimerval stopped{};
    (void)setitimer(ITIMER_REAL, &stopped, nullptr);
}

void Delete() {
    Disarm();
}

// The timer's signal carries no value of ours; a SIGALRM from kill or
// sigqueue says where it came from.
bool SentIt(const siginfo_t* info) {
    return info != nullptr && info->si_code != SI_USER && info->si_code != SI_QUEUE;
}

}  // namespace tk::terminal::alarm_timer
