/*
 * Plays turns through actAsHeaded on mazes of three by three cells and checks what they leave:
 * position, heading, pending command, score, balls, lives, tunes and picture. Each test lays a
 * maze, places both players and acts for game.currentPlayer. Laying the maze again restores the
 * balls, but tones add up until startRun, so a test that counts tunes over several cases keeps a
 * running total or starts a new run. x grows to the east, y to the south.
 */
#include <algorithm>
#include <vector>

#include "actions/actions.h"
#include "actions/bite.h"
#include "play_fixture.h"
#include "test_support.h"
#include "view/corridor_view.h"
#include "view/depth_tables.h"

namespace {

class Actions : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        buildPerspectiveTables();
        // The tests measure against these two: an ordinary ball must leave the delay as it is, and
        // a bite must cost exactly one life.
        game.stepDelay = INITIAL_STEP_DELAY;
        for (PlayerState& player : game.players) player.lives = INITIAL_LIVES;
    }

    // The acting player, left unless a test says otherwise.
    PlayerState& me() { return game.players[game.currentPlayer]; }
    // Relies on the players being numbered 0 and 1; like me(), it follows game.currentPlayer when
    // a test changes it.
    PlayerState& other() { return game.players[1 - game.currentPlayer]; }

    int tunes(const char* music) { return timesPlayed(hostUnderTest().tonesBegun(), music); }
};

// Every passage open, a ball in every cell.
void openMaze() {
    setMaze({
        "+--+--+--+",
        "|o  o  o |",
        "+  +  +  +",
        "|o  o  o |",
        "+  +  +  +",
        "|o  o  o |",
        "+--+--+--+",
    });
}

// Every side of the middle cell is open, so all twelve pairs of heading and turn are carried out
// at once. The turn uses up the whole action: no ball is eaten and the count stays 9.
TEST_F(Actions, TurnsLeadToTheHeadingBesideOrBehind) {
    struct Case {
        Heading facing;
        PlayerCommand command;
        Heading after;
    } cases[] = {
        {HEADING_EAST, CMD_TURN_RIGHT, HEADING_SOUTH},  {HEADING_EAST, CMD_TURN_LEFT, HEADING_NORTH},
        {HEADING_EAST, CMD_TURN_BACK, HEADING_WEST},    {HEADING_SOUTH, CMD_TURN_RIGHT, HEADING_WEST},
        {HEADING_SOUTH, CMD_TURN_LEFT, HEADING_EAST},   {HEADING_SOUTH, CMD_TURN_BACK, HEADING_NORTH},
        {HEADING_WEST, CMD_TURN_RIGHT, HEADING_NORTH},  {HEADING_WEST, CMD_TURN_LEFT, HEADING_SOUTH},
        {HEADING_WEST, CMD_TURN_BACK, HEADING_EAST},    {HEADING_NORTH, CMD_TURN_RIGHT, HEADING_EAST},
        {HEADING_NORTH, CMD_TURN_LEFT, HEADING_WEST},   {HEADING_NORTH, CMD_TURN_BACK, HEADING_SOUTH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing << ", command " << c.command);
        openMaze();
        placePlayer(LEFT_PLAYER, 1, 1, c.facing, c.command);
        placePlayer(RIGHT_PLAYER, 2, 2, HEADING_WEST);
        actAsHeaded();
        EXPECT_EQ(me().heading, c.after);
        EXPECT_EQ(me().command, CMD_NONE);
        EXPECT_EQ(me().x, 1);  // a turn never comes with a step
        EXPECT_EQ(me().y, 1);
        EXPECT_EQ(game.ballsLeft, 9);
    }
    EXPECT_TRUE(hostUnderTest().tonesBegun().empty());
}

