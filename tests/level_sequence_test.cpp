/*
 * Runs the whole program through gameMain on scripted keys and looks at the state it leaves
 * behind. A script that runs out stops the program with RunStopped, wherever it is, so a script's
 * length in ticks chooses the moment to inspect the screen, the global game state and the tones
 * begun. A program that ends by itself returns from gameMain instead, and programEnded tells the
 * two apart.
 */
#include <algorithm>
#include <initializer_list>
#include <string>

#include "flow/main_sequence.h"
#include "platform/music.h"
#include "platform/screen.h"
#include "test_support.h"

namespace {

class LevelSequence : public HeadlessTest {
protected:
    // Run the whole program on the script; the run stops when the script ends.
    void runProgram(std::string_view script, int16_t firstLevel = 1) {
        // Each run starts at the same time, 36000 seconds counted in timer ticks, so it plays out
        // the same way every time.
        startRun(script, 36000 * TIMER_HZ, true);
        try {
            gameMain(firstLevel);
            programEnded = true;
        } catch (const RunStopped& stop) {
            EXPECT_EQ(stop.exitStatus, 0);
        }
    }

    // Whether the tune's tones were begun one right after another, somewhere in the run. The music
    // is parsed here from fresh settings, and the frequencies and times have to match exactly, not
    // nearly.
    bool played(const char* music) const {
        MusicSettings settings;
        Tune tune;
        parseMusic(music, settings, tune);
        const auto& begun = testHost->tonesBegun();
        const auto same = [](const Tone& a, const Tone& b) {
            return a.frequencyHz == b.frequencyHz && a.soundingSeconds == b.soundingSeconds &&
                   a.silentSeconds == b.silentSeconds;
        };
        // Only the first count entries of tones belong to the tune; the rest is spare room.
        return std::search(begun.begin(), begun.end(), tune.tones.begin(), tune.tones.begin() + tune.count,
                           same) != begun.end();
    }

