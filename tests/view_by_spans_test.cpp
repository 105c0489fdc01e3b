// The corridor view writes its ceiling, floor, balls and figure as runs of
// pixels; the same views drawn by outlines and flood fills must come out the
// same, byte for byte, over the views of real mazes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "maze/game_state.h"
#include "maze/generate_maze.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "test_support.h"
#include "view/corridor_view.h"
#include "view/depth_tables.h"
#include "view/open_space.h"
#include "view_by_flood_fill.h"

namespace {

class ViewBySpans : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        buildPerspectiveTables();
    }

    // The level's maze, grown as the game grows it; a key typed at its wait
    // lets it return.
    void growMaze(int16_t level, float seed) {
        hostUnderTest().setTimeline(timelineOfText("idle\nkey Space\n", hostUnderTest()), false);
        resetRunState();
        game.level = level;
        seedRandom(seed);
        generateMaze();
    }

    // Eats some balls so that both full and empty cells are seen.
    void eatSomeBalls() {
        for (int x = 0; x <= game.level; ++x)
            for (int y = 0; y <= game.level; ++y)
                if ((x * 7 + y * 3) % 5 == 0) game.maze[x][y] &= static_cast<int16_t>(~CELL_BALL);
    }

    // Both views of the viewer at (x, y) facing h, on the same screen before:
    // whether their pixels agree. The other player stands `ahead` cells
    // straight ahead when that cell is in the maze, facing `otherHeading`.
    ::testing::AssertionResult viewsAgree(int16_t who, int16_t x, int16_t y, Heading h, int ahead,
                                          Heading otherHeading) {
        game.currentPlayer = who;
        game.players[who] = {x, y, h, CMD_NONE, INITIAL_LIVES, 0};
        const int stepX = h == HEADING_EAST ? 1 : h == HEADING_WEST ? -1 : 0;
        const int stepY = h == HEADING_SOUTH ? 1 : h == HEADING_NORTH ? -1 : 0;
        int ox = x + ahead * stepX, oy = y + ahead * stepY;
        if (ox < 0 || oy < 0 || ox > game.level || oy > game.level || ahead == 0) ox = oy = game.level;
        game.players[1 - who] = {static_cast<int16_t>(ox), static_cast<int16_t>(oy), otherHeading, CMD_NONE,
                                 INITIAL_LIVES, 0};
        setScreenMode(MODE_HIRES);
        drawViewByFloodFill(h);
        reference.assign(screen().pixels.begin(), screen().pixels.end());
        setScreenMode(MODE_HIRES);
        drawViewToward(h);
        const auto& pixels = screen().pixels;
        if (std::equal(pixels.begin(), pixels.end(), reference.begin())) return ::testing::AssertionSuccess();
        const auto [mine, theirs] = std::mismatch(pixels.begin(), pixels.end(), reference.begin());
        const auto at = mine - pixels.begin();
        return ::testing::AssertionFailure()
               << "level " << game.level << " player " << who << " at (" << x << ", " << y << ") heading " << h
               << " other at (" << ox << ", " << oy << ") heading " << otherHeading << ": pixel ("
               << at % 640 << ", " << at / 640 << ") is " << int{*mine} << ", by flood fill " << int{*theirs};
    }

    // Every cell, heading and half of the level's maze, or every cellStep-th
    // cell in the order of the grid's storage; the other player
    // stands at a depth and faces a way that change from view to view.
    void checkEveryView(int16_t level, float seed, int cellStep = 1) {
        growMaze(level, seed);
        eatSomeBalls();
        int n = 0;
        for (int16_t x = 0; x <= level; ++x) {
            for (int16_t y = 0; y <= level; ++y) {
                if ((x * (level + 1) + y) % cellStep != 0) continue;
                for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
                    for (int16_t who : {LEFT_PLAYER, RIGHT_PLAYER}) {
                        ++n;
                        const auto otherHeading = static_cast<Heading>(n % 4 + 1);
                        ASSERT_TRUE(viewsAgree(who, x, y, h, n % 13, otherHeading));
                    }
                }
            }
        }
    }

    std::vector<uint8_t> reference;
};