TEST_F(Actions, AStepEatsTheBallOfTheCellAheadAndLeavesItsPassages) {
    struct Case {
        Heading facing;
        int16_t x, y;
    } cases[] = {{HEADING_EAST, 2, 1}, {HEADING_SOUTH, 1, 2}, {HEADING_WEST, 0, 1}, {HEADING_NORTH, 1, 0}};
    // Rises with each case, because all four play in one run: the ball tune must have been played
    // 1, 2, 3, then 4 times.
    int balls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing);
        openMaze();
        placePlayer(LEFT_PLAYER, 1, 1, c.facing);
        placePlayer(RIGHT_PLAYER, 2, 2, HEADING_WEST);
        game.players[LEFT_PLAYER].score = 5;
        // Read before the action, which clears this cell's ball bit; the passage bits must come
        // through unchanged.
        const int16_t passages = game.maze[c.x][c.y] & ~CELL_BALL;
        actAsHeaded();
        EXPECT_EQ(me().x, c.x);
        EXPECT_EQ(me().y, c.y);
        EXPECT_EQ(me().heading, c.facing);
        EXPECT_EQ(game.maze[c.x][c.y], passages);
        EXPECT_EQ(me().score, 6);
        EXPECT_EQ(game.ballsLeft, 8);
        EXPECT_EQ(countBalls(), 8);
        EXPECT_EQ(game.stepDelay, INITIAL_STEP_DELAY);
        EXPECT_EQ(tunes(BALL_TUNE), ++balls);
    }
    EXPECT_EQ(tunes(SPEED_UP_TUNE), 0);
}

TEST_F(Actions, AStepIntoACellWithoutABallChangesNoCountAndPlaysNothing) {
    openMaze();
    // Bit and count are lowered together so that they agree; the 8 balls left before the step must
    // still be 8 after it.
    game.maze[2][1] &= ~CELL_BALL;
    --game.ballsLeft;
    placePlayer(LEFT_PLAYER, 1, 1, HEADING_EAST);
    placePlayer(RIGHT_PLAYER, 2, 2, HEADING_WEST);
    actAsHeaded();
    EXPECT_EQ(me().x, 2);
    EXPECT_EQ(me().score, 0);
    EXPECT_EQ(game.ballsLeft, 8);
    EXPECT_TRUE(hostUnderTest().tonesBegun().empty());
}

// Row 0 opens south only at its east end, row 1 north only there.
void hookMaze() {
    // Row 2 is walled off, so a player placed there can't get in the way of one walking rows 0 and
    // 1.
    setMaze({
        "+--+--+--+",
        "|   o  o |",
        "+--+--+  +",
        "|o  o  o |",
        "+--+--+--+",
        "|o  o  o |",
        "+--+--+--+",
    });
}

// Along row 0 the south side is closed at x 0 and 1 and open at 2, so two actions step to 1 and 2
// and the third turns. Row 1 has the same pattern to the north for the left turn.
TEST_F(Actions, APendingTurnIsMadeAtTheFirstCellOpenOnThatSide) {
    struct Case {
        int16_t startY;
        PlayerCommand command;
        Heading after;
    } cases[] = {{0, CMD_TURN_RIGHT, HEADING_SOUTH}, {1, CMD_TURN_LEFT, HEADING_NORTH}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command);
        hookMaze();
        placePlayer(LEFT_PLAYER, 0, c.startY, HEADING_EAST, c.command);
        placePlayer(RIGHT_PLAYER, 0, 2, HEADING_WEST);
        std::vector<int16_t> xs;
        for (int turn = 0; turn < 3; ++turn) {
            actAsHeaded();
            xs.push_back(me().x);
            if (turn < 2) {
                EXPECT_EQ(me().command, c.command) << "still pending after turn " << turn;
            }
        }
        EXPECT_EQ(xs, (std::vector<int16_t>{1, 2, 2}));  // two steps, then the turn in place
        EXPECT_EQ(me().y, c.startY);
        EXPECT_EQ(me().heading, c.after);
        EXPECT_EQ(me().command, CMD_NONE);
    }
}

