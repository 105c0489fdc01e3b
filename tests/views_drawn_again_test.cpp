// Views drawn one after the other on one screen, as play draws them: a square
// that already shows its picture is left as it is, and must then be what a
// view drawn afresh paints.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "maze/game_state.h"
#include "maze/generate_maze.h"
#include "platform/colours.h"
#include "platform/draw.h"
#include "platform/internal/framebuffer.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "test_support.h"
#include "view/corridor_view.h"
#include "view/depth_tables.h"

namespace {

class ViewsDrawnAgain : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        buildPerspectiveTables();
    }

    static void drawView(int16_t who) {
        game.currentPlayer = who;
        drawViewToward(game.players[who].heading);
    }

    static void drawBothViews() {
        drawView(LEFT_PLAYER);
        drawView(RIGHT_PLAYER);
    }

    static std::vector<uint8_t> pixelsNow() { return {screen().pixels.begin(), screen().pixels.end()}; }

    // A pixel of the left square changed behind the screen's back, as no
    // drawing does: it shows whether the next view paints the square.
    static constexpr int MARK_X = 150, MARK_Y = 300;
    static void markWithoutTelling() { framebuffer()[MARK_Y * screen().width + MARK_X] = RED; }
    static bool markKept() { return at(MARK_X, MARK_Y) == RED; }

    // One player's move of a walk through the maze: on, eating the ball
    // there, where the way ahead is open, else a turn; now and then a turn
    // where it is open too.
    static void walk(int16_t who, int step) {
        PlayerState& player = game.players[who];
        const bool open = (game.maze[player.x][player.y] & openBitToward(player.heading)) != 0;
        if (!open || step % 7 == 0) {
            player.heading = step % 2 == 0 ? rightOf(player.heading) : leftOf(player.heading);
            return;
        }
        const GridStep ahead = stepToward(player.heading);
        player.x = static_cast<int16_t>(player.x + ahead.x);
        player.y = static_cast<int16_t>(player.y + ahead.y);
        if ((game.maze[player.x][player.y] & CELL_BALL) != 0) {
            game.maze[player.x][player.y] &= static_cast<int16_t>(~CELL_BALL);
            ++player.score;
            --game.ballsLeft;
        }
    }
};

// Both players walk a grown maze, meeting and eating, with steps where no
// one moves and, on some of them, a box drawn across both squares; after
// every step the screen is the one both views drawn afresh leave.
TEST_F(ViewsDrawnAgain, AWalkLeavesTheScreenAsViewsDrawnAfresh) {
    hostUnderTest().setTimeline(timelineOfText("idle\nkey Space\n", hostUnderTest()), false);
    resetRunState();
    game.level = 8;
    seedRandom(4242.0f);
    generateMaze();
    game.players[LEFT_PLAYER] = {0, 0, HEADING_EAST, CMD_NONE, INITIAL_LIVES, 0};
    game.players[RIGHT_PLAYER] = {8, 8, HEADING_WEST, CMD_NONE, INITIAL_LIVES, 0};
    game.ballsLeft = 9 * 9 - 2;

    std::vector<GameState> states;
    std::vector<std::vector<uint8_t>> screens;
    setScreenMode(MODE_HIRES);
    for (int step = 0; step < 400; ++step) {
        if (step % 3 != 0) walk(static_cast<int16_t>(step % 2), step);
        if (step % 12 == 0) fillBox(100, 200, 540, 230, RED);
        drawBothViews();
        states.push_back(game);
        screens.push_back(pixelsNow());
    }
    for (std::size_t k = 0; k < states.size(); ++k) {
        game = states[k];
        setScreenMode(MODE_HIRES);
        drawBothViews();
        ASSERT_TRUE(pixelsNow() == screens[k]) << "after step " << k;
    }
}

// The same picture again leaves the square as it is; a change of the
// picture, or any other drawing since, has it painted anew.
TEST_F(ViewsDrawnAgain, OnlyASquareThatShowsItsPictureIsLeftAsItIs) {
    game = GameState{};
    game.level = 10;
    for (int16_t x = 0; x < 10; ++x) {
        game.maze[x][5] |= OPEN_EAST | CELL_BALL;
        game.maze[x + 1][5] |= OPEN_WEST;
    }
    game.players[LEFT_PLAYER] = {0, 5, HEADING_EAST, CMD_NONE, INITIAL_LIVES, 0};
    game.players[RIGHT_PLAYER] = {10, 10, HEADING_WEST, CMD_NONE, INITIAL_LIVES, 0};
    setScreenMode(MODE_HIRES);
    drawBothViews();

    markWithoutTelling();
    drawBothViews();
    EXPECT_TRUE(markKept()) << "the same picture";

    game.maze[3][5] &= static_cast<int16_t>(~CELL_BALL);
    drawView(LEFT_PLAYER);
    EXPECT_FALSE(markKept()) << "a ball gone from the corridor";

    markWithoutTelling();
    game.players[RIGHT_PLAYER] = {6, 5, HEADING_NORTH, CMD_NONE, INITIAL_LIVES, 0};
    drawView(LEFT_PLAYER);
    EXPECT_FALSE(markKept()) << "the other player come into the corridor";

    markWithoutTelling();
    game.players[RIGHT_PLAYER].heading = HEADING_WEST;
    drawView(LEFT_PLAYER);
    EXPECT_FALSE(markKept()) << "the other player turned";

    markWithoutTelling();
    drawView(RIGHT_PLAYER);
    drawView(LEFT_PLAYER);
    EXPECT_TRUE(markKept()) << "the other half's view between";

    drawBox(600, 10, 630, 20, WHITE);
    drawView(LEFT_PLAYER);
    EXPECT_FALSE(markKept()) << "other drawing between";

    markWithoutTelling();
    setScreenMode(MODE_HIRES);
    drawView(LEFT_PLAYER);
    EXPECT_FALSE(markKept()) << "the screen cleared";
}

}  // namespace
