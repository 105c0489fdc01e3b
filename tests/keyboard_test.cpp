/*
 * Checks the key queue and how reading it moves the clock. Keys come from type, at once, or from a
 * script, at their tick; readKey never blocks, while waitForKey lets time run until a key arrives.
 */
#include <string>

#include "platform/keyboard.h"
#include "test_support.h"

namespace {

class Keyboard : public HeadlessTest {};

// A key with code 0 reads as two characters, a zero and its scan code, so 0x48 gives "\0H". The
// expected strings need their length spelled out, or they would end at the zero.
TEST_F(Keyboard, HandsOutKeyStringsInTheOrderTyped) {
    hostUnderTest().type({{'d', 0}, {0, 0x48}, {13, 0}, {27, 0}, {0, 0x4D}});
    EXPECT_EQ(keysQueued(), 5);
    EXPECT_EQ(readKey(), "d");
    EXPECT_EQ(readKey(), std::string("\0H", 2));
    EXPECT_EQ(readKey(), "\r");
    EXPECT_EQ(readKey(), "\x1b");
    EXPECT_EQ(readKey(), std::string("\0M", 2));
    EXPECT_EQ(readKey(), "");
    EXPECT_EQ(keysQueued(), 0);
}

// The first two empty reads are free; from the third on each takes one tick.
TEST_F(Keyboard, PollingAnEmptyKeyboardLetsTimeRunFromTheThirdEmptyRead) {
    EXPECT_EQ(readKey(), "");
    EXPECT_EQ(readKey(), "");
    EXPECT_EQ(hostUnderTest().ticksSinceStart(), 0);
    EXPECT_EQ(readKey(), "");
    EXPECT_EQ(hostUnderTest().ticksSinceStart(), 1);
    EXPECT_EQ(readKey(), "");
    EXPECT_EQ(hostUnderTest().ticksSinceStart(), 2);
}

TEST_F(Keyboard, AKeyFallingDueWhilePollingIsReadAtItsTick) {
    startRun("ticks 5\nkey w\n");
    std::string key;
    while ((key = readKey()).empty()) {
    }
    EXPECT_EQ(key, "w");
    EXPECT_EQ(hostUnderTest().ticksSinceStart(), 5);
}

// The 'a' already queued does not end the wait; the Space at tick 7 does.
TEST_F(Keyboard, WaitForKeyEndsOnlyAtALaterKeyAndLeavesItQueued) {
    startRun("ticks 7\nkey Space\n");
    hostUnderTest().type({{'a', 0}});
    waitForKey();
    EXPECT_EQ(hostUnderTest().ticksSinceStart(), 7);
    EXPECT_EQ(readKey(), "a");
    EXPECT_EQ(readKey(), " ");
}

TEST_F(Keyboard, WaitForKeyWithNoKeyComingStopsTheRun) {
    EXPECT_THROW(waitForKey(), RunStopped);
}

}  // namespace
