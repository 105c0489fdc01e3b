#include "platform/desktop/time_of_day.h"

#include <ctime>

#include "platform/paced/wall_time.h"

// The host clock runs on from it steadily, so a change of the system clock
// while the game runs does not reach it.
HostTime localTimeOfDay(std::chrono::system_clock::time_point wall) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(wall);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto fraction = wall - std::chrono::system_clock::from_time_t(seconds);
    const int64_t wholeSeconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return wholeSeconds * TIMER_HZ + cyclesIn(std::chrono::duration_cast<std::chrono::nanoseconds>(fraction));
}