// At (2, 1) facing east the outer wall is ahead and south is closed, while north and west are
// open. A command that can't be carried out stays pending; one that is carried out becomes
// CMD_NONE.
TEST_F(Actions, WithTheWayAheadClosedOnlyAPossibleTurnHappens) {
    struct Case {
        PlayerCommand command;
        Heading after;
        PlayerCommand pendingAfter;
    } cases[] = {
        {CMD_NONE, HEADING_EAST, CMD_NONE},
        {CMD_TURN_RIGHT, HEADING_EAST, CMD_TURN_RIGHT},  // south is closed: it waits
        {CMD_BITE, HEADING_EAST, CMD_BITE},
        {CMD_TURN_LEFT, HEADING_NORTH, CMD_NONE},
        {CMD_TURN_BACK, HEADING_WEST, CMD_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command);
        hookMaze();
        placePlayer(LEFT_PLAYER, 2, 1, HEADING_EAST, c.command);
        placePlayer(RIGHT_PLAYER, 0, 2, HEADING_WEST);
        actAsHeaded();
        EXPECT_EQ(me().x, 2);
        EXPECT_EQ(me().y, 1);
        EXPECT_EQ(me().heading, c.after);
        EXPECT_EQ(me().command, c.pendingAfter);
    }
}

// Turning back needs no open passage: west of (0, 0) is the outer wall, yet the heading changes. A
// turn to the side waits for an opening.
TEST_F(Actions, TurningBackWorksInADeadEndThatIsClosedBehind) {
    hookMaze();  // (0, 0) opens only to the east
    placePlayer(LEFT_PLAYER, 0, 0, HEADING_EAST, CMD_TURN_BACK);
    placePlayer(RIGHT_PLAYER, 2, 2, HEADING_WEST);
    actAsHeaded();
    EXPECT_EQ(me().heading, HEADING_WEST);
    EXPECT_EQ(me().command, CMD_NONE);
    actAsHeaded();  // now facing the outer wall: he stands still
    EXPECT_EQ(me().x, 0);
    EXPECT_EQ(me().y, 0);
    EXPECT_EQ(me().heading, HEADING_WEST);
}

// Cells (1, 0) and (2, 0) are neighbours behind a wall.
void wallMaze() {
    setMaze({
        "+--+--+--+",
        "|o  o |o |",
        "+  +  +  +",
        "|o  o  o |",
        "+  +  +  +",
        "|o  o  o |",
        "+--+--+--+",
    });
}

