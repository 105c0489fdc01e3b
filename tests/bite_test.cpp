/*
 * Sets up single bites and lives rows on the headless screen, then checks the players' state, the
 * pixels and the tunes begun. The bite tests place both players in the shared game state and name
 * the biter in game.currentPlayer before the bite runs, since applyBite takes no arguments. The
 * row tests set the lives, call drawLivesRow and read the faces or raw pixels back. Cases that
 * look at pixels set the hires mode first, so that nothing from the case before is counted.
 */
#include <vector>

#include "actions/bite.h"
#include "actions/lives_row.h"
#include "play_fixture.h"
#include "test_support.h"
#include "view/depth_tables.h"

namespace {

class Bite : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        buildPerspectiveTables();
        // The tests compare against INITIAL_LIVES, so both players must start with exactly that
        // many.
        for (PlayerState& player : game.players) player.lives = INITIAL_LIVES;
    }

    int tunes(const char* music) { return timesPlayed(hostUnderTest().tonesBegun(), music); }
};

// Every passage open, no balls: 2 or 5 cells a side.
void openMaze(int16_t cells) {
    if (cells == 2) {
        setMaze({"+--+--+", "|     |", "+  +  +", "|     |", "+--+--+"});
        return;
    }
    setMaze({"+--+--+--+--+--+", "|              |", "+  +  +  +  +  +", "|              |",
             "+  +  +  +  +  +", "|              |", "+  +  +  +  +  +", "|              |",
             "+  +  +  +  +  +", "|              |", "+--+--+--+--+--+"});
}

TEST_F(Bite, TheVictimGoesBackToHisStartCellWithHisHeadingAndCommand) {
    struct Case {
        int16_t cells;
        int16_t biter;
        int16_t victimX, victimY;
        int16_t startX, startY;
    } cases[] = {
        {2, RIGHT_PLAYER, 1, 0, 0, 0}, {2, LEFT_PLAYER, 0, 1, 1, 1},
        {5, RIGHT_PLAYER, 3, 2, 0, 0}, {5, LEFT_PLAYER, 1, 2, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cells << " cells a side, biter " << c.biter);
        openMaze(c.cells);
        // The biter alternates, so without this reset the second case's biter would start a life
        // short, having been the victim in the first.
        for (PlayerState& player : game.players) player.lives = INITIAL_LIVES;
        // The two players are numbered 0 and 1, so 1 minus one of them gives the other.
        const int16_t victim = static_cast<int16_t>(1 - c.biter);
        placePlayer(victim, c.victimX, c.victimY, HEADING_SOUTH, CMD_TURN_LEFT);
        // The biter need not face the victim, because applyBite is called directly: in the first
        // case he looks from (0,1) to (0,0) while the victim is at (1,0). In the third he already
        // stands on the victim's start cell.
        placePlayer(c.biter, 0, c.victimY == 0 ? 1 : 0, HEADING_NORTH);
        game.currentPlayer = c.biter;
        applyBite();
        const PlayerState& bitten = game.players[victim];
        EXPECT_EQ(bitten.x, c.startX);
        EXPECT_EQ(bitten.y, c.startY);
        EXPECT_EQ(bitten.heading, HEADING_SOUTH);
        EXPECT_EQ(bitten.command, CMD_TURN_LEFT);
        EXPECT_EQ(bitten.lives, INITIAL_LIVES - 1);
        EXPECT_EQ(game.players[c.biter].lives, INITIAL_LIVES);
        EXPECT_EQ(game.quitState, QUIT_STATE_PLAYING);
    }
    // The count runs over the whole test: four cases, one tune for each bite.
    EXPECT_EQ(tunes(BITE_TUNE), 4);
}

TEST_F(Bite, ARedBoxCoversExactlyTheVictimsViewSquare) {
    for (const int16_t biter : {LEFT_PLAYER, RIGHT_PLAYER}) {
        SCOPED_TRACE(testing::Message() << "biter " << biter);
        setScreenMode(MODE_HIRES);
        openMaze(2);
        placePlayer(LEFT_PLAYER, 0, 0, HEADING_EAST);
        placePlayer(RIGHT_PLAYER, 1, 0, HEADING_WEST);
        game.currentPlayer = biter;
        applyBite();
        // The box belongs in the half of the screen of the player who was bitten, not of the
        // biter.
        const int victimLeft = biter == LEFT_PLAYER ? 320 : 0;
        int redInside = 0, redOutside = 0;
        for (int y = 0; y < 430; ++y) {  // the lives row below has red mouths of its own
            for (int x = 0; x < 640; ++x) {
                // Both ends are included: columns 0 to 319 or 320 to 639, and rows 80 to 399, make
                // 320 by 320 pixels.
                const bool inside = x >= victimLeft && x <= victimLeft + 319 && y >= 80 && y <= 399;
                const bool red = getPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) == 4;
                (inside ? redInside : redOutside) += red;
            }
        }
        EXPECT_EQ(redInside, 320 * 320);
        EXPECT_EQ(redOutside, 0);
    }
}

