/*
 * Checks the dialog that askQuit opens over a running game: the keys that answer it, what it draws
 * and plays, and what it leaves behind. One fixture calls askQuit directly on a hand-built maze,
 * with commands pending that must survive the call. The other feeds scripted keys to gameMain and
 * inspects the global game state after the script has stopped the run. Both check sound through
 * the tones the host recorded and the picture through text found on the screen, so the host has to
 * be set up before the game code runs.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "flow/banner_blocks.h"
#include "flow/main_sequence.h"
#include "flow/quit_dialog.h"
#include "platform/music.h"
#include "test_keys.h"
#include "test_support.h"
#include "view/depth_tables.h"

namespace {


// Tells whether the tune was begun as one unbroken run of tones, at whatever place in the list.
// Other music before or after it does no harm, but a tune cut short does not match.
bool played(const std::vector<Tone>& begun, std::string_view music) {
    MusicSettings settings;
    Tune tune;
    parseMusic(music, settings, tune);
    // Frequencies and durations are compared exactly, with no tolerance, so a tune played at
    // another tempo or pitch does not count.
    const auto same = [](const Tone& a, const Tone& b) {
        return a.frequencyHz == b.frequencyHz && a.soundingSeconds == b.soundingSeconds &&
               a.silentSeconds == b.silentSeconds;
    };
    return std::search(begun.begin(), begun.end(), tune.tones.begin(), tune.tones.begin() + tune.count, same) !=
           begun.end();
}

// A level-3 maze of four corridors running east to west, joined down the
// west side, with both players in their corners and commands pending.
class QuitDialog : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        placePlayers();
    }

    // Separate from SetUp because a test that calls startRun has to put this state in place again
    // afterwards.
    void placePlayers() {
        buildPerspectiveTables();
        game.level = 3;
        for (int16_t x = 0; x <= 3; ++x) {
            for (int16_t y = 0; y <= 3; ++y) {
                int16_t cell = CELL_BALL;
                // Every opening is set from both of its sides: cell (0, 0) gets OPEN_EAST and cell
                // (1, 0) gets OPEN_WEST. Cell (0, 1), on the joining west side, is open east,
                // south and north, while (3, 1) is a dead end, open only to the west.
                if (x < 3) cell |= OPEN_EAST;
                if (x > 0) cell |= OPEN_WEST;
                if (x == 0 && y < 3) cell |= OPEN_SOUTH;
                if (x == 0 && y > 0) cell |= OPEN_NORTH;
                game.maze[x][y] = cell;
            }
        }
        // The two pending commands differ, so one that is lost, overwritten or swapped between the
        // players shows up in expectPlayUntouched.
        game.players[LEFT_PLAYER] = {0, 0, HEADING_EAST, CMD_TURN_LEFT, 9, 12};
        game.players[RIGHT_PLAYER] = {3, 3, HEADING_WEST, CMD_BITE, 9, 34};
        game.stepDelay = 7;
        game.currentPlayer = RIGHT_PLAYER;
    }

    // Compares with the literal values set by placePlayers, so the two must change together.
    void expectPlayUntouched() {
        EXPECT_EQ(game.players[LEFT_PLAYER].command, CMD_TURN_LEFT);
        EXPECT_EQ(game.players[RIGHT_PLAYER].command, CMD_BITE);
        EXPECT_EQ(game.stepDelay, 7);
        EXPECT_EQ(game.currentPlayer, RIGHT_PLAYER);
    }
};

// Each case queues all its keys before askQuit runs, so the call finds its answer waiting and
// returns. A case whose keys hold no answer would leave the dialog open, which is why the cases of
// dropped keys end in n or Y.
TEST_F(QuitDialog, OnlyTheWholeAnswerKeysCloseItAndEverythingElseIsDropped) {
    struct Case {
        const char* what;
        std::vector<KeyPress> keys;
        int16_t quitState;
        int keysLeft;
    } cases[] = {
        {"Escape plays on", {ESCAPE_KEY}, QUIT_STATE_PLAYING, 0},
        {"n plays on", {key('n')}, QUIT_STATE_PLAYING, 0},
        {"N plays on", {key('N')}, QUIT_STATE_PLAYING, 0},
        {"y quits", {key('y')}, QUIT_STATE_OVER, 0},
        {"Y quits", {key('Y')}, QUIT_STATE_OVER, 0},
        {"Enter quits", {ENTER_KEY}, QUIT_STATE_OVER, 0},
        {"command, pace and other keys are dropped",
         {key('d'), key('a'), key('s'), key('w'), UP, DOWN, LEFT, RIGHT, key('+'), key('-'), key('x'), key(' '),
          key('n')},
         QUIT_STATE_PLAYING, 0},
        // Read by their last character, these would be answers.
        {"extended keys are no yes", {extended('y'), extended('Y'), extended(13), key('n')}, QUIT_STATE_PLAYING, 0},
        {"extended keys are no no", {extended('n'), extended('N'), extended(27), key('Y')}, QUIT_STATE_OVER, 0},
        {"keys behind the answer wait for play", {key('n'), key('d'), ESCAPE_KEY}, QUIT_STATE_PLAYING, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases that quit leave QUIT_STATE_OVER behind, so the state is set back before each
        // one.
        game.quitState = QUIT_STATE_PLAYING;
        for (KeyPress k : c.keys) hostUnderTest().type({k});
        askQuit();
        EXPECT_EQ(game.quitState, c.quitState);
        EXPECT_EQ(keysQueued(), c.keysLeft);
        expectPlayUntouched();
        // Keys typed behind an answer stay queued, two of them in the last case. They are drained
        // here because a following case would otherwise read them as its own.
        while (!readKey().empty()) {
        }
    }
}

TEST_F(QuitDialog, TheBoxAsksAfterItsTuneUntilAnAnswerComesAndLeavesNoTrace) {
    // The x at tick 5 is no answer and must leave the box open; the N at tick 10 closes it. This
    // is where the lower bound of 10 ticks further down comes from.
    startRun("ticks 5\nkey x\nticks 5\nkey N\n");
    placePlayers();
    bool looked = false;
    // The first time the game lets time pass, look at the screen as drawn so far.
    WatchingHost watcher(hostUnderTest());
    // askQuit does not return until it is answered, so the open box can only be examined from
    // inside the call, through this hook.
    watcher.beforeSleep = [&] {
        // The exchange lets the checks run at the first sleep only. Later sleeps return at once,
        // and looked stays true as proof that the checks ran at all.
        if (std::exchange(looked, true)) return;
        EXPECT_TRUE(played(hostUnderTest().tonesBegun(), QUIT_TUNE));
        EXPECT_EQ(game.quitState, QUIT_STATE_ASKING);
        EXPECT_TRUE(showsText(14, 36, "Quit maze?", 15));
        EXPECT_TRUE(showsText(16, 33, "Yes = Y or Enter", 15));
        EXPECT_TRUE(showsText(17, 33, "No = N or Escape", 15));
        // The frame: light red, with red one pixel below it or to its right.
        struct Pixel {
            int16_t x, y, colour;
        } pixels[] = {
            {236, 200, 12}, {237, 201, 4},  {320, 200, 12}, {320, 201, 4},  {320, 277, 12}, {320, 278, 4},
            {236, 240, 12}, {237, 240, 4},  {401, 240, 12}, {402, 240, 4},  {235, 199, 0},  {403, 279, 0},
            {238, 202, 0},  {400, 276, 0},
        };
        // The light red frame runs from (236, 200) to (401, 277), and its red copy lies one pixel
        // right and down, which puts the right edge's shadow at x = 402. The pixels expected to be
        // 0 lie just outside and just inside the frame, so a box that is shifted, too thick or
        // filled fails.
        for (const Pixel& p : pixels) EXPECT_EQ(getPixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
    };
    useHost(watcher);
    askQuit();
    // The watcher is a local object, so the plain host is put back before it goes out of scope.
    useHost(hostUnderTest());
    EXPECT_TRUE(looked);
    EXPECT_EQ(game.quitState, QUIT_STATE_PLAYING);
    EXPECT_GE(hostUnderTest().ticksSinceStart(), 10);
    expectPlayUntouched();
    EXPECT_FALSE(showsText(14, 36, "Quit maze?", 15));
    EXPECT_FALSE(showsText(17, 33, "No = N or Escape", 15));
}

// Whole games from level 5, whose corners lie far apart: no bite can happen
// in the few turns these scripts play.
class QuitDuringPlay : public HeadlessTest {
protected:
    // Plays up to level 5 with two presses of Space, each after an idle wait, lets 30 ticks pass
    // and then runs the given script. The end of the script reaches this method as a RunStopped
    // exception thrown out of gameMain, so a normal return means that the game finished too early
    // and is reported as a failure.
    void playFromLevelFive(const std::string& script) {
        startRun("idle\nkey Space\nidle\nkey Space\nticks 30\n" + script, 36000 * TIMER_HZ, true);
        try {
            gameMain(5);
            ADD_FAILURE() << "the game ended before the script";
        } catch (const RunStopped& stop) {
            EXPECT_EQ(stop.exitStatus, 0);
        }
    }
};

TEST_F(QuitDuringPlay, EscapeTwicePlaysOnAndTheKeysAroundTheAnswerGoWhereTheyBelong) {
    struct Case {
        const char* what;
        const char* keys;
        PlayerCommand leftCommand;
        PlayerCommand rightCommand;
    } cases[] = {
        {"Escape twice plays on", "Escape Escape", CMD_NONE, CMD_NONE},
        {"queued behind the Escape, w and Up reach the dialog and are dropped", "Escape w Up - n", CMD_NONE, CMD_NONE},
        {"after the answer, w is a command in the same turn", "Escape n w", CMD_BITE, CMD_NONE},
    };
    // Every case starts a fresh game, so no command or queued key carries over to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The keys are read at the next turn of play, within 11 ticks.
        playFromLevelFive(std::string("key ") + c.keys + "\nticks 15\n");
        EXPECT_EQ(game.quitState, QUIT_STATE_PLAYING);
        EXPECT_EQ(game.level, 5);
        // The second case sends a minus while the dialog is open; the pace must still be the
        // initial one.
        EXPECT_EQ(game.stepDelay, INITIAL_STEP_DELAY);
        // The position of w relative to the answer decides: in "Escape w Up - n" the dialog
        // swallows it, while in "Escape n w" it is read after the dialog has closed and becomes
        // CMD_BITE.
        EXPECT_EQ(game.players[LEFT_PLAYER].command, c.leftCommand);
        EXPECT_EQ(game.players[RIGHT_PLAYER].command, c.rightCommand);
        EXPECT_TRUE(played(hostUnderTest().tonesBegun(), QUIT_TUNE));
        EXPECT_FALSE(showsText(14, 36, "Quit maze?", 15));
    }
}

TEST_F(QuitDuringPlay, EnterQuitsAndTheGameOverScreenShowsTheLevelWithoutTheLevelClearTune) {
    playFromLevelFive("key Escape Enter\nidle\n");
    EXPECT_EQ(game.quitState, QUIT_STATE_OVER);
    // The level counter stands one past the level that was played, so the screen has to show 5
    // while game.level is 6.
    EXPECT_EQ(game.level, 6);
    EXPECT_TRUE(showsText(24, 35, " IN LEVEL 5 ", 15));
    EXPECT_FALSE(played(hostUnderTest().tonesBegun(), LEVEL_CLEAR_TUNE));
    EXPECT_TRUE(played(hostUnderTest().tonesBegun(), GAME_OVER_TUNE));
}

}  // namespace