    // Set only when gameMain returns; a run stopped by its script leaves it as it was.
    bool programEnded = false;
};

// The title screen and the maze screen each end at a key.
constexpr const char* TO_PLAY = "idle\nkey Space\nidle\nkey Space\n";

TEST_F(LevelSequence, ALevelStartsOnItsPlayScreenWithThePlayersInTheirCorners) {
    // The players stand at (0, 0) and (level, level), so level 1 has a grid of 2 by 2 cells and
    // level 7 one of 8 by 8.
    for (const int16_t level : std::initializer_list<int16_t>{1, 7}) {
        runProgram(std::string(TO_PLAY) + "ticks 15\n", level);  // the opening tune takes 14
        ASSERT_FALSE(programEnded);
        EXPECT_EQ(screen().mode, MODE_HIRES);
        EXPECT_TRUE(showsText(1, 34, "VOK-TIRN  v1.0", 15));
        EXPECT_TRUE(showsText(2, 34, PLAY_CREDIT_LINE, 15));
        EXPECT_TRUE(showsText(3, 37, level == 1 ? "level  1" : "level  7", 15));
        EXPECT_EQ(getPixel(150, 412), 1);
        EXPECT_EQ(getPixel(490, 432), 1);
        EXPECT_EQ(getPixel(320, 412), 1);
        const PlayerState& left = game.players[LEFT_PLAYER];
        const PlayerState& right = game.players[RIGHT_PLAYER];
        EXPECT_EQ(left.x, 0);
        EXPECT_EQ(left.y, 0);
        EXPECT_EQ(right.x, level);
        EXPECT_EQ(right.y, level);
        const int16_t leftCorner = game.maze[0][0];
        const int16_t rightCorner = game.maze[level][level];
        // Each player looks along his row first, left to the east and right to the west, and along
        // his column only if the row is closed. The checks below make sure that the way chosen is
        // open.
        EXPECT_EQ(left.heading, (leftCorner & OPEN_EAST) ? HEADING_EAST : HEADING_SOUTH);
        EXPECT_EQ(right.heading, (rightCorner & OPEN_WEST) ? HEADING_WEST : HEADING_NORTH);
        EXPECT_NE(leftCorner & openBitToward(left.heading), 0);
        EXPECT_NE(rightCorner & openBitToward(right.heading), 0);
        EXPECT_EQ(left.lives, INITIAL_LIVES);
        EXPECT_EQ(game.stepDelay, INITIAL_STEP_DELAY);
        EXPECT_TRUE(played(LEVEL_START_TUNE));
    }
}

// In level 1 each player steps straight into a ball cell on his first turn;
// the level clears by itself exactly when they head for different cells.
TEST_F(LevelSequence, AClearedLevelPlaysItsTuneAndTheNextLevelFollows) {
    int cleared = 0, stuck = 0;
    // The start time decides the maze, so sixteen starts a second apart give mazes of both kinds.
    for (int seconds = 1000; seconds < 1016; ++seconds) {
        const HostTime start = seconds * TIMER_HZ;
        // The first run stops just after the opening tune, before the headings can change, to see
        // which cells the players are about to enter.
        startRun(std::string(TO_PLAY) + "ticks 15\n", start, true);
        EXPECT_THROW(gameMain(), RunStopped);
        // Comparisons count as 1 or 0: heading east adds 1 to x, west takes 1 away, and y does the
        // same for south and north.
        auto cellAhead = [](const PlayerState& p) {
            return std::make_pair(p.x + (p.heading == HEADING_EAST) - (p.heading == HEADING_WEST),
                                  p.y + (p.heading == HEADING_SOUTH) - (p.heading == HEADING_NORTH));
        };
        const bool apart = cellAhead(game.players[LEFT_PLAYER]) != cellAhead(game.players[RIGHT_PLAYER]);

        // The same start time brings back the same maze, this time with ticks enough to play the
        // level out.
        startRun(std::string(TO_PLAY) + "ticks 300\n", start, true);
        EXPECT_THROW(gameMain(), RunStopped);
        if (apart) {
            ++cleared;
            EXPECT_EQ(game.level, 2) << seconds;
            EXPECT_EQ(screen().mode, MODE_LORES) << seconds;  // the next maze waits for a key
            // Level 2 has 3 by 3 cells, and the two the players start on hold no ball: 9 - 2 = 7.
            EXPECT_EQ(game.ballsLeft, 7) << seconds;
            EXPECT_EQ(game.players[LEFT_PLAYER].score + game.players[RIGHT_PLAYER].score, 2) << seconds;
            EXPECT_EQ(game.stepDelay, INITIAL_STEP_DELAY - 1) << seconds;  // the last ball quickens
            EXPECT_TRUE(played(LEVEL_CLEAR_TUNE)) << seconds;
        } else {
            ++stuck;
            EXPECT_EQ(game.level, 1) << seconds;
            // Both players went for the same cell, so one of level 1's two balls is still there.
            EXPECT_EQ(game.ballsLeft, 1) << seconds;
            EXPECT_FALSE(played(LEVEL_CLEAR_TUNE)) << seconds;
        }
    }
    // Both kinds have to turn up among the sixteen, or one branch above would have checked
    // nothing.
    EXPECT_GT(cleared, 0);
    EXPECT_GT(stuck, 0);
}

TEST_F(LevelSequence, AQuitEndsTheSequenceWithoutTheLevelClearTune) {
    runProgram(std::string(TO_PLAY) + "ticks 30\nkey Escape\nticks 30\nkey y\nidle\n", 5);
    ASSERT_FALSE(programEnded);
    EXPECT_EQ(game.quitState, QUIT_STATE_OVER);
    // The level number has moved on from 5 to 6 even though the level was quit, so only the
    // missing tune tells this from a cleared level.
    EXPECT_EQ(game.level, 6);
    EXPECT_FALSE(played(LEVEL_CLEAR_TUNE));
}

TEST_F(LevelSequence, TheProgramEndsInTextModeAfterTheClosingScreen) {
    // Here Enter confirms the quit, where the test above uses y. The last Space leaves the closing
    // screen, and the ticks after it let the program return before the script runs out.
    runProgram(std::string(TO_PLAY) + "ticks 30\nkey Escape\nticks 30\nkey Enter\nidle\nkey Space\nticks 5\n");
    EXPECT_TRUE(programEnded);
    EXPECT_EQ(screen().mode, MODE_TEXT);
}

}  // namespace