TEST_F(ViewBySpans, EveryViewOfTheSmallLevels) {
    for (int16_t level = 1; level <= 16; ++level) checkEveryView(level, 1000.0f + level);
}

TEST_F(ViewBySpans, ViewsSpreadOverTheBigLevels) {
    for (const int16_t level : std::array<int16_t, 6>{25, 40, 55, 70, 85, 99}) checkEveryView(level, 5000.0f + level, 13);
}

// A straight corridor along the whole maze, with side cells and side
// passages on both sides, as no grown maze has: the walls ahead and the
// openings beside them at every depth, far ones included, and the figure at
// every size, facing every way, with the balls behind it.
class ViewBySpansDownALongCorridor : public ViewBySpans {
protected:
    void SetUp() override {
        ViewBySpans::SetUp();
        game = GameState{};
        game.level = MAX_LEVEL;
        for (int16_t x = 0; x <= MAX_LEVEL; ++x) {
            game.maze[x][ROW] = CELL_BALL;
            if (x < MAX_LEVEL) openEast(x, ROW);
            if (x % 3 == 1) openSouth(x, ROW);
            if (x % 6 == 1 && x < MAX_LEVEL) openEast(x, ROW + 1);
            if (x % 4 == 2) openSouth(x, ROW - 1);
            if (x % 8 == 2) openEast(static_cast<int16_t>(x - 1), ROW - 1);
        }
    }

    static void openEast(int16_t x, int16_t y) {
        game.maze[x][y] |= OPEN_EAST;
        game.maze[x + 1][y] |= OPEN_WEST;
    }

    static void openSouth(int16_t x, int16_t y) {
        game.maze[x][y] |= OPEN_SOUTH;
        game.maze[x][y + 1] |= OPEN_NORTH;
    }

    static constexpr int16_t ROW = 50;
};

TEST_F(ViewBySpansDownALongCorridor, FromEveryCellBothWays) {
    int n = 0;
    for (int16_t x = 0; x <= MAX_LEVEL; ++x) {
        for (const Heading h : {HEADING_EAST, HEADING_WEST}) {
            for (int16_t who : {LEFT_PLAYER, RIGHT_PLAYER}) {
                ++n;
                ASSERT_TRUE(viewsAgree(who, x, ROW, h, n % 37, static_cast<Heading>(n % 4 + 1)));
            }
        }
    }
}

// One opening alone beside the corridor, at every near depth, on either
// side, as a side passage and as a side cell: each opening's ceiling and
// floor are runs built once for its depth, side and kind.
TEST_F(ViewBySpans, EachOpeningAloneAtEveryNearDepth) {
    constexpr int16_t ROW = 50;
    for (int16_t d = 0; d < FAR_DEPTH; ++d) {
        for (const int side : {-1, 1}) {
            for (const bool passage : {true, false}) {
                game = GameState{};
                game.level = MAX_LEVEL;
                for (int16_t x = 0; x < MAX_LEVEL; ++x) {
                    game.maze[x][ROW] |= OPEN_EAST;
                    game.maze[x + 1][ROW] |= OPEN_WEST;
                }
                const auto besideY = static_cast<int16_t>(ROW + side);
                game.maze[d][ROW] |= side > 0 ? OPEN_SOUTH : OPEN_NORTH;
                game.maze[d][besideY] |= side > 0 ? OPEN_NORTH : OPEN_SOUTH;
                if (passage) {
                    game.maze[d][besideY] |= OPEN_EAST;
                    game.maze[d + 1][besideY] |= OPEN_WEST;
                }
                SCOPED_TRACE(testing::Message() << "depth " << d << " side " << side << " passage " << passage);
                ASSERT_TRUE(viewsAgree(LEFT_PLAYER, 0, ROW, HEADING_EAST, 0, HEADING_WEST));
            }
        }
    }
}

TEST_F(ViewBySpansDownALongCorridor, TheFigureAtEveryDepth) {
    for (int ahead = 1; ahead <= MAX_LEVEL; ++ahead)
        for (Heading other = HEADING_EAST; other <= HEADING_NORTH; ++other)
            for (int16_t who : {LEFT_PLAYER, RIGHT_PLAYER}) ASSERT_TRUE(viewsAgree(who, 0, ROW, HEADING_EAST, ahead, other));
}

}  // namespace
