/*
 * Checks how planFor turns measured round trips, a share of lost packets and an optional fixed
 * delay into a link plan: the input delay in ticks and the number of copies sent of the keys. The
 * first test has no loss and varies the round trips; the second keeps to two sets of round trips
 * and varies the loss and the fixed delay.
 */
#include <gtest/gtest.h>

#include "network/input_delay.h"

namespace {

using std::chrono::microseconds;

const std::vector<microseconds> LOOPBACK{microseconds{60}, microseconds{40}, microseconds{80}, microseconds{50},
                                         microseconds{70}};
const std::vector<microseconds> DELAYED{microseconds{80000}, microseconds{100000}, microseconds{119000},
                                        microseconds{95000}};  // 50 ± 10 ms each way

// The delays run from 1 to 8. Round trips of seconds and no measurements at all both end at 8, so
// an unmeasured link is treated as a very slow one.
TEST(InputDelay, AutoTakesTheLeastDelayTheRoundTripAllows) {
    const struct {
        std::vector<microseconds> roundTrips;
        int delay;
    } cases[] = {
        {LOOPBACK, 1},
        {{microseconds{900}, microseconds{1100}, microseconds{1000}}, 1},  // a LAN
        {DELAYED, 3},
        // One round trip that waited for a retransmission does not count.
        {{microseconds{500}, microseconds{400}, microseconds{600}, microseconds{300000}}, 1},
        {{microseconds{200000}, microseconds{210000}}, 4},
        {{microseconds{2000000}, microseconds{3000000}}, 8},
        {{}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.roundTrips.size() << " round trips");
        EXPECT_EQ(planFor(c.roundTrips, 0).inputDelay, c.delay);
        // At a delay of 8 three copies go out even though no loss was measured.
        EXPECT_EQ(planFor(c.roundTrips, 0).copies, c.delay == 8 ? 3 : 1) << "no loss, one copy, unless nothing will do";
    }
}

// Loss asks for copies first and then for delay: each tick start that the
// keys reach in time is one more chance for them.
TEST(InputDelay, LossAsksForCopiesAndDelay) {
    const struct {
        const std::vector<microseconds>& roundTrips;
        double loss;
        std::optional<int> fixed;
        // Delay first, then copies. On loopback, 5% loss gives {2, 3} and 10% gives {3, 2}: one
        // more tick of delay takes the place of a copy.
        LinkPlan plan;
    } cases[] = {
        {LOOPBACK, 0.001, {}, {2, 2}},
        {LOOPBACK, 0.01, {}, {2, 2}},
        {LOOPBACK, 0.05, {}, {2, 3}},
        {LOOPBACK, 0.10, {}, {3, 2}},
        {LOOPBACK, 0.30, {}, {4, 3}},
        {DELAYED, 0.01, {}, {3, 2}},
        {DELAYED, 0.05, {}, {3, 3}},
        {DELAYED, 0.10, {}, {4, 2}},
        {DELAYED, 1.0, {}, {8, 3}},
        {LOOPBACK, 0.05, 4, {4, 1}},
        {DELAYED, 0.05, 1, {1, 3}},
        {LOOPBACK, 0.05, 1, {1, 3}},
        {DELAYED, 0, 2, {2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "loss " << c.loss << ", fixed " << c.fixed.value_or(0));
        // A fixed delay is kept as given and only the copies adapt: at 5% loss on loopback, 4
        // ticks need one copy but 1 tick needs three. A fixed 2 on the delayed link, under the 3
        // it would choose itself, takes three copies even without loss.
        const LinkPlan plan = planFor(c.roundTrips, c.loss, c.fixed);
        EXPECT_EQ(plan.inputDelay, c.plan.inputDelay);
        EXPECT_EQ(plan.copies, c.plan.copies);
    }
}

}  // namespace
