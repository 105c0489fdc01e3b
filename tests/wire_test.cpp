/*
 * Checks the wire format by sending messages through encodeMessage and decodeMessage and comparing
 * what comes back. Valid messages must return with the same bytes, kind and field values, and
 * malformed ones must be refused with a reason. Decoding is meant to be strict: bytes are either
 * refused or stand for a message that encodes to exactly those bytes. The tests share no state;
 * each decodes into an error string of its own.
 */
#include <gtest/gtest.h>

#include <random>

#include "network/wire.h"
#include "platform/key_codes.h"

namespace {

// Takes ints so that numbers and character literals can stand in one list; each is cut to its low
// eight bits.
std::vector<uint8_t> bytesOf(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

// Goes from message to bytes to message and to bytes again, so the messages need no comparison of
// their own.
TEST(Wire, EveryKindOfMessageReadsBackAsItself) {
    // Many values sit at the edges of what the format carries: an empty name and one of
    // MAX_NAME_BYTES, no batches and MAX_BATCHES_PER_MESSAGE of them, counters at 0xFFFFFFFF. Both
    // values of each flag appear as well.
    const Message messages[] = {
        Hello{PROTOCOL_VERSION, "vok-tirn", "1.0.0"},
        Hello{7, "", std::string(MAX_NAME_BYTES, 'x')},
        StartGame{DAY_CYCLES - 1, 99, PlayerKind::HUNTER, PlayerKind::WANDERER, MAX_INPUT_DELAY, MAX_COPIES},
        StartGame{0, 1, PlayerKind::HUMAN, PlayerKind::HUMAN, 1, 1},
        TickBatches{1, 0, 0, 0, {}},
        TickBatches{0xFFFFFFFF, 7, 9, 0xFFFFFFFF, {{true, {{'d', 0}, {0, SCAN_UP}, {13, 0x1C}}}}},
        TickBatches{5, 5, 5, 5, {{false, std::vector<KeyPress>(MAX_KEYS_PER_TICK, KeyPress{'+', 0})}, {false, {}}}},
        TickBatches{2, 1, 3, 4, std::vector<KeyBatch>(MAX_BATCHES_PER_MESSAGE, KeyBatch{false, {{'w', 0}}})},
        TickBatches{3, 0, 0, 7, {{true, {}, StopReason::DIFFERING}, {false, {{'a', 0}}, StopReason::LEAVING}}},
        Plan{100, 3, 2},
        Plan{0xFFFFFFFF, MAX_INPUT_DELAY, MAX_COPIES},
        StateHash{64, 0x0123456789ABCDEFull},
        PauseChange{true},
        PauseChange{false},
        Ping{3, false},
        Ping{0xFFFFFFFF, true},
    };
    for (const Message& message : messages) {
        const std::vector<uint8_t> bytes = encodeMessage(message);
        SCOPED_TRACE(testing::Message() << "kind " << int{bytes[0]} << ", " << bytes.size() << " bytes");
        EXPECT_LE(bytes.size(), MAX_MESSAGE_BYTES);
        std::string error;
        const std::optional<Message> read = decodeMessage(bytes, error);
        // Stops the test here on a refusal, since the lines below dereference the result.
        ASSERT_TRUE(read) << error;
        // Equal bytes cannot show a field that writer and reader mix up in the same way;
        // FieldsKeepTheirValues looks at the values themselves.
        EXPECT_EQ(encodeMessage(*read), bytes);
        ASSERT_EQ(read->index(), message.index());
    }
}

// Neighbouring fields of the same type mostly get different values, such as 11, 12 and 13, so that
// two exchanged fields show up. The first tick, 70000, needs more than 16 bits.
TEST(Wire, FieldsKeepTheirValues) {
    std::string error;
    const auto start = decodeMessage(encodeMessage(StartGame{123456789, 60, PlayerKind::EATER, PlayerKind::HUMAN, 3, 2}), error);
    ASSERT_TRUE(start);
    const auto& s = std::get<StartGame>(*start);
    EXPECT_EQ(s.startTime, 123456789);
    EXPECT_EQ(s.firstLevel, 60);
    EXPECT_EQ(s.left, PlayerKind::EATER);
    EXPECT_EQ(s.right, PlayerKind::HUMAN);
    EXPECT_EQ(s.inputDelay, 3);
    EXPECT_EQ(s.copies, 2);
    const auto keys = decodeMessage(
        encodeMessage(TickBatches{11, 12, 13, 70000, {{false, {}}, {true, {{0, SCAN_LEFT}, {'-', 0}}}}}), error);
    ASSERT_TRUE(keys);
    const auto& k = std::get<TickBatches>(*keys);
    EXPECT_EQ(k.sequence, 11u);
    EXPECT_EQ(k.missed, 12u);
    EXPECT_EQ(k.acknowledged, 13u);
    EXPECT_EQ(k.firstTick, 70000u);
    // The size must hold before the batches are indexed.
    ASSERT_EQ(k.batches.size(), 2u);
    EXPECT_FALSE(k.batches[0].ended);
    EXPECT_TRUE(k.batches[1].ended);
    ASSERT_EQ(k.batches[1].keys.size(), 2u);
    EXPECT_EQ(k.batches[1].keys[0].scan, SCAN_LEFT);
    EXPECT_EQ(k.batches[1].keys[1].code, '-');
    const auto plan = decodeMessage(encodeMessage(Plan{4000, 5, 3}), error);
    ASSERT_TRUE(plan);
    EXPECT_EQ(std::get<Plan>(*plan), (Plan{4000, 5, 3}));
}

// A message holds as many of the batches as fit, from the first, and always
// the first.
TEST(Wire, AMessageHoldsTheBatchesThatFit) {
    const KeyBatch full{false, std::vector<KeyPress>(MAX_KEYS_PER_TICK, KeyPress{'+', 0})};
    const KeyBatch one{false, {{'d', 0}}};
    const std::vector<KeyBatch> fulls(4, full), ones(100, one);
    EXPECT_EQ(batchesThatFit(std::span(fulls).first(1)), 1u);
    // Here the bytes set the limit: of four batches with the most keys, two fit.
    EXPECT_EQ(batchesThatFit(fulls), 2u);
    // Here the count sets the limit: a hundred one-key batches are cut to MAX_BATCHES_PER_MESSAGE.
    EXPECT_EQ(batchesThatFit(ones), MAX_BATCHES_PER_MESSAGE);
    // The encoder takes all four batches without complaint and writes the first two, so a caller
    // must ask batchesThatFit how many really went out.
    const std::vector<uint8_t> bytes = encodeMessage(TickBatches{1, 0, 0, 0, fulls});
    EXPECT_LE(bytes.size(), MAX_MESSAGE_BYTES);
    std::string error;
    const auto read = decodeMessage(bytes, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(std::get<TickBatches>(*read).batches.size(), 2u);
}

// What a peer may send that is no message; each is refused with its reason.
TEST(Wire, MalformedMessagesAreRefusedWithWhatIsWrong) {
    // The first byte is the kind, and numbers are written low byte first. A start has 14 bytes:
    // the kind, eight of time, then level, two players, delay and copies. A key message has 18
    // bytes before its batches, the last of them the batch count; a batch is flags, a key count
    // and two bytes a key. So one batch with one key makes 18 + 2 + 2 = 22 bytes, and the case of
    // 21 lacks the key's second byte.
    const struct {
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {{}, "an empty message"},
        {bytesOf({0}), "unknown kind 0"},
        {bytesOf({200, 1, 2}), "unknown kind 200"},
        {bytesOf({1, 1}), "a hello of the wrong length"},
        {bytesOf({1, 1, 0, 3, 'a', 'b'}), "a hello of the wrong length"},
        {bytesOf({1, 1, 0, 1, 'a', 1, 'b', 0}), "a hello of the wrong length"},
        {bytesOf({1, 1, 0, 1, 7, 1, 'b'}), "not printable"},
        {bytesOf({1, 1, 0, 33}), "a hello of the wrong length"},
        {bytesOf({2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}), "a start of the wrong length"},
        {bytesOf({2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1}), "a start of the wrong length"},
        {bytesOf({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}), "a start at level 0"},
        {bytesOf({2, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 1, 1}), "a start at level 100"},
        {bytesOf({2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 6, 0, 1, 1}), "unknown kind of player"},
        {bytesOf({2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1}), "an input delay of 0 ticks"},
        {bytesOf({2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 9, 1}), "an input delay of 9 ticks"},
        {bytesOf({2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0}), "a start with 0 copies"},
        {bytesOf({2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 4}), "a start with 4 copies"},
        {bytesOf({2, 0, 0, 0, 0, 0, 0, 0, 0x80, 1, 0, 0, 1, 1}), "beyond the day"},
        {bytesOf({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "a key message of 16 bytes"},
        {bytesOf({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), "a key message of 18 bytes for 1 batches"},
        {bytesOf({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}), "a key message of 19 bytes for 0 batches"},
        {bytesOf({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 'd'}), "a key message of 21 bytes for 1 batches"},
        {bytesOf({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 'd', 0}), "a key message of 22 bytes for 2 batches"},
        {bytesOf({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 65}), "a key message of 65 batches"},
        {bytesOf({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 6, 0}), "unknown flags"},
        {bytesOf({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0}), "a key that no keyboard types (0, 0)"},
        {bytesOf({4, 64, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7}), "a state hash of the wrong length"},
        {bytesOf({5}), "a pause of the wrong length"},
        {bytesOf({5, 2}), "neither on nor off"},
        {bytesOf({5, 1, 0}), "a pause of the wrong length"},
        {bytesOf({6, 1, 0, 0}), "a ping of the wrong length"},
        {bytesOf({7, 1, 0, 0, 0, 0}), "a ping of the wrong length"},
        {bytesOf({8, 1, 0, 0, 0, 1}), "a plan of the wrong length"},
        {bytesOf({8, 1, 0, 0, 0, 0, 1}), "a plan of an input delay of 0 ticks"},
        {bytesOf({8, 1, 0, 0, 0, 9, 1}), "a plan of an input delay of 9 ticks"},
        {bytesOf({8, 1, 0, 0, 0, 1, 0}), "a plan of 0 copies"},
        {bytesOf({8, 1, 0, 0, 0, 1, 4, 0}), "a plan of the wrong length"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Made anew for each case, so a reason left by an earlier one cannot satisfy the search
        // below.
        std::string error;
        EXPECT_FALSE(decodeMessage(c.bytes, error));
        // Looks for the expected words anywhere in the reason, which may say more than they do.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Random bytes, and messages with random bytes changed: each is refused with
// a reason or read as a message that writes back to the very same bytes.
TEST(Wire, AnyBytesAreRefusedOrReadExactly) {
    // The fixed seed gives the same sequence on each run, so a failing trial can be repeated.
    std::mt19937 random(20);
    const std::vector<uint8_t> seeds[] = {
        encodeMessage(Hello{PROTOCOL_VERSION, "vok-tirn", "1.0.0"}),
        encodeMessage(StartGame{1000, 5, PlayerKind::HUMAN, PlayerKind::EATER, 2, 1}),
        encodeMessage(TickBatches{3, 2, 9, 9, {{false, {{'w', 0}, {0, SCAN_DOWN}}}, {true, {}}}}),
        encodeMessage(StateHash{128, 42}),
        encodeMessage(Plan{64, 2, 2}),
    };
    for (int trial = 0; trial < 20000; ++trial) {
        std::vector<uint8_t> bytes;
        if (trial % 2 == 0) {
            // Lengths run from 0 to 31, the empty message included.
            bytes.resize(random() % 32);
            // About one byte in nine is drawn from 0 to 7, which makes known kinds and small
            // counts commoner than even chance would.
            for (uint8_t& b : bytes) b = static_cast<uint8_t>(random() % 9 == 0 ? random() % 8 : random());
        } else {
            bytes = seeds[random() % std::size(seeds)];
            // The new byte may equal the old one, so an untouched message can come through here
            // and must still be read.
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            // One time in four the length changes too, to anything from 0 to two more than before;
            // added bytes are zero.
            if (random() % 4 == 0) bytes.resize(random() % (bytes.size() + 3));
        }
        std::string error;
        const std::optional<Message> read = decodeMessage(bytes, error);
        // Any byte the decoder ignored or altered would be lost in writing the message back, and
        // the two would differ.
        if (read) EXPECT_EQ(encodeMessage(*read), bytes);
        else EXPECT_FALSE(error.empty());
    }
}

}  // namespace
