/*
 * Checks the exchange that keeps two machines' games in step, tick by tick, with the tests
 * carrying the messages between Lockstep objects by hand. Leaving tick t closes the batch of keys
 * for tick t plus the input delay; toSend gives the batches not yet acknowledged, receive takes
 * the other machine's, and once ready says that a tick's keys are known, takeKeys hands them over.
 * Calls that can refuse their input return an error text, so EXPECT_FALSE around receive, follow
 * or receiveHash means it was accepted. The last test covers the separate rule of which player may
 * type which key.
 */
#include <gtest/gtest.h>

#include "maze/game_state.h"
#include "network/key_sides.h"
#include "network/lockstep.h"
#include "platform/key_codes.h"

namespace {

constexpr KeyPress LEFT_TURN{'a', 0};
constexpr KeyPress RIGHT_BITE{0, SCAN_UP};
constexpr KeyPress FASTER{'+', 0};

// A key with a character code prints as that character, even if it has a scan code too; one
// without prints as ^ and its scan code. LEFT_TURN, FASTER and RIGHT_BITE together give a+^72.
std::string keysText(const std::vector<KeyPress>& keys) {
    std::string text;
    for (KeyPress key : keys) text += key.code ? std::string(1, static_cast<char>(key.code)) : "^" + std::to_string(key.scan);
    return text;
}

// A message of batches from the tick on, acknowledging the other's to the tick.
TickBatches batchesFrom(uint32_t first, std::vector<KeyBatch> batches, uint32_t acknowledged) {
    TickBatches message;
    // The first tick whose keys the sender still lacks: 3 says that ticks 1 and 2 have arrived.
    message.acknowledged = acknowledged;
    // A batch carries no tick of its own, its place in the list gives it: three batches from tick
    // 2 speak for ticks 2, 3 and 4.
    message.firstTick = first;
    message.batches = std::move(batches);
    return message;
}

KeyBatch keys(std::vector<KeyPress> pressed) { return {false, std::move(pressed)}; }
const KeyBatch NONE{false, {}};
// A machine that has ended goes on sending empty batches like this one, since the other still
// needs a batch for each tick before it is ready.
const KeyBatch ENDED{true, {}};

// Two machines' locksteps wired to each other, each tick's messages handed
// over at once.
struct Pair {
    explicit Pair(int delay) : host(LEFT_PLAYER, delay), guest(RIGHT_PLAYER, delay) {}
    // Both leave the tick in progress; the keys each hands its game at the next.
    std::pair<std::string, std::string> tick() {
        // Both leave before either sends: with a delay of 1 the batch for the tick just reached is
        // closed only here, so messages handed over earlier would lack it and ready would stay
        // false.
        host.leaveTick();
        guest.leaveTick();
        EXPECT_FALSE(guest.receive(host.toSend()));
        // Made after the guest took the host's message, so its acknowledgement covers this round
        // already; the host's lags one round behind.
        EXPECT_FALSE(host.receive(guest.toSend()));
        EXPECT_TRUE(host.ready());
        EXPECT_TRUE(guest.ready());
        ended = host.bothEnded();
        EXPECT_EQ(guest.bothEnded(), ended);
        return {keysText(host.takeKeys()), keysText(guest.takeKeys())};
    }
    void follow(Plan plan) {
        // Both get the plan during the same tick, so that neither has left a tick under the old
        // delay which the other leaves under the new one.
        EXPECT_FALSE(host.follow(plan));
        EXPECT_FALSE(guest.follow(plan));
    }
    Lockstep host, guest;
    bool ended = false;  // at the tick last reached, before its keys were taken
};

const std::pair<std::string, std::string> NOTHING{"", ""};

TEST(Lockstep, KeysReachBothGamesAtTheSameTickTheHostsFirst) {
    for (int delay : {1, 2, 5}) {
        SCOPED_TRACE(testing::Message() << "input delay " << delay);
        Pair pair(delay);
        pair.guest.type(RIGHT_BITE);
        pair.host.type(LEFT_TURN);
        pair.host.type(FASTER);
        // With a delay of 5 this passes ticks 1 to 4; the keys typed in tick 0 come out at tick 5.
        for (int t = 1; t < delay; ++t) EXPECT_EQ(pair.tick(), NOTHING);
        // The guest typed first, yet the host's keys lead on both sides: the order goes by
        // machine, not by time, so both games apply the same sequence.
        EXPECT_EQ(pair.tick(), std::make_pair(std::string("a+^72"), std::string("a+^72")));
        EXPECT_EQ(pair.host.presentTick(), static_cast<uint32_t>(delay));
        EXPECT_EQ(pair.tick(), NOTHING);
    }
}

TEST(Lockstep, ATickWaitsForTheOtherMachinesKeys) {
    Lockstep host(LEFT_PLAYER, 2);
    host.leaveTick();
    EXPECT_TRUE(host.ready()) << "tick 1 holds no keys";
    host.takeKeys();
    host.leaveTick();
    // The host's own batch for tick 2 is there, but one side's keys are not enough.
    EXPECT_FALSE(host.ready());
    EXPECT_FALSE(host.receive(batchesFrom(2, {keys({RIGHT_BITE})}, 2)));
    ASSERT_TRUE(host.ready());
    EXPECT_EQ(keysText(host.takeKeys()), "^72");
}

// Each message holds every batch the other has not acknowledged: one lost is
// made good by the next, copies and messages come late are passed over.
TEST(Lockstep, BatchesGoAgainUntilAcknowledged) {
    Lockstep host(LEFT_PLAYER, 1), guest(RIGHT_PLAYER, 1);
    host.type(LEFT_TURN);
    host.leaveTick();
    const TickBatches lost = host.toSend();
    EXPECT_EQ(lost.firstTick, 1u);
    EXPECT_EQ(lost.batches.size(), 1u);
    // Left without anything received: leaveTick does not wait for ready, so holding the game back
    // is up to the caller.
    host.leaveTick();
    const TickBatches next = host.toSend();
    EXPECT_EQ(next.firstTick, 1u);
    ASSERT_EQ(next.batches.size(), 2u) << "the batch lost goes again";
    guest.leaveTick();
    ASSERT_FALSE(guest.receive(next));
    ASSERT_TRUE(guest.ready());
    EXPECT_EQ(keysText(guest.takeKeys()), "a");
    EXPECT_FALSE(guest.receive(next)) << "a copy";
    EXPECT_FALSE(guest.receive(lost)) << "an older message, come late";
    // Batches 1 and 2 have arrived, so 3 is due next; the copy and the late message have not moved
    // it back.
    EXPECT_EQ(guest.toSend().acknowledged, 3u);
    guest.leaveTick();
    ASSERT_FALSE(host.receive(guest.toSend()));
    EXPECT_EQ(host.acknowledgedByOther(), 3u);
    EXPECT_TRUE(host.toSend().batches.empty()) << "all acknowledged";
    // The batch for tick 1 is a copy and is passed over; the acknowledgement of 2 lies below the 3
    // already known and must not lower it.
    ASSERT_FALSE(host.receive(batchesFrom(1, {NONE}, 2))) << "an older acknowledgement";
    EXPECT_EQ(host.acknowledgedByOther(), 3u);
}

TEST(Lockstep, OnlyTheMachinesOwnPlayersCommandsAndTheSharedKeysAreTyped) {
    Lockstep host(LEFT_PLAYER, 1), guest(RIGHT_PLAYER, 1);
    EXPECT_TRUE(host.type(LEFT_TURN));
    EXPECT_TRUE(host.type({27, 0}));
    EXPECT_FALSE(host.type(RIGHT_BITE));
    EXPECT_FALSE(host.type({'H', 0})) << "the letter of the Up arrow's scan code acts as the arrow";
    EXPECT_TRUE(guest.type({'H', 0}));
    EXPECT_TRUE(guest.type({'D', 0})) << "a capital is no command";
    EXPECT_FALSE(guest.type({'w', 0}));
    EXPECT_TRUE(guest.type({' ', 0}));
}

TEST(Lockstep, KeysOnTheirWayUntilTheyReachTheGame) {
    // With a delay of 2 the key typed in tick 0 is due at tick 2, so taking tick 1's keys must not
    // clear it.
    Lockstep guest(RIGHT_PLAYER, 2);
    EXPECT_FALSE(guest.typedKeysOnTheirWay());
    guest.type(RIGHT_BITE);
    EXPECT_TRUE(guest.typedKeysOnTheirWay());
    guest.leaveTick();
    guest.takeKeys();
    EXPECT_TRUE(guest.typedKeysOnTheirWay());
    guest.leaveTick();
    ASSERT_FALSE(guest.receive(batchesFrom(2, {NONE}, 2)));
    guest.takeKeys();
    EXPECT_FALSE(guest.typedKeysOnTheirWay());
}

// What the other machine may not send at the present tick (3, input delay
// 2, this machine's batches sent up to tick 4).
TEST(Lockstep, MessagesOutOfTheirPlaceAreRefused) {
    // From tick 2, eighteen batches reach tick 19 and nineteen reach tick 20. The longer run is
    // refused for its distance from tick 3, the shorter one for its low acknowledgement, so the
    // two cases check separate limits.
    const std::vector<KeyBatch> eighteen(18, NONE), nineteen(19, NONE);
    // The cases with an ended or stopped batch at tick 2 show what may not follow it: after the
    // end, a batch without the ended flag or a flagged one that holds keys; after a stop, even an
    // empty batch.
    const struct {
        std::vector<TickBatches> messages;  // the last one is refused
        const char* error;
    } cases[] = {
        {{batchesFrom(3, {NONE}, 2)}, "keys from tick 3 where tick 2 was due"},
        {{batchesFrom(2, {NONE, NONE}, 2), batchesFrom(5, {NONE}, 2)}, "keys from tick 5 where tick 4 was due"},
        {{batchesFrom(2, nineteen, 4)}, "keys for tick 20, too far ahead of tick 3"},
        {{batchesFrom(2, eighteen, 2)}, "keys for tick 19 beside an acknowledgement of tick 2 only"},
        {{batchesFrom(2, {NONE}, 6)}, "an acknowledgement of tick 6, beyond the last keys sent (5 were due next)"},
        {{batchesFrom(2, {keys({RIGHT_BITE})}, 2)}, "a key of this machine's player at tick 2"},
        {{batchesFrom(2, {NONE, keys({FASTER}), keys({RIGHT_BITE})}, 2)}, "a key of this machine's player at tick 4"},
        {{batchesFrom(2, {ENDED, NONE}, 2)}, "keys for tick 3 after the other machine had ended"},
        {{batchesFrom(2, {{false, {}, StopReason::LEAVING}, NONE}, 2)},
         "keys for tick 3 after the other machine stopped at tick 2"},
        {{batchesFrom(2, {ENDED}, 2), batchesFrom(2, {ENDED, {true, {FASTER}}}, 2)},
         "keys for tick 3 after the other machine had ended"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Lockstep guest(RIGHT_PLAYER, 2);
        // Leaving ticks 0, 1 and 2 with a delay of 2 closes the batches for ticks 2, 3 and 4,
        // which is why the error text has 5 due next.
        for (int t = 0; t < 3; ++t) guest.leaveTick();
        // The earlier messages must be accepted, or the refusal below would not be the last one's.
        for (std::size_t i = 0; i + 1 < c.messages.size(); ++i) ASSERT_FALSE(guest.receive(c.messages[i]));
        const std::optional<std::string> refused = guest.receive(c.messages.back());
        ASSERT_TRUE(refused);
        EXPECT_EQ(*refused, c.error);
    }
}

// A plan changes the delay from a tick on, on both machines: a longer one
// leaves a tick without keys, a shorter one holds the keys typed back a tick.
TEST(Lockstep, APlanChangesTheDelayFromItsTick) {
    Pair pair(1);
    // The fields are the tick, the delay and the copies, as inputDelay and copies confirm below.
    pair.follow({3, 3, 2});
    for (int t = 1; t <= 2; ++t) EXPECT_EQ(pair.tick(), NOTHING);
    pair.host.type(LEFT_TURN);  // during tick 2: due at 3
    EXPECT_EQ(pair.tick(), std::make_pair(std::string("a"), std::string("a")));
    pair.guest.type(RIGHT_BITE);  // during tick 3: due at 6
    // Leaving tick 2 covered tick 3 and leaving tick 3 covers tick 6, so no key can fall due at 4
    // or 5. Both ticks still need empty batches, or neither machine would be ready there.
    for (int t = 4; t <= 5; ++t) EXPECT_EQ(pair.tick(), NOTHING) << "tick " << t;
    EXPECT_EQ(pair.host.inputDelay(), 3);
    EXPECT_EQ(pair.guest.copies(), 2);
    EXPECT_EQ(pair.tick(), std::make_pair(std::string("^72"), std::string("^72")));
    // Ticks 6 and 7 still run with a delay of 3 and so fill the batches up to tick 10 before the
    // shorter delay begins.
    pair.follow({8, 1, 1});
    pair.host.type(FASTER);  // during tick 6: due at 9
    EXPECT_EQ(pair.tick(), NOTHING);
    pair.guest.type(RIGHT_BITE);  // during tick 7: due at 10
    EXPECT_EQ(pair.tick(), NOTHING);
    pair.host.type(LEFT_TURN);  // during tick 8: due at 9, but batches to tick 10 are sent: at 11
    EXPECT_EQ(pair.tick(), std::make_pair(std::string("+"), std::string("+")));
    EXPECT_EQ(pair.tick(), std::make_pair(std::string("^72"), std::string("^72")));
    EXPECT_TRUE(pair.host.typedKeysOnTheirWay());
    EXPECT_EQ(pair.tick(), std::make_pair(std::string("a"), std::string("a")));
    EXPECT_EQ(pair.host.inputDelay(), 1);
    EXPECT_FALSE(pair.host.typedKeysOnTheirWay());
}

TEST(Lockstep, PlansOutOfTheirPlaceAreRefused) {
    Lockstep guest(RIGHT_PLAYER, 2);
    guest.leaveTick();
    ASSERT_FALSE(guest.follow({30, 3, 1}));
    // A plan must be for a later tick than the one before it; another delay for the same tick does
    // not replace the first.
    const std::optional<std::string> again = guest.follow({30, 4, 1});
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, "a plan for tick 30 after one for tick 30");
    // Later than tick 30, so only the distance from tick 1 can refuse it. The sum is one past the
    // furthest tick allowed; the text expects 36, so a change to either constant changes that
    // number too.
    const std::optional<std::string> far = guest.follow({1 + PLAN_NOTICE + BATCH_WINDOW + 1, 4, 1});
    ASSERT_TRUE(far);
    EXPECT_EQ(*far, "a plan for tick 36, too far ahead of tick 1");
}

// A machine that stops the game sends a last batch, for the first tick it
// had not sent keys for: both play on to that tick and stop at its start.
TEST(Lockstep, BothStopAtTheTickOfTheLastBatchOfTheMachineThatStops) {
    for (int delay : {1, 3}) {
        SCOPED_TRACE(testing::Message() << "input delay " << delay);
        Pair pair(delay);
        for (int t = 1; t <= 4; ++t) pair.tick();
        pair.guest.type(RIGHT_BITE);
        pair.guest.stop(StopReason::LEAVING);
        // Leaving ticks 0 to 3 has sent keys up to tick 3 + delay, so the first tick without any
        // is 5 for a delay of 1 and 7 for a delay of 3.
        const uint32_t last = 4 + static_cast<uint32_t>(delay);
        while (true) {
            pair.host.leaveTick();
            pair.guest.leaveTick();
            ASSERT_FALSE(pair.guest.receive(pair.host.toSend()));
            ASSERT_FALSE(pair.host.receive(pair.guest.toSend()));
            ASSERT_TRUE(pair.host.ready());
            ASSERT_TRUE(pair.guest.ready());
            // Stops before takeKeys, as the last tick is reached but not played. With a delay of 1
            // this happens in the first round; with 3, ticks 5 and 6 go through the checks below
            // first.
            if (pair.host.presentTick() == last) break;
            EXPECT_FALSE(pair.host.stopsHere());
            EXPECT_FALSE(pair.guest.stopsHere());
            EXPECT_EQ(keysText(pair.host.takeKeys()), keysText(pair.guest.takeKeys()));
            EXPECT_FALSE(pair.guest.typedKeysOnTheirWay()) << "the key typed after the stop goes nowhere";
        }
        // Both sides report the same reason; ours tells which of them stopped.
        const std::optional<Lockstep::Stop> host = pair.host.stopsHere(), guest = pair.guest.stopsHere();
        ASSERT_TRUE(host);
        ASSERT_TRUE(guest);
        EXPECT_EQ(host->reason, StopReason::LEAVING);
        EXPECT_FALSE(host->ours);
        EXPECT_EQ(guest->reason, StopReason::LEAVING);
        EXPECT_TRUE(guest->ours);
        EXPECT_EQ(pair.guest.presentTick(), last);
    }
}

TEST(Lockstep, TheRunEndsAtTheFirstTickBothMachinesHadEndedBy) {
    // The host ends during tick 1, the guest during tick 3: their batches for
    // ticks 3 and 5 on say so, and the run ends at tick 5 on both.
    Pair pair(2);
    for (int t = 1; t <= 5; ++t) {
        // t is the tick the call below will reach, so what is done here still falls in tick t - 1.
        if (t == 2) pair.host.endTyping();
        if (t == 4) pair.guest.endTyping();
        pair.tick();
        // At ticks 3 and 4 only the host's batches say it has ended, which is not enough.
        EXPECT_EQ(pair.ended, t == 5) << "tick " << t;
    }
}

TEST(Lockstep, StateHashesAreComparedWhenBothAreKnown) {
    Lockstep host(LEFT_PLAYER, 1);
    for (uint32_t t = 0; t < 64; ++t) host.leaveTick();
    host.localHash({64, 5});
    EXPECT_FALSE(host.receiveHash({64, 5}));
    EXPECT_FALSE(host.differingTick());
    for (uint32_t t = 64; t < 128; ++t) host.leaveTick();
    EXPECT_FALSE(host.receiveHash({128, 9})) << "a hash may come before this machine's own";
    EXPECT_FALSE(host.differingTick());
    // Only now are both hashes for tick 128 known, 9 and 8, so the difference shows whichever of
    // them came first.
    host.localHash({128, 8});
    EXPECT_EQ(host.differingTick(), 128u);
}

TEST(Lockstep, StateHashesOutOfTheirPlaceAreRefused) {
    const struct {
        std::vector<StateHash> hashes;
        const char* error;
    } cases[] = {
        {{{65, 0}}, "a state hash for tick 65 where tick 64 was due"},
        {{{64, 0}, {64, 0}}, "a state hash for tick 64 where tick 128 was due"},
        {{{64, 0}, {128, 0}, {192, 0}}, "a state hash for tick 192, ahead of tick 130"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Lockstep guest(RIGHT_PLAYER, 2);
        // Tick 130 lies past 64 and 128 but short of 192, so the third case's last hash comes in
        // its right order and is refused only for being ahead.
        for (int t = 0; t < 130; ++t) guest.leaveTick();
        for (std::size_t i = 0; i + 1 < c.hashes.size(); ++i) ASSERT_FALSE(guest.receiveHash(c.hashes[i]));
        const std::optional<std::string> refused = guest.receiveHash(c.hashes.back());
        ASSERT_TRUE(refused);
        EXPECT_EQ(*refused, c.error);
    }
}

TEST(KeySides, EachCommandBelongsToItsPlayerAndTheRestAreShared) {
    const struct {
        KeyPress key;
        // -1 marks a key that belongs to neither player.
        int16_t player;
    } cases[] = {
        {{'d', 0}, LEFT_PLAYER},  {{'a', 0}, LEFT_PLAYER},         {{'s', 0}, LEFT_PLAYER},
        {{'w', 0}, LEFT_PLAYER},  {{0, SCAN_RIGHT}, RIGHT_PLAYER}, {{0, SCAN_LEFT}, RIGHT_PLAYER},
        {{0, SCAN_DOWN}, RIGHT_PLAYER}, {{0, SCAN_UP}, RIGHT_PLAYER}, {{'M', 0}, RIGHT_PLAYER},
        {{'P', 0}, RIGHT_PLAYER}, {{'+', 0}, -1},                   {{'-', 0}, -1},
        {{27, 0}, -1},            {{13, 0x1C}, -1},                 {{'y', 0}, -1},
        {{'W', 0}, -1},           {{0, SCAN_HOME}, -1},             {{0, SCAN_F1}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int{c.key.code} << " scan " << int{c.key.scan});
        EXPECT_EQ(playerOfKey(c.key), c.player);
        // Comparing with the other player lets a shared key through for both, while a player's own
        // command passes only for that player.
        EXPECT_EQ(typableBy(LEFT_PLAYER, c.key), c.player != RIGHT_PLAYER);
        EXPECT_EQ(typableBy(RIGHT_PLAYER, c.key), c.player != LEFT_PLAYER);
    }
}

}  // namespace
