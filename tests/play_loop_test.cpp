#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "actions/bite.h"
#include "flow/play_loop.h"
#include "platform/internal/resets.h"
#include "play_fixture.h"
#include "test_keys.h"
#include "test_support.h"
#include "view/corridor_view.h"
#include "view/depth_tables.h"

namespace {


class PlayLoop : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        fresh();
    }

    // A fresh run, as if the program had just started.
    void fresh() {
        startRun("");
        buildPerspectiveTables();
        for (PlayerState& player : game.players) player.lives = INITIAL_LIVES;
        game.stepDelay = INITIAL_STEP_DELAY;
    }

    // The play loop, stopped when the script's last line has run; true if it
    // was stopped, false if the level ended first.
    bool playUntilScriptEnds(std::string_view scriptText) {
        hostUnderTest().setTimeline(timelineOfText(scriptText, hostUnderTest()), true);
        try {
            playLevel();
        } catch (const RunStopped& stop) {
            EXPECT_EQ(stop.exitStatus, 0);
            return true;
        }
        return false;
    }

    // The first turn of play of a fresh run ends its wait at once and then
    // waits stepDelay ticks; the second acts stepDelay + 1 ticks later.
    bool playFirstTurnOnly() {
        return playUntilScriptEnds("ticks " + std::to_string(game.stepDelay + 1) + "\n");
    }

    // The play loop until the level ends, which must be soon.
    void playLevelToItsEnd() { EXPECT_FALSE(playUntilScriptEnds("ticks 10000\n")) << "the level goes on"; }

    int64_t ticks() { return hostUnderTest().ticksSinceStart(); }
};

// Both start corners are dead ends: the left player faces west in (0, 0), the
// right player east in (2, 2); neither can step or turn to a side there.
void deadEnds(PlayerCommand leftCommand = CMD_NONE, PlayerCommand rightCommand = CMD_NONE) {
    setMaze({
        "+--+--+--+",
        "|      o |",
        "+--+  +  +",
        "|o  o  o |",
        "+  +  +--+",
        "|o  o    |",
        "+--+--+--+",
    });
    placePlayer(LEFT_PLAYER, 0, 0, HEADING_WEST, leftCommand);
    placePlayer(RIGHT_PLAYER, 2, 2, HEADING_EAST, rightCommand);
}

