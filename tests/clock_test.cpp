/*
 * Checks that the clock gives the time of day in whole timer ticks, starts again from zero at
 * midnight, and moves on when it is read repeatedly. The waiting loops here do nothing but read
 * it, so they end only because of that last rule.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/clock.h"
#include "test_support.h"

namespace {

class Clock : public HeadlessTest {};

// About 0.0549 seconds, or 18.2 ticks a second.
constexpr double TICK_SECONDS = 65536.0 / 1193182.0;

TEST_F(Clock, ReadsWholeTicksSinceMidnight) {
    struct Case {
        double secondsPastMidnight;
        double reading;
    } cases[] = {
        {0.0, 0.0},
        {TICK_SECONDS * 0.999, 0.0},
        {TICK_SECONDS * 1.001, TICK_SECONDS},
        {36000.0, std::floor(36000.0 / TICK_SECONDS) * TICK_SECONDS},
    };
    // Part ticks are dropped: 36000 seconds are about 655434.4 ticks, so the clock reads 655434 of
    // them, some 35999.975 seconds.
    for (const Case& c : cases) {
        startRun("", static_cast<HostTime>(c.secondsPastMidnight * TIMER_HZ));
        EXPECT_FLOAT_EQ(clockSeconds(), static_cast<float>(c.reading)) << c.secondsPastMidnight;
    }
}

TEST_F(Clock, AWatchedClockMovesOnByOneTickAtTheThirdReadInATick) {
    const float first = clockSeconds();
    EXPECT_EQ(clockSeconds(), first);
    const float third = clockSeconds();
    EXPECT_NEAR(third - first, TICK_SECONDS, 1e-3);
    EXPECT_EQ(hostUnderTest().ticksSinceStart(), 1);
}

TEST_F(Clock, GoesBackToZeroAtMidnight) {
    // About five and a half ticks before midnight, so eight different readings reach past it.
    startRun("", static_cast<HostTime>(86399.7 * TIMER_HZ));
    std::vector<float> readings;
    float last = -1.0f;
    while (readings.size() < 8) {
        const float now = clockSeconds();
        if (now != last) readings.push_back(now);
        last = now;
    }
    const auto midnight = std::find(readings.begin(), readings.end(), 0.0f);
    ASSERT_NE(midnight, readings.end());
    EXPECT_TRUE(std::is_sorted(readings.begin(), midnight));
    EXPECT_GT(*(midnight - 1), 86399.9f);
    EXPECT_NEAR(*(midnight + 1), TICK_SECONDS, 1e-4);
    // Every reading was a tick of its own: eight readings, seven ticks.
    EXPECT_EQ(hostUnderTest().ticksSinceStart(), 7);
}

TEST_F(Clock, APaceWaitStepTakesOneTick) {
    // Read until the reading changes, then keep one more reading: the loop
    // that paces the players.
    float saved = clockSeconds();
    for (int step = 0; step < 11; ++step) {
        while (clockSeconds() == saved) {
        }
        // This extra read must not cost a tick of its own, or eleven steps would take more than
        // eleven ticks.
        saved = clockSeconds();
    }
    EXPECT_EQ(hostUnderTest().ticksSinceStart(), 11);
}

}  // namespace
