#include <gtest/gtest.h>

#include "network/input_delay.h"

namespace {

using std::chrono::microseconds;

TEST(InputDelay, AutoTakesTheLeastDelayTheRoundTripAllows) {
    const struct {
        std::vector<microseconds> roundTrips;
        int delay;
    } cases[] = {
        {{microseconds{60}, microseconds{40}, microseconds{80}, microseconds{50}, microseconds{70}}, 1},  // loopback
        {{microseconds{900}, microseconds{1100}, microseconds{1000}}, 1},                                // a LAN
        {{microseconds{80000}, microseconds{100000}, microseconds{119000}, microseconds{95000}}, 3},    // 50 ± 10 ms each way
        // One round trip that waited for a retransmission does not count.
        {{microseconds{500}, microseconds{400}, microseconds{600}, microseconds{300000}}, 1},
        {{microseconds{200000}, microseconds{210000}}, 4},
        {{microseconds{2000000}, microseconds{3000000}}, 8},
        {{}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.roundTrips.size() << " round trips");
        EXPECT_EQ(inputDelayFor(c.roundTrips), c.delay);
    }
}

}  // namespace