TEST_F(PlayLoop, CommandKeysSetThePendingCommandOfTheirPlayer) {
    struct Case {
        const char* what;
        std::vector<KeyPress> keys;
        int16_t player;
        PlayerCommand command;
        PlayerCommand actingCommand = CMD_NONE;  // of the other player, who acts
    } cases[] = {
        {"d", {key('d')}, LEFT_PLAYER, CMD_TURN_RIGHT},
        {"a", {key('a')}, LEFT_PLAYER, CMD_TURN_LEFT},
        {"s", {key('s')}, LEFT_PLAYER, CMD_TURN_BACK},
        {"w", {key('w')}, LEFT_PLAYER, CMD_BITE},
        {"Right", {RIGHT}, RIGHT_PLAYER, CMD_TURN_RIGHT},
        {"Left", {LEFT}, RIGHT_PLAYER, CMD_TURN_LEFT},
        {"Down", {DOWN}, RIGHT_PLAYER, CMD_TURN_BACK},
        {"Up", {UP}, RIGHT_PLAYER, CMD_BITE},
        {"M as a letter", {key('M')}, RIGHT_PLAYER, CMD_TURN_RIGHT},
        {"K as a letter", {key('K')}, RIGHT_PLAYER, CMD_TURN_LEFT},
        {"P as a letter", {key('P')}, RIGHT_PLAYER, CMD_TURN_BACK},
        {"H as a letter", {key('H')}, RIGHT_PLAYER, CMD_BITE},
        {"an extended key with the scan code of d", {{0, 'd'}}, LEFT_PLAYER, CMD_TURN_RIGHT},
        {"the later of two keys of one player", {key('d'), key('a')}, LEFT_PLAYER, CMD_TURN_LEFT},
        {"the later of two arrows", {UP, LEFT}, RIGHT_PLAYER, CMD_TURN_LEFT},
        {"a key of the other player between", {key('w'), RIGHT, key('s')}, LEFT_PLAYER, CMD_TURN_BACK,
         CMD_TURN_RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        deadEnds();
        const auto acting = static_cast<int16_t>(1 - c.player);  // he cannot act on an empty command
        game.currentPlayer = acting;
        for (const KeyPress& k : c.keys) pressKey(k);
        ASSERT_TRUE(playFirstTurnOnly());
        EXPECT_EQ(game.players[c.player].command, c.command);
        EXPECT_EQ(game.players[acting].command, c.actingCommand);
        EXPECT_EQ(game.stepDelay, INITIAL_STEP_DELAY);
        EXPECT_EQ(keysQueued(), 0);
        EXPECT_EQ(game.currentPlayer, c.player);  // one turn was played
    }
}

TEST_F(PlayLoop, KeysOutsideTheTableChangeNothing) {
    const std::vector<KeyPress> keys = {key('D'), key('A'), key('S'), key('W'), key('h'), key('k'),
                                        key('m'), key('p'), key('x'), SPACE,    ENTER_KEY,    {0, 0x3B}};
    for (const KeyPress& k : keys) {
        SCOPED_TRACE(testing::Message() << "code " << int(k.code) << ", scan " << int(k.scan));
        fresh();
        deadEnds(CMD_BITE, CMD_BITE);  // a bite with nobody ahead stays pending
        pressKey(k);
        ASSERT_TRUE(playFirstTurnOnly());
        EXPECT_EQ(game.players[LEFT_PLAYER].command, CMD_BITE);
        EXPECT_EQ(game.players[RIGHT_PLAYER].command, CMD_BITE);
        EXPECT_EQ(game.players[LEFT_PLAYER].heading, HEADING_WEST);
        EXPECT_EQ(game.stepDelay, INITIAL_STEP_DELAY);
        EXPECT_EQ(keysQueued(), 0);
    }
}

TEST_F(PlayLoop, PlusAndMinusChangeThePace) {
    struct Case {
        const char* keys;
        int16_t before;
        int16_t after;
    } cases[] = {
        {"+", 10, 9},  {"+", 1, 0},      {"+", 0, 0},         {"++-", 0, 1},
        {"-", 10, 11}, {"-", 0, 1},      {"--", 32766, 32767}, {"-", 32767, 32767},
        {"+-", 32767, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.keys << "\" at " << c.before);
        fresh();
        deadEnds();
        game.stepDelay = c.before;
        for (const char* k = c.keys; *k; ++k) pressKey(key(*k));
        ASSERT_TRUE(playFirstTurnOnly());
        EXPECT_EQ(game.stepDelay, c.after);
    }
}

TEST_F(PlayLoop, AllKeysAreHandledBeforeTheCurrentPlayerActs) {
    struct Case {
        std::vector<KeyPress> keys;
        Heading leftAfter;
        PlayerCommand leftCommand, rightCommand;
    } cases[] = {
        {{key('d'), key('s')}, HEADING_EAST, CMD_NONE, CMD_NONE},        // the turn back is made
        {{key('s'), key('d')}, HEADING_WEST, CMD_TURN_RIGHT, CMD_NONE},  // north is closed
        {{key('s'), LEFT}, HEADING_EAST, CMD_NONE, CMD_TURN_LEFT},       // both players' keys
        {{DOWN, key('s'), UP}, HEADING_EAST, CMD_NONE, CMD_BITE},
    };
    for (const Case& c : cases) {
        fresh();
        deadEnds();
        game.currentPlayer = LEFT_PLAYER;
        for (const KeyPress& k : c.keys) pressKey(k);
        ASSERT_TRUE(playFirstTurnOnly());
        EXPECT_EQ(game.players[LEFT_PLAYER].heading, c.leftAfter);
        EXPECT_EQ(game.players[LEFT_PLAYER].command, c.leftCommand);
        EXPECT_EQ(game.players[RIGHT_PLAYER].command, c.rightCommand);
        EXPECT_EQ(game.players[RIGHT_PLAYER].heading, HEADING_EAST);
    }
}

TEST_F(PlayLoop, AKeyTypedDuringTheWaitWaitsForTheEndOfIt) {
    deadEnds();
    game.currentPlayer = LEFT_PLAYER;
    // The first turn acts at tick 10: the key at tick 5 stays queued until then.
    ASSERT_TRUE(playUntilScriptEnds("ticks 5\nkey s\nticks 4\n"));
    EXPECT_EQ(game.players[LEFT_PLAYER].heading, HEADING_WEST);
    EXPECT_EQ(keysQueued(), 1);

    fresh();
    deadEnds();
    game.currentPlayer = LEFT_PLAYER;
    ASSERT_TRUE(playUntilScriptEnds("ticks 5\nkey s\nticks 6\n"));
    EXPECT_EQ(game.players[LEFT_PLAYER].heading, HEADING_EAST);
    EXPECT_EQ(keysQueued(), 0);
}

// The left player eats the only ball, which ends the level after one turn.
void lastBallAhead(int16_t stepDelay) {
    setMaze({"+--+--+", "|   o |", "+  +  +", "|     |", "+--+--+"});
    placePlayer(LEFT_PLAYER, 0, 0, HEADING_EAST);
    placePlayer(RIGHT_PLAYER, 1, 1, HEADING_WEST);
    game.currentPlayer = LEFT_PLAYER;
    game.stepDelay = stepDelay;
}

TEST_F(PlayLoop, ThePaceWaitCountsChangesOfTheClockSinceTheLastWait) {
    struct Case {
        int16_t stepDelay;
        int64_t ticksSpentBefore;
        int64_t waited;
    } cases[] = {{0, 0, 1}, {0, 3, 0}, {10, 0, 11}, {10, 1, 10}, {3, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step delay " << c.stepDelay << ", " << c.ticksSpentBefore
                                        << " ticks since the last wait");
        fresh();
        // A level before this one leaves the saved reading at the start of a
        // tick, and its ball tune takes less than a tick.
        lastBallAhead(1);
        playLevelToItsEnd();
        hostUnderTest().runTicks(c.ticksSpentBefore);
        lastBallAhead(c.stepDelay);
        const int64_t before = ticks();
        playLevelToItsEnd();
        EXPECT_EQ(ticks() - before, c.waited);
        EXPECT_EQ(game.ballsLeft, 0);
    }
}

TEST_F(PlayLoop, TheSavedReadingAloneTellsThatTheClockHasNotMovedSinceTheLastWait) {
    for (const int16_t stepDelay : std::initializer_list<int16_t>{0, 4}) {
        SCOPED_TRACE(testing::Message() << "step delay " << stepDelay);
        fresh();
        lastBallAhead(1);
        playLevelToItsEnd();
        // Without the polling history the clock gives no hint that the game
        // has been watching it: the reading kept from the last wait must.
        resetPolling();
        lastBallAhead(stepDelay);
        const int64_t before = ticks();
        playLevelToItsEnd();
        EXPECT_EQ(ticks() - before, stepDelay + 1);
    }
}

TEST_F(PlayLoop, ATuneLongerThanATickEndsTheFirstStepOfTheNextWaitAtOnce) {
    struct Case {
        int16_t stepDelay;
        int64_t ticks;
    } cases[] = {{10, 26}, {3, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step delay " << c.stepDelay);
        fresh();
        lastBallAhead(1);
        playLevelToItsEnd();
        // Left bites right, who then eats the last ball from his start cell.
        setMaze({"+--+--+", "|     |", "+  +  +", "|o    |", "+--+--+"});
        placePlayer(LEFT_PLAYER, 0, 0, HEADING_EAST, CMD_BITE);
        placePlayer(RIGHT_PLAYER, 1, 0, HEADING_WEST);
        game.currentPlayer = LEFT_PLAYER;
        game.stepDelay = c.stepDelay;
        const int64_t before = ticks();
        playLevelToItsEnd();
        // stepDelay + 1 ticks, the bite tune's 5.7 ticks, then stepDelay more.
        EXPECT_EQ(ticks() - before, c.ticks);
        EXPECT_EQ(game.players[RIGHT_PLAYER].score, 1);
        EXPECT_EQ(timesPlayed(hostUnderTest().tonesBegun(), BITE_TUNE), 1);
    }
}

TEST_F(PlayLoop, ThePlayersTakeTurnsOneActionEach) {
    // Left walks east along row 1, right north up column 2: a step each per turn.
    setMaze({
        "+--+--+--+--+",
        "|         o |",
        "+  +  +  +  +",
        "|   o  o  o |",
        "+  +  +  +  +",
        "|         o |",
        "+  +  +  +  +",
        "|           |",
        "+--+--+--+--+",
    });
    placePlayer(LEFT_PLAYER, 0, 1, HEADING_EAST);
    placePlayer(RIGHT_PLAYER, 3, 3, HEADING_NORTH);
    game.currentPlayer = RIGHT_PLAYER;
    game.stepDelay = 2;
    // Turns act at ticks 2, 5, 8 and 11: stop after the third.
    ASSERT_TRUE(playUntilScriptEnds("ticks 10\n"));
    EXPECT_EQ(game.players[RIGHT_PLAYER].y, 1);
    EXPECT_EQ(game.players[LEFT_PLAYER].x, 1);
    EXPECT_EQ(game.players[RIGHT_PLAYER].score, 2);
    EXPECT_EQ(game.players[LEFT_PLAYER].score, 1);
    EXPECT_EQ(game.currentPlayer, LEFT_PLAYER);
    // Then the level runs to its end: the turn that eats the last ball ends it.
    EXPECT_FALSE(playUntilScriptEnds("ticks 1000\n"));
    EXPECT_EQ(game.ballsLeft, 0);
    EXPECT_EQ(game.players[LEFT_PLAYER].score + game.players[RIGHT_PLAYER].score, 5);
    EXPECT_EQ(game.currentPlayer, LEFT_PLAYER);  // right ate the last ball
}

TEST_F(PlayLoop, ACommandPendingAtALevelsEndIsCarriedOutFirstInTheNext) {
    lastBallAhead(5);
    pressKey(RIGHT);  // the right player's turn right; the left player eats the last ball
    EXPECT_FALSE(playUntilScriptEnds("ticks 100\n"));
    EXPECT_EQ(game.currentPlayer, RIGHT_PLAYER);
    EXPECT_EQ(game.players[RIGHT_PLAYER].command, CMD_TURN_RIGHT);

    // The next level's start sets only positions and headings.
    setMaze({"+--+--+", "|   o |", "+  +  +", "|     |", "+--+--+"});
    game.players[LEFT_PLAYER].x = game.players[LEFT_PLAYER].y = 0;
    game.players[LEFT_PLAYER].heading = HEADING_EAST;
    game.players[RIGHT_PLAYER].x = game.players[RIGHT_PLAYER].y = 1;
    game.players[RIGHT_PLAYER].heading = HEADING_WEST;
    EXPECT_FALSE(playUntilScriptEnds("ticks 100\n"));
    // Right turned first; then left ate the ball that he now faces.
    EXPECT_EQ(game.players[RIGHT_PLAYER].heading, HEADING_NORTH);
    EXPECT_EQ(game.players[RIGHT_PLAYER].command, CMD_NONE);
    EXPECT_EQ(game.players[RIGHT_PLAYER].y, 1);
    EXPECT_EQ(game.players[LEFT_PLAYER].score, 2);
    EXPECT_EQ(game.currentPlayer, RIGHT_PLAYER);
}

TEST_F(PlayLoop, TheTurnThatTakesTheLastLifeEndsTheLoop) {
    setMaze({"+--+--+", "|     |", "+  +  +", "|o  o |", "+--+--+"});
    placePlayer(LEFT_PLAYER, 0, 0, HEADING_EAST, CMD_BITE);
    placePlayer(RIGHT_PLAYER, 1, 0, HEADING_SOUTH, CMD_TURN_BACK);
    game.players[RIGHT_PLAYER].lives = 1;
    game.currentPlayer = LEFT_PLAYER;
    EXPECT_FALSE(playUntilScriptEnds("ticks 1000\n"));
    EXPECT_EQ(game.quitState, QUIT_STATE_OVER);
    EXPECT_EQ(game.players[RIGHT_PLAYER].lives, 0);
    EXPECT_EQ(game.players[RIGHT_PLAYER].command, CMD_TURN_BACK);  // he never acted again
    EXPECT_EQ(game.currentPlayer, RIGHT_PLAYER);
    EXPECT_EQ(game.ballsLeft, 2);
}

TEST_F(PlayLoop, EscapeOpensTheQuitDialogInTheMiddleOfTheKeys) {
    struct Case {
        const char* what;
        std::vector<KeyPress> keys;
        int16_t quitState;
        PlayerCommand rightCommand;
    } cases[] = {
        {"keys after the answer are handled in the same turn", {ESCAPE_KEY, key('n'), UP}, QUIT_STATE_PLAYING,
         CMD_BITE},
        {"keys before the answer go to the dialog", {ESCAPE_KEY, UP, key('n')}, QUIT_STATE_PLAYING, CMD_NONE},
        {"keys before the Escape are handled first", {LEFT, ESCAPE_KEY, ESCAPE_KEY}, QUIT_STATE_PLAYING,
         CMD_TURN_LEFT},
        {"yes", {ESCAPE_KEY, key('y')}, QUIT_STATE_OVER, CMD_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        // Two balls: the left player eats one whatever the answer.
        setMaze({"+--+--+", "|   o |", "+  +  +", "|o    |", "+--+--+"});
        placePlayer(LEFT_PLAYER, 0, 0, HEADING_EAST);
        placePlayer(RIGHT_PLAYER, 1, 1, HEADING_NORTH);
        game.currentPlayer = LEFT_PLAYER;
        for (const KeyPress& k : c.keys) pressKey(k);
        // The dialog's tune holds the first turn until tick 18; the second
        // turn waits one tick less than usual after it.
        const bool stopped = playUntilScriptEnds("ticks 24\n");
        EXPECT_EQ(stopped, c.quitState == QUIT_STATE_PLAYING);
        EXPECT_EQ(game.quitState, c.quitState);
        EXPECT_EQ(game.players[LEFT_PLAYER].x, 1);  // the current player still acts
        EXPECT_EQ(game.ballsLeft, 1);
        EXPECT_EQ(game.players[RIGHT_PLAYER].command, c.rightCommand);
        EXPECT_EQ(game.currentPlayer, RIGHT_PLAYER);
        EXPECT_EQ(keysQueued(), 0);
    }
}

TEST_F(PlayLoop, RedrawingBothViewsDrawsEachPlayersViewAndKeepsTheCurrentPlayer) {
    struct Case {
        int16_t current;
        Heading left, right;
        void (*leftView)();
        void (*rightView)();
    } cases[] = {
        {LEFT_PLAYER, HEADING_EAST, HEADING_NORTH, drawViewEast, drawViewNorth},
        {RIGHT_PLAYER, HEADING_SOUTH, HEADING_WEST, drawViewSouth, drawViewWest},
    };
    for (const Case& c : cases) {
        setMaze({
            "+--+--+--+",
            "|o  o  o |",
            "+  +--+  +",
            "|o  o  o |",
            "+  +  +  +",
            "|o  o  o |",
            "+--+--+--+",
        });
        placePlayer(LEFT_PLAYER, 0, 0, c.left);
        placePlayer(RIGHT_PLAYER, 2, 2, c.right);
        setScreenMode(MODE_HIRES);
        game.currentPlayer = c.current;
        redrawBothViews();
        EXPECT_EQ(game.currentPlayer, c.current);
        const std::vector<uint8_t> both(screen().pixels.begin(), screen().pixels.end());
        setScreenMode(MODE_HIRES);
        game.currentPlayer = LEFT_PLAYER;
        c.leftView();
        game.currentPlayer = RIGHT_PLAYER;
        c.rightView();
        EXPECT_TRUE(std::equal(both.begin(), both.end(), screen().pixels.begin()));
        EXPECT_NE(std::count(both.begin(), both.end(), 0), static_cast<long>(both.size()));
    }
}

}  // namespace
