#include <gtest/gtest.h>

#include "maze/game_state.h"
#include "network/key_sides.h"
#include "network/lockstep.h"
#include "platform/key_codes.h"

namespace {

constexpr KeyPress LEFT_TURN{'a', 0};
constexpr KeyPress RIGHT_BITE{0, SCAN_UP};
constexpr KeyPress FASTER{'+', 0};

std::string keysText(const std::vector<KeyPress>& keys) {
    std::string text;
    for (KeyPress key : keys) text += key.code ? std::string(1, static_cast<char>(key.code)) : "^" + std::to_string(key.scan);
    return text;
}

// Two machines' locksteps wired to each other, each tick's batches handed
// over at once.
struct Pair {
    explicit Pair(int delay) : host(LEFT_PLAYER, delay), guest(RIGHT_PLAYER, delay) {}
    // Both leave the tick in progress; the keys each hands its game at the next.
    std::pair<std::string, std::string> tick() {
        const KeyBatch fromHost = host.leaveTick();
        const KeyBatch fromGuest = guest.leaveTick();
        EXPECT_FALSE(guest.receive(fromHost));
        EXPECT_FALSE(host.receive(fromGuest));
        EXPECT_TRUE(host.ready());
        EXPECT_TRUE(guest.ready());
        ended = host.bothEnded();
        EXPECT_EQ(guest.bothEnded(), ended);
        return {keysText(host.takeKeys()), keysText(guest.takeKeys())};
    }
    Lockstep host, guest;
    bool ended = false;  // at the tick last reached, before its keys were taken
};

TEST(Lockstep, KeysReachBothGamesAtTheSameTickTheHostsFirst) {
    for (int delay : {1, 2, 5}) {
        SCOPED_TRACE(testing::Message() << "input delay " << delay);
        Pair pair(delay);
        pair.guest.type(RIGHT_BITE);
        pair.host.type(LEFT_TURN);
        pair.host.type(FASTER);
        for (int t = 1; t < delay; ++t) EXPECT_EQ(pair.tick(), std::make_pair(std::string(), std::string()));
        EXPECT_EQ(pair.tick(), std::make_pair(std::string("a+^72"), std::string("a+^72")));
        EXPECT_EQ(pair.host.presentTick(), static_cast<uint32_t>(delay));
        EXPECT_EQ(pair.tick(), std::make_pair(std::string(), std::string()));
    }
}

TEST(Lockstep, ATickWaitsForTheOtherMachinesKeys) {
    Lockstep host(LEFT_PLAYER, 2);
    host.leaveTick();
    EXPECT_TRUE(host.ready()) << "tick 1 holds no keys";
    host.takeKeys();
    host.leaveTick();
    EXPECT_FALSE(host.ready());
    EXPECT_FALSE(host.receive({2, false, {RIGHT_BITE}}));
    ASSERT_TRUE(host.ready());
    EXPECT_EQ(keysText(host.takeKeys()), "^72");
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
    Lockstep guest(RIGHT_PLAYER, 2);
    EXPECT_FALSE(guest.typedKeysOnTheirWay());
    guest.type(RIGHT_BITE);
    EXPECT_TRUE(guest.typedKeysOnTheirWay());
    guest.leaveTick();
    guest.takeKeys();
    EXPECT_TRUE(guest.typedKeysOnTheirWay());
    guest.leaveTick();
    ASSERT_FALSE(guest.receive({2, false, {}}));
    guest.takeKeys();
    EXPECT_FALSE(guest.typedKeysOnTheirWay());
}

// What the other machine may not send at the present tick (3, input delay 2).
TEST(Lockstep, BatchesOutOfTheirPlaceAreRefused) {
    const struct {
        std::vector<KeyBatch> batches;  // the last one is refused
        const char* error;
    } cases[] = {
        {{{3, false, {}}}, "keys for tick 3 where tick 2 was due"},
        {{{2, false, {}}, {4, false, {}}}, "keys for tick 4 where tick 3 was due"},
        {{{2, false, {}}, {3, false, {}}, {4, false, {}}, {5, false, {}}, {6, false, {}}, {7, false, {}},
          {8, false, {}}},
         "keys for tick 8, too far ahead of tick 3"},
        {{{2, false, {RIGHT_BITE}}}, "a key of this machine's player at tick 2"},
        {{{2, true, {}}, {3, false, {}}}, "keys for tick 3 after the other machine had ended"},
        {{{2, true, {}}, {3, true, {FASTER}}}, "keys for tick 3 after the other machine had ended"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Lockstep guest(RIGHT_PLAYER, 2);
        for (int t = 0; t < 3; ++t) guest.leaveTick();
        for (std::size_t i = 0; i + 1 < c.batches.size(); ++i) ASSERT_FALSE(guest.receive(c.batches[i]));
        const std::optional<std::string> refused = guest.receive(c.batches.back());
        ASSERT_TRUE(refused);
        EXPECT_EQ(*refused, c.error);
    }
}

// Each batch comes on the reliable stream and, against loss, as spare copies
// beside the next ones: whichever comes first counts, the rest are passed over.
TEST(Lockstep, SpareCopiesFillInAndCopiesArePassedOver) {
    Lockstep host(LEFT_PLAYER, 1);
    host.leaveTick();
    EXPECT_FALSE(host.receive({2, false, {RIGHT_BITE}}, true)) << "ahead of tick 1: passed over";
    EXPECT_FALSE(host.ready());
    EXPECT_FALSE(host.receive({1, false, {RIGHT_BITE}}, true));
    EXPECT_FALSE(host.receive({1, false, {}}, false)) << "the reliable copy, come later";
    ASSERT_TRUE(host.ready());
    EXPECT_EQ(keysText(host.takeKeys()), "^72");
    host.leaveTick();
    EXPECT_FALSE(host.ready());
    EXPECT_FALSE(host.receive({2, false, {}}, false));
    EXPECT_TRUE(host.ready());
    const std::optional<std::string> refused = host.receive({3, false, {LEFT_TURN}}, true);
    ASSERT_TRUE(refused) << "a spare copy is checked as any batch";
    EXPECT_EQ(*refused, "a key of this machine's player at tick 3");
}

TEST(Lockstep, TheRunEndsAtTheFirstTickBothMachinesHadEndedBy) {
    // The host ends during tick 1, the guest during tick 3: their batches for
    // ticks 3 and 5 on say so, and the run ends at tick 5 on both.
    Pair pair(2);
    for (int t = 1; t <= 5; ++t) {
        if (t == 2) pair.host.endTyping();
        if (t == 4) pair.guest.endTyping();
        pair.tick();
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
        EXPECT_EQ(typableBy(LEFT_PLAYER, c.key), c.player != RIGHT_PLAYER);
        EXPECT_EQ(typableBy(RIGHT_PLAYER, c.key), c.player != LEFT_PLAYER);
    }
}

}  // namespace