TEST_F(Bite, TheLastLifeEndsTheGameAndTheRowShowsNineLostLives) {
    openMaze(2);
    placePlayer(LEFT_PLAYER, 0, 1, HEADING_NORTH);
    placePlayer(RIGHT_PLAYER, 0, 0, HEADING_WEST);
    game.players[LEFT_PLAYER].lives = 1;
    game.currentPlayer = RIGHT_PLAYER;
    applyBite();
    EXPECT_EQ(game.players[LEFT_PLAYER].lives, 0);
    EXPECT_EQ(game.quitState, QUIT_STATE_OVER);
    EXPECT_EQ(tunes(BITE_TUNE), 1);
    // The test never calls drawLivesRow itself, so these faces are the ones the bite left on the
    // screen.
    for (int16_t i = 1; i <= 9; ++i) {
        EXPECT_EQ(faceOf(LEFT_PLAYER, i), Face::FROWNING) << "left figure " << i;
        EXPECT_EQ(faceOf(RIGHT_PLAYER, i), Face::SMILING) << "right figure " << i;
    }
}

// Left stands on (4,4), where Right starts, and bites north into (4,3). Right is sent back to
// (4,4), so both share that cell until each walks out his own way.
TEST_F(Bite, ABiterOnTheVictimsStartCellSharesItWithHimAndBothWalkOut) {
    openMaze(5);
    placePlayer(LEFT_PLAYER, 4, 4, HEADING_NORTH, CMD_BITE);
    placePlayer(RIGHT_PLAYER, 4, 3, HEADING_WEST);
    game.currentPlayer = LEFT_PLAYER;
    actAsHeaded();
    // An assertion that stops the test, since the positions below mean nothing if the bite did not
    // land.
    ASSERT_EQ(game.players[RIGHT_PLAYER].lives, INITIAL_LIVES - 1);
    EXPECT_EQ(game.players[RIGHT_PLAYER].x, 4);
    EXPECT_EQ(game.players[RIGHT_PLAYER].y, 4);
    game.currentPlayer = RIGHT_PLAYER;
    // Right still has the west heading he had before the bite, so he walks from (4,4) to (3,4).
    actAsHeaded();
    EXPECT_EQ(game.players[RIGHT_PLAYER].x, 3);
    game.currentPlayer = LEFT_PLAYER;
    actAsHeaded();
    EXPECT_EQ(game.players[LEFT_PLAYER].y, 3);
}

TEST_F(Bite, TheLivesRowShowsRemainingLivesFromTheLeftAndLostOnesAfter) {
    struct Case {
        int16_t leftLives, rightLives;
    } cases[] = {{9, 9}, {0, 0}, {9, 0}, {3, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lives " << c.leftLives << " and " << c.rightLives);
        setScreenMode(MODE_HIRES);
        game.players[LEFT_PLAYER].lives = c.leftLives;
        game.players[RIGHT_PLAYER].lives = c.rightLives;
        drawLivesRow();
        // Figures count from 1, so with 3 lives figures 1 to 3 smile and 4 to 9 frown.
        for (int16_t i = 1; i <= 9; ++i) {
            EXPECT_EQ(faceOf(LEFT_PLAYER, i), i <= c.leftLives ? Face::SMILING : Face::FROWNING) << i;
            EXPECT_EQ(faceOf(RIGHT_PLAYER, i), i <= c.rightLives ? Face::SMILING : Face::FROWNING) << i;
        }
    }
}

// Rows 438 to 462 hold the faces and nothing else.
std::vector<uint8_t> livesRowPixels() {
    const auto& pixels = screen().pixels;
    // The end is exclusive: 463 - 438 gives 25 rows of 640 pixels.
    return std::vector<uint8_t>(pixels.begin() + 438 * 640, pixels.begin() + 463 * 640);
}

TEST_F(Bite, ARowDrawnOverAnOlderOneLooksAsIfDrawnOnABlankScreen) {
    struct Case {
        int16_t before, after;
    } cases[] = {{9, 0}, {9, 8}, {5, 5}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " lives, then " << c.after);
        setScreenMode(MODE_HIRES);
        for (PlayerState& player : game.players) player.lives = c.after;
        drawLivesRow();
        const std::vector<uint8_t> fresh = livesRowPixels();
        // Clears away the reference row, so that only the older row lies beneath the one being
        // tested.
        setScreenMode(MODE_HIRES);
        for (PlayerState& player : game.players) player.lives = c.before;
        drawLivesRow();
        for (PlayerState& player : game.players) player.lives = c.after;
        // No mode change comes before this call: the new faces must themselves cover every pixel
        // of the old ones.
        drawLivesRow();
        EXPECT_EQ(livesRowPixels(), fresh);
    }
}

TEST_F(Bite, EachFigureStaysInsideItsOwnCircle) {
    setScreenMode(MODE_HIRES);
    game.players[LEFT_PLAYER].lives = 4;
    game.players[RIGHT_PLAYER].lives = 7;
    drawLivesRow();
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (getPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) == 0) continue;
            // Rounds to the nearest multiple of 32, where the figures are centred: x 40 gives 56 /
            // 32 * 32 = 32, so dx is 8.
            const int nearest = (x + 16) / 32 * 32;
            const int dx = x - nearest, dy = y - 450;
            // A radius of 10 with a little slack for rounded edges: an offset of (10,3) gives 109
            // and passes, (10,4) gives 116 and fails.
            EXPECT_LE(dx * dx + dy * dy, 10 * 10 + 10) << "pixel at " << x << ", " << y;
            // Multiples of 320 are the screen's edges and middle; leaving them out gives nine
            // places in each half.
            EXPECT_TRUE(nearest % 320 != 0) << "no figure at x " << nearest;
        }
    }
}

}  // namespace