// A bite needs the command pending, the other player in the very next cell and no wall between;
// which way he faces makes no difference. Without the command he merely blocks the way. When no
// bite is possible the command is kept.
TEST_F(Actions, TheOtherPlayerAheadIsBittenOnlyWithABitePendingAndTheWayOpen) {
    struct Case {
        const char* what;
        int16_t myX, myY;
        PlayerCommand command;
        int16_t otherX, otherY;
        Heading otherFacing;
        int16_t myXAfter;
        PlayerCommand pendingAfter;
        bool bitten;
    } cases[] = {
        {"no command: he waits", 0, 1, CMD_NONE, 1, 1, HEADING_WEST, 0, CMD_NONE, false},
        {"bite from the front", 0, 1, CMD_BITE, 1, 1, HEADING_WEST, 0, CMD_NONE, true},
        {"bite from behind", 0, 1, CMD_BITE, 1, 1, HEADING_EAST, 0, CMD_NONE, true},
        {"bite from the side", 0, 1, CMD_BITE, 1, 1, HEADING_NORTH, 0, CMD_NONE, true},
        {"no bite through a wall", 1, 0, CMD_BITE, 2, 0, HEADING_WEST, 1, CMD_BITE, false},
        {"two cells ahead: he steps and keeps the bite", 0, 1, CMD_BITE, 2, 1, HEADING_WEST, 1, CMD_BITE,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new run lets the bite tune be counted from zero in each case; the lives are filled up
        // again below for the same reason.
        startRun("");
        buildPerspectiveTables();
        wallMaze();
        for (PlayerState& player : game.players) player.lives = INITIAL_LIVES;
        placePlayer(LEFT_PLAYER, c.myX, c.myY, HEADING_EAST, c.command);
        placePlayer(RIGHT_PLAYER, c.otherX, c.otherY, c.otherFacing);
        actAsHeaded();
        EXPECT_EQ(me().x, c.myXAfter);
        EXPECT_EQ(me().y, c.myY);
        EXPECT_EQ(me().heading, HEADING_EAST);
        EXPECT_EQ(me().command, c.pendingAfter);
        EXPECT_EQ(other().lives, c.bitten ? INITIAL_LIVES - 1 : INITIAL_LIVES);
        // The bitten player is moved to the cell whose x and y both equal game.level and keeps his
        // heading, while the biter stays where he is.
        EXPECT_EQ(other().x, c.bitten ? game.level : c.otherX);
        EXPECT_EQ(other().y, c.bitten ? game.level : c.otherY);
        EXPECT_EQ(other().heading, c.otherFacing);
        EXPECT_EQ(tunes(BITE_TUNE), c.bitten ? 1 : 0);
        EXPECT_EQ(game.quitState, QUIT_STATE_PLAYING);
    }
}

// The first action finds nobody in (1, 1), so it steps there, eats the ball and keeps the bite.
// That brings the other player at (2, 1) directly ahead, and the second action bites instead of
// stepping.
TEST_F(Actions, APendingBiteIsMadeOnceTheOtherPlayerStandsInTheNextCell) {
    wallMaze();
    placePlayer(LEFT_PLAYER, 0, 1, HEADING_EAST, CMD_BITE);
    placePlayer(RIGHT_PLAYER, 2, 1, HEADING_NORTH);
    actAsHeaded();
    ASSERT_EQ(me().x, 1);
    EXPECT_EQ(me().score, 1);
    actAsHeaded();
    EXPECT_EQ(me().x, 1);
    EXPECT_EQ(me().command, CMD_NONE);
    EXPECT_EQ(other().lives, INITIAL_LIVES - 1);
    EXPECT_EQ(other().x, 2);
    EXPECT_EQ(other().y, 2);
}

// With no command he would have to wait here, but north of (1, 1) is open, so he turns and the
// other player loses no life.
TEST_F(Actions, APossibleTurnComesBeforeTheOtherPlayerAhead) {
    wallMaze();
    placePlayer(LEFT_PLAYER, 1, 1, HEADING_EAST, CMD_TURN_LEFT);
    placePlayer(RIGHT_PLAYER, 2, 1, HEADING_WEST, CMD_NONE);
    actAsHeaded();
    EXPECT_EQ(me().heading, HEADING_NORTH);
    EXPECT_EQ(me().x, 1);
    EXPECT_EQ(other().lives, INITIAL_LIVES);
}

// A player in the cell ahead blocks a step, one in the same cell doesn't. From (2, 2) the left
// player goes north to (2, 1), then the right one west to (1, 2).
TEST_F(Actions, TwoPlayersInOneCellEachWalkOutOfIt) {
    openMaze();
    placePlayer(LEFT_PLAYER, 2, 2, HEADING_NORTH);
    placePlayer(RIGHT_PLAYER, 2, 2, HEADING_WEST);
    actAsHeaded();
    EXPECT_EQ(me().y, 1);
    game.currentPlayer = RIGHT_PLAYER;
    actAsHeaded();
    EXPECT_EQ(me().x, 1);
    EXPECT_EQ(me().y, 2);
}

// The number left after eating decides: 1001 becomes 1000 and lowers the delay from 5 to 4, while
// 1000 becomes 999 and changes nothing. The last ball leaves 0, which counts as a multiple. At
// delay 0 nothing can be lowered, so the ordinary ball tune plays.
TEST_F(Actions, TheBallThatLeavesAMultipleOfAThousandSpeedsTheGameUpWhileItCan) {
    struct Case {
        int16_t ballsBefore;
        int16_t delayBefore;
        int16_t delayAfter;
        const char* tune;
    } cases[] = {
        {1, 3, 2, SPEED_UP_TUNE},     {1, 1, 0, SPEED_UP_TUNE}, {1, 0, 0, BALL_TUNE},
        {2, 3, 3, BALL_TUNE},         {1001, 5, 4, SPEED_UP_TUNE}, {1002, 5, 5, BALL_TUNE},
        {1000, 5, 5, BALL_TUNE},      {9001, 7, 6, SPEED_UP_TUNE}, {2001, 0, 0, BALL_TUNE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ballsBefore << " balls, step delay " << c.delayBefore);
        startRun("");
        buildPerspectiveTables();
        openMaze();
        placePlayer(LEFT_PLAYER, 1, 1, HEADING_EAST);
        placePlayer(RIGHT_PLAYER, 0, 0, HEADING_EAST);
        game.ballsLeft = c.ballsBefore;  // only the count decides; the maze can be small
        game.stepDelay = c.delayBefore;
        actAsHeaded();
        EXPECT_EQ(game.ballsLeft, c.ballsBefore - 1);
        EXPECT_EQ(game.stepDelay, c.delayAfter);
        // One tone in all: the speed-up tune takes the place of the ball tune and doesn't follow
        // it.
        EXPECT_EQ(hostUnderTest().tonesBegun().size(), 1u);
        EXPECT_EQ(tunes(c.tune), 1);
    }
}

// 32767 is the highest signed 16-bit value, where one more point would no longer fit; 99999 goes
// on to a sixth digit.
TEST_F(Actions, TheScoreCountsOnPastSixteenBits) {
    for (const int32_t before : {32767, 99999}) {
        openMaze();
        placePlayer(LEFT_PLAYER, 1, 1, HEADING_SOUTH);
        placePlayer(RIGHT_PLAYER, 0, 0, HEADING_EAST);
        game.players[LEFT_PLAYER].score = before;
        actAsHeaded();
        EXPECT_EQ(game.players[LEFT_PLAYER].score, before + 1);
    }
}

// The picture an action leaves, against the view procedure of the heading
// the player must then have, drawn alone on a fresh screen.
TEST_F(Actions, EveryActionEndsWithTheViewOfTheHeadingThePlayerThenHas) {
    struct Case {
        const char* what;
        PlayerCommand command;
        void (*view)();
    } cases[] = {
        {"turn right", CMD_TURN_RIGHT, drawViewSouth},
        {"turn left", CMD_TURN_LEFT, drawViewNorth},
        {"turn back", CMD_TURN_BACK, drawViewWest},
        {"step", CMD_NONE, drawViewEast},
    };
    for (const Case& c : cases) {
        for (const int16_t p : {LEFT_PLAYER, RIGHT_PLAYER}) {
            SCOPED_TRACE(testing::Message() << c.what << ", player " << p);
            setScreenMode(MODE_HIRES);
            openMaze();
            placePlayer(p, 1, 1, HEADING_EAST, c.command);
            // Off row 1 and column 1, he stands in none of the four corridors looked along.
            placePlayer(static_cast<int16_t>(1 - p), 0, 2, HEADING_NORTH);
            game.currentPlayer = p;
            actAsHeaded();
            // Copied, because the same screen is about to be reset and drawn on again. The second
            // view reads the game state the action left, so nothing may change it in between.
            const std::vector<uint8_t> acted(screen().pixels.begin(), screen().pixels.end());
            setScreenMode(MODE_HIRES);
            c.view();
            EXPECT_TRUE(std::equal(acted.begin(), acted.end(), screen().pixels.begin()));
        }
    }
}

}  // namespace
