// The corridor view, checked by pixels on small fixture mazes drawn in-process.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "maze/game_state.h"
#include "maze/heading.h"
#include "platform/colours.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "runner_output.h"
#include "test_support.h"
#include "view/corridor_view.h"
#include "view/depth_tables.h"

namespace {

// Directions seen by the viewer, as quarter turns clockwise from his heading.
constexpr int16_t AHEAD = 0;
constexpr int16_t RIGHT = 1;
constexpr int16_t BACK = 2;
constexpr int16_t LEFT = 3;


// The colours met going down a column, each run of equal pixels once.
std::vector<int16_t> runsDown(int x, int y1, int y2) {
    std::vector<int16_t> runs;
    for (int y = y1; y <= y2; ++y)
        if (runs.empty() || runs.back() != at(x, y)) runs.push_back(at(x, y));
    return runs;
}

std::vector<uint8_t> pixelsOf(int x1, int y1, int x2, int y2) {
    std::vector<uint8_t> pixels;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) pixels.push_back(static_cast<uint8_t>(at(x, y)));
    return pixels;
}

class CorridorView : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        buildPerspectiveTables();
    }

    // A fresh game and screen for another fixture in the same test.
    void startAfresh() {
        game = GameState{};
        setScreenMode(MODE_HIRES);
    }

    // The viewer is the current player; the other player waits in the far
    // corner of the maze unless the test moves him.
    void setUpViewer(int16_t level, int16_t x, int16_t y, Heading heading, int16_t who = LEFT_PLAYER) {
        game.level = level;
        game.currentPlayer = who;
        game.players[who] = {x, y, heading, CMD_NONE, INITIAL_LIVES, 0};
        game.players[1 - who] = {level, level, HEADING_EAST, CMD_NONE, INITIAL_LIVES, 0};
    }

    PlayerState& viewer() { return game.players[game.currentPlayer]; }
    PlayerState& other() { return game.players[1 - game.currentPlayer]; }

    // The cell `ahead` cells straight ahead of the viewer and `right` cells to his right.
    std::pair<int, int> cellSeen(int ahead, int right) {
        const Heading h = viewer().heading;
        const GridStep forward = stepToward(h);
        const GridStep aside = stepToward(rightOf(h));
        return {viewer().x + ahead * forward.x + right * aside.x, viewer().y + ahead * forward.y + right * aside.y};
    }

    // Opens the passage from that cell toward the viewer's heading turned by
    // `towards`, on both of its sides.
    void open(int ahead, int right, int16_t towards) {
        const auto [x, y] = cellSeen(ahead, right);
        const Heading h = turnedClockwise(viewer().heading, towards);
        game.maze[x][y] |= openBitToward(h);
        game.maze[x + stepToward(h).x][y + stepToward(h).y] |= openBitToward(backOf(h));
    }

    // A straight corridor from the viewer's cell, closed at depth wallDepth.
    void openCorridor(int wallDepth) {
        for (int k = 0; k < wallDepth; ++k) open(k, 0, AHEAD);
    }

    void putBall(int ahead, int right) {
        const auto [x, y] = cellSeen(ahead, right);
        game.maze[x][y] |= CELL_BALL;
    }

    void putOther(int ahead, int right, int16_t facing) {
        const auto [x, y] = cellSeen(ahead, right);
        other().x = static_cast<int16_t>(x);
        other().y = static_cast<int16_t>(y);
        other().heading = turnedClockwise(viewer().heading, facing);
    }

    void drawView() { drawViewToward(viewer().heading); }

    const PerspectiveTables& p = perspective;
};

TEST_F(CorridorView, FacingAWallInTheOwnCell) {
    setUpViewer(1, 1, 0, HEADING_EAST);
    open(0, 0, BACK);
    putBall(0, 0);
    putOther(0, 0, BACK);  // as after a bite: never drawn
    drawView();

    for (int x = 6; x <= 313; ++x) {
        EXPECT_EQ(at(x, 86), BLACK) << x;
        EXPECT_EQ(at(x, 393), BLACK) << x;
    }
    for (int y = 86; y <= 393; ++y) {
        EXPECT_EQ(at(6, y), BLACK) << y;
        EXPECT_EQ(at(313, y), BLACK) << y;
    }
    for (int y = 81; y <= 85; ++y) EXPECT_EQ(at(160, y), LIGHT_BLUE) << y;
    for (int y = 394; y <= 398; ++y) EXPECT_EQ(at(160, y), BROWN) << y;
    // The wall ahead is bare: no ball, no figure, no colour let in.
    EXPECT_EQ(count(7, 87, 312, 392, DARK_GREY), 306 * 306);
    EXPECT_EQ(count(0, 87, 319, 392, LIGHT_BLUE), 0);
    EXPECT_EQ(count(0, 87, 319, 392, BROWN), 0);
    EXPECT_EQ(at(3, 240), DARK_GREY);
    EXPECT_EQ(at(316, 240), DARK_GREY);
    for (const auto& [x, y] : {std::pair{0, 80}, {319, 80}, {0, 399}, {319, 399}, {160, 80}, {0, 240}, {319, 240}})
        EXPECT_EQ(at(x, y), BLACK) << x << "," << y;
}

TEST_F(CorridorView, StraightCorridorWithLinesNearAndPointsFar) {
    setUpViewer(30, 0, 5, HEADING_EAST);
    openCorridor(25);
    drawView();

    // From plane 19 to 20 the edges step by two pixels: a line fills the gap.
    for (const auto& [x, y] : {std::pair{186, 213}, {133, 213}, {186, 266}, {133, 266}})
        EXPECT_EQ(at(x, y), BLACK) << x << "," << y;
    // Beyond, single points at every plane, with ceiling above and wall below.
    for (int j = 21; j <= 25; ++j) {
        SCOPED_TRACE(j);
        for (const int x : {p.leftX[j], p.rightX[j]}) {
            EXPECT_EQ(at(x, p.topY[j]), BLACK);
            EXPECT_EQ(at(x, p.bottomY[j]), BLACK);
            EXPECT_EQ(at(x, p.topY[j] - 1), LIGHT_BLUE);
            EXPECT_EQ(at(x, p.topY[j] + 1), DARK_GREY);
            EXPECT_EQ(at(x, p.bottomY[j] + 1), BROWN);
        }
    }
    // No posts: the sides are closed all the way.
    for (int j = 1; j <= 25; ++j) {
        EXPECT_EQ(at(p.leftX[j], 240), DARK_GREY) << j;
        EXPECT_EQ(at(p.rightX[j], 240), DARK_GREY) << j;
    }
    // The wall ahead at plane 26: a black frame around plain wall.
    const int l = p.leftX[26], t = p.topY[26], r = p.rightX[26], b = p.bottomY[26];
    EXPECT_EQ(count(l, t, r, t, BLACK), r - l + 1);
    EXPECT_EQ(count(l, b, r, b, BLACK), r - l + 1);
    EXPECT_EQ(count(l, t, l, b, BLACK), b - t + 1);
    EXPECT_EQ(count(r, t, r, b, BLACK), b - t + 1);
    EXPECT_EQ(count(l + 1, t + 1, r - 1, b - 1, DARK_GREY), (r - l - 1) * (b - t - 1));
    EXPECT_EQ(at(160, t - 1), LIGHT_BLUE);
    EXPECT_EQ(at(160, b + 1), BROWN);
    // Ceiling and floor sealed: neither reaches the middle rows of the walls.
    EXPECT_EQ(count(0, 239, 319, 240, LIGHT_BLUE), 0);
    EXPECT_EQ(count(0, 239, 319, 240, BROWN), 0);
    EXPECT_EQ(count(0, 240, 319, 399, LIGHT_BLUE), 0);
    EXPECT_EQ(count(0, 80, 319, 239, BROWN), 0);
}

TEST_F(CorridorView, FarSideOpeningsAreMarkedByAPostAtTheirFarPlaneOnly) {
    setUpViewer(30, 0, 5, HEADING_EAST);
    openCorridor(25);
    open(21, 0, RIGHT);  // its side passage goes on
    open(21, 1, AHEAD);
    open(22, 0, LEFT);  // its side cell is closed ahead
    open(22, -1, LEFT);
    drawView();

    for (int y = p.topY[22]; y <= p.bottomY[22]; ++y) ASSERT_EQ(at(p.rightX[22], y), BLACK) << y;
    for (int y = p.topY[23]; y <= p.bottomY[23]; ++y) ASSERT_EQ(at(p.leftX[23], y), BLACK) << y;
    // No post where the wall before them ends, no far wall of the side
    // passage, no end wall of the side cell.
    EXPECT_EQ(at(p.rightX[21], 240), DARK_GREY);
    EXPECT_EQ(at(p.rightX[21], p.sideTopY[21]), DARK_GREY);
    EXPECT_EQ(at(p.leftX[22], 240), DARK_GREY);
    EXPECT_EQ(at(p.leftX[22], p.topY[23]), DARK_GREY);
    EXPECT_EQ(count(0, 239, 319, 240, LIGHT_BLUE), 0);
    EXPECT_EQ(count(0, 239, 319, 240, BROWN), 0);
}

TEST_F(CorridorView, SideOpeningWhosePassageGoesOnOrIsClosedAhead) {
    struct Case {
        const char* name;
        int16_t side;
        bool goesOn;
    } cases[] = {
        {"right, goes on", RIGHT, true},
        {"right, closed ahead", RIGHT, false},
        {"left, goes on", LEFT, true},
        {"left, closed ahead", LEFT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        setUpViewer(9, 0, 5, HEADING_EAST);
        openCorridor(4);
        const int beside = c.side == RIGHT ? 1 : -1;
        open(2, 0, c.side);
        open(2, beside, c.goesOn ? AHEAD : c.side);
        drawView();

        // Mirror x for the left side: the cross-section is symmetric.
        const auto sx = [&](int x) { return c.side == RIGHT ? x : 319 - x; };
        for (int y = p.topY[2]; y <= p.bottomY[2]; ++y) ASSERT_EQ(at(sx(p.rightX[2]), y), BLACK) << y;
        for (int y = p.topY[3]; y <= p.bottomY[3]; ++y) ASSERT_EQ(at(sx(p.rightX[3]), y), BLACK) << y;

        // A column between the two posts: ceiling, an edge, wall, an edge, floor.
        const int x = sx(276);
        EXPECT_EQ(runsDown(x, 81, 398), (std::vector<int16_t>{LIGHT_BLUE, BLACK, DARK_GREY, BLACK, BROWN}));
        EXPECT_EQ(at(x, 240), DARK_GREY);
        if (c.goesOn) {
            // The far wall of the side passage, between sideTopY and sideBottomY.
            EXPECT_EQ(at(x, 140), LIGHT_BLUE);
            EXPECT_EQ(at(x, 150), LIGHT_BLUE);
            EXPECT_EQ(at(x, 340), BROWN);
        } else {
            // The side cell's end wall, flat at the heights of plane 3.
            EXPECT_EQ(at(x, p.topY[3]), BLACK);
            EXPECT_EQ(at(x, p.bottomY[3]), BLACK);
            EXPECT_EQ(at(x, 140), DARK_GREY);
            EXPECT_EQ(at(x, 340), DARK_GREY);
            EXPECT_EQ(at(x, p.topY[3] - 1), LIGHT_BLUE);
        }
        // The other side is plain wall with no posts.
        EXPECT_EQ(at(319 - sx(p.rightX[2]), 240), DARK_GREY);
        EXPECT_EQ(at(319 - sx(p.rightX[3]), 240), DARK_GREY);
    }
}

TEST_F(CorridorView, SidesOfTheCellBeforeTheWallAhead) {
    struct Case {
        const char* name;
        bool open;
        bool goesOn;
        bool corner;  // a post at plane 3 where the side meets the wall ahead
    } cases[] = {
        {"wall", false, false, true},
        {"opening, side passage goes on", true, true, true},
        {"opening, side cell closed ahead", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        setUpViewer(9, 0, 5, HEADING_EAST);
        openCorridor(2);
        if (c.open) {
            open(2, 0, RIGHT);
            open(2, 1, c.goesOn ? AHEAD : RIGHT);
        }
        drawView();

        // The top and bottom edges of the wall ahead at plane 3.
        for (int x = p.leftX[3]; x <= p.rightX[3]; ++x) {
            ASSERT_EQ(at(x, p.topY[3]), BLACK) << x;
            ASSERT_EQ(at(x, p.bottomY[3]), BLACK) << x;
        }
        EXPECT_EQ(at(p.rightX[3], 240), c.corner ? BLACK : DARK_GREY);
        EXPECT_EQ(at(p.leftX[3], 240), BLACK);  // the closed left side's corner
        EXPECT_EQ(at(276, 150), c.open && c.goesOn ? LIGHT_BLUE : DARK_GREY);
        if (c.open && !c.goesOn) {
            // The side cell's end wall lines up with the wall ahead.
            for (int x = p.rightX[3]; x <= p.rightX[2]; ++x) EXPECT_EQ(at(x, p.topY[3]), BLACK) << x;
            EXPECT_EQ(at(276, p.topY[3] - 1), LIGHT_BLUE);
        }
        EXPECT_EQ(count(p.leftX[3] + 1, p.topY[3] + 1, p.rightX[3] - 1, p.bottomY[3] - 1, DARK_GREY),
                  (p.rightX[3] - p.leftX[3] - 1) * (p.bottomY[3] - p.topY[3] - 1));
    }
}

TEST_F(CorridorView, BallsLieOnTheFarFloorLineNearerOverFarther) {
    setUpViewer(9, 0, 5, HEADING_EAST);
    openCorridor(4);
    for (int d = 0; d <= 4; ++d) putBall(d, 0);
    drawView();

    for (int d = 1; d <= 4; ++d) {
        SCOPED_TRACE(d);
        const int cy = p.bottomY[d + 1];
        const int r = p.ballRadius[d];
        EXPECT_EQ(at(160, cy), d == 2 ? BLACK : WHITE);  // the centre of ball 2 is under ball 1's rim
        if (d == 1) {
            // Clear of the other balls: white, a black rim, then floor, going right.
            std::vector<int16_t> runs;
            for (int x = 160; x <= 160 + r + 3; ++x)
                if (runs.empty() || runs.back() != at(x, cy)) runs.push_back(at(x, cy));
            EXPECT_EQ(runs, (std::vector<int16_t>{WHITE, BLACK, BROWN}));
        }
    }
    // Ball 1, drawn last, covers the lower rim of ball 2.
    EXPECT_EQ(at(160, p.bottomY[3] + p.ballRadius[2]), WHITE);
    // The grey border of each ball is drawn over in black.
    EXPECT_EQ(count(0, 80, 319, 399, LIGHT_GREY), 0);
    // Nothing in the viewer's own cell: the floor just above the frame is bare.
    EXPECT_EQ(runsDown(160, p.bottomY[1] + 1, 398), (std::vector<int16_t>{BROWN}));
}

TEST_F(CorridorView, FarBallsShrinkToAPoint) {
    setUpViewer(60, 0, 5, HEADING_EAST);
    openCorridor(56);
    putBall(50, 0);
    drawView();
    EXPECT_EQ(at(160, p.bottomY[51]), BLACK);
    EXPECT_EQ(at(160, p.bottomY[51] + 1), BROWN);
    EXPECT_EQ(count(0, 80, 319, 399, WHITE), 0);
}

TEST_F(CorridorView, OtherPlayerIsDrawnOnlyStraightAheadUpToTheWall) {
    struct Case {
        const char* name;
        int ahead, right;
        bool seen;
    } cases[] = {
        {"at depth 3", 3, 0, true},
        {"at the wall ahead, depth 4", 4, 0, true},
        {"beyond the wall ahead", 5, 0, false},
        {"in the side passage", 2, 1, false},
        {"in the side passage, further on", 3, 1, false},
        {"behind", -1, 0, false},
        {"in the viewer's own cell", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        setUpViewer(9, 2, 5, HEADING_EAST);
        openCorridor(4);
        open(0, 0, BACK);
        open(2, 0, RIGHT);
        open(2, 1, AHEAD);
        putOther(c.ahead, c.right, AHEAD);
        drawView();
        if (c.seen)
            EXPECT_EQ(at(160, 240), YELLOW);
        else
            EXPECT_EQ(count(0, 80, 319, 399, YELLOW), 0);
    }
}

TEST_F(CorridorView, FigureTakesTheCellOfItsBallAndNearerBallsGoOverIt) {
    setUpViewer(9, 0, 5, HEADING_EAST);
    openCorridor(6);
    for (int d = 1; d <= 6; ++d) putBall(d, 0);
    putOther(3, 0, AHEAD);
    drawView();
    EXPECT_EQ(at(160, 240), YELLOW);
    // No ball at depth 3: inside where it would lie, clear of balls 2 and 4, floor.
    EXPECT_EQ(at(168, p.bottomY[4] - 2), BROWN);
    EXPECT_EQ(at(152, p.bottomY[4] - 2), BROWN);
    EXPECT_EQ(at(160, p.bottomY[5]), WHITE);
    EXPECT_EQ(at(160, p.bottomY[3] - 5), WHITE);

    // At their true sizes balls and figure never overlap; a head grown to
    // radius 120 shows the order: farther balls under it, nearer ones over it.
    startAfresh();
    perspective.figureRadius[3] = 120;
    perspective.head[3] = circleSprite(120, YELLOW, std::nullopt);
    setUpViewer(9, 0, 5, HEADING_EAST);
    openCorridor(6);
    for (int d = 1; d <= 6; ++d) putBall(d, 0);
    putOther(3, 0, AHEAD);
    drawView();
    EXPECT_EQ(at(160, p.bottomY[6]), YELLOW);      // ball 5, under the head
    EXPECT_EQ(at(160, p.bottomY[5]), YELLOW);      // ball 4
    EXPECT_EQ(at(160, p.bottomY[4] - 8), YELLOW);  // where a ball 3 would lie clear of ball 2
    EXPECT_EQ(at(160, p.bottomY[3] - 7), WHITE);   // ball 2, over the head
    EXPECT_EQ(at(160, p.bottomY[2] - 14), WHITE);  // ball 1, over the head and ball 2
    buildPerspectiveTables();
}

TEST_F(CorridorView, BallMapOfATwoByTwoMazeShowsOnlyItsThreeOtherCells) {
    setUpViewer(1, 0, 0, HEADING_EAST);
    // Balls everywhere in the grid's storage, but only the maze square counts.
    for (auto& column : game.maze) column.fill(CELL_BALL);
    game.maze[0][0] = 0;
    game.maze[1][1] = CELL_BALL;
    drawView();

    for (int i = -10; i <= 10; ++i) {
        for (int j = -10; j <= 10; ++j) {
            if (4 * (i * i + j * j) > 17 * 17) continue;  // dots on the disc only
            const bool ball = (i == 1 && j == 0) || (i == 0 && j == 1) || (i == 1 && j == 1);
            const int16_t expected = ball ? BLACK : j == 0 && i >= 0 ? WHITE : LIGHT_GREEN;
            EXPECT_EQ(at(160 + 2 * i, 40 + 2 * j), expected) << i << "," << j;
        }
    }
    EXPECT_EQ(at(131, 11), BLACK);  // the map's square
    EXPECT_EQ(at(189, 69), BLACK);
}

TEST_F(CorridorView, BallMapDotsFollowTheCellsAroundTheViewer) {
    setUpViewer(30, 15, 15, HEADING_SOUTH);
    const std::pair<int, int> balls[] = {{-8, 0}, {0, -8}, {5, 5}, {-3, 6}, {7, -2}};
    for (const auto& [i, j] : balls) game.maze[15 + i][15 + j] |= CELL_BALL;
    drawView();
    for (const auto& [i, j] : balls) EXPECT_EQ(at(160 + 2 * i, 40 + 2 * j), BLACK) << i << "," << j;
    EXPECT_EQ(at(162, 40), LIGHT_GREEN);
    EXPECT_EQ(at(160, 44), WHITE);  // the needle, pointing south
}

TEST_F(CorridorView, NeedlePointsAlongTheHeading) {
    const std::pair<int, int> ends[] = {{190, 40}, {160, 70}, {130, 40}, {160, 10}};
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
        SCOPED_TRACE(h);
        startAfresh();
        setUpViewer(1, 0, 0, h);
        drawView();
        for (int k = 0; k < 4; ++k) {
            const auto [x, y] = ends[k];
            EXPECT_EQ(at(x, y), k == h - 1 ? WHITE : BLACK) << x << "," << y;
            EXPECT_EQ(at((160 + x) / 2, (40 + y) / 2), k == h - 1 ? WHITE : LIGHT_GREEN);
        }
    }
}

TEST_F(CorridorView, RightHalfIsTheLeftHalfMovedBy320) {
    const auto setUp = [&](int16_t who) {
        startAfresh();
        setUpViewer(20, 3, 12, HEADING_EAST, who);
        openCorridor(5);
        open(1, 0, RIGHT);
        open(3, 0, LEFT);
        putBall(2, 0);
        putBall(1, 1);
        putOther(4, 0, BACK);
        game.ballsLeft = 2;
    };
    setUp(LEFT_PLAYER);
    drawView();
    // Everything above the status line, which spans both halves.
    const std::vector<uint8_t> left = pixelsOf(0, 0, 319, 415);
    EXPECT_EQ(count(320, 0, 639, 415, BLACK), 320 * 416);
    EXPECT_GT(count(0, 80, 319, 399, YELLOW), 0);

    setUp(RIGHT_PLAYER);
    drawView();
    EXPECT_EQ(pixelsOf(320, 0, 639, 415), left);
    EXPECT_EQ(count(0, 0, 319, 415, BLACK), 320 * 416);
}

TEST_F(CorridorView, CoordinatesAndStatusLines) {
    struct Case {
        int16_t who;
        int16_t column;
    } cases[] = {{LEFT_PLAYER, 10}, {RIGHT_PLAYER, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        startAfresh();
        setUpViewer(20, 3, 12, HEADING_EAST, c.who);
        game.players[LEFT_PLAYER].score = 40000;
        game.players[RIGHT_PLAYER].score = 123456;
        game.ballsLeft = 98;
        drawView();
        const int xo = 320 * c.who;
        // Row 4 beside the ball map, and row 27.
        std::vector<uint8_t> beside = pixelsOf(0, 48, xo + 129, 63);
        const std::vector<uint8_t> besideRight = pixelsOf(xo + 191, 48, 639, 63);
        beside.insert(beside.end(), besideRight.begin(), besideRight.end());
        const std::vector<uint8_t> status = pixelsOf(0, 416, 639, 431);
        EXPECT_GT(count(0, 48, 639, 63, WHITE), 0);
        EXPECT_GT(count(0, 416, 639, 431, WHITE), 0);

        setScreenMode(MODE_HIRES);
        locate(4, c.column);
        printText("x = " + std::string(" 3") + std::string(10, ' ') + "y = " + "12", LINE_END);
        locate(27, 22);
        printText(std::string(" 40000") + "    <--    " + "  98" + "    -->    " + "123456", LINE_END);
        std::vector<uint8_t> expected = pixelsOf(0, 48, xo + 129, 63);
        const std::vector<uint8_t> expectedRight = pixelsOf(xo + 191, 48, 639, 63);
        expected.insert(expected.end(), expectedRight.begin(), expectedRight.end());
        EXPECT_EQ(beside, expected);
        EXPECT_EQ(status, pixelsOf(0, 416, 639, 431));
    }
}

TEST_F(CorridorView, EveryHeadingSeesTheSameCorridorTurnedWithIt) {
    std::vector<uint8_t> eastView;
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
        SCOPED_TRACE(h);
        startAfresh();
        setUpViewer(8, 4, 4, h);
        openCorridor(3);
        open(0, 0, BACK);
        open(1, 0, RIGHT);  // a side passage that goes on
        open(1, 1, AHEAD);
        open(2, 0, LEFT);  // a side cell closed ahead
        open(2, -1, LEFT);
        open(3, 0, RIGHT);  // beside the wall ahead, going on
        open(3, 1, AHEAD);
        putBall(1, 0);
        putBall(3, 0);
        putBall(1, 1);
        putOther(2, 0, LEFT);
        drawView();
        const std::vector<uint8_t> view = pixelsOf(0, 80, 319, 399);
        if (h == HEADING_EAST) {
            eastView = view;
            for (const int16_t colour : {LIGHT_BLUE, BROWN, DARK_GREY, WHITE, YELLOW})
                EXPECT_GT(count(0, 80, 319, 399, colour), 0) << colour;
        } else {
            EXPECT_EQ(view, eastView);
        }
    }
}

// At the start of a level each player faces into the maze from his corner:
// the left player east or south, the right player west or north. These two
// times of day give level-2 mazes that together show all four headings.
TEST(CorridorViewRunner, BothViewsAtTheStartOfALevelForEveryHeading) {
    const std::pair<int, int> needleEnds[] = {{190, 40}, {160, 70}, {130, 40}, {160, 10}};
    std::set<Heading> seen;
    for (const char* timeOfDay : {"30000", "30002"}) {
        SCOPED_TRACE(timeOfDay);
        // Title screen, maze screen, then the views while the opening tune plays.
        const RunnerResult run = runRunner(std::string("--level 2 --time-of-day ") + timeOfDay,
                                           "idle\nkey Space\nidle\nkey Space\nticks 1\n"
                                           "state start.json\nscreenshot start.png\n");
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        const nlohmann::json state = readState(scratchDir() / "start.json");
        ASSERT_EQ(state.at("mode"), "hires") << state;
        ASSERT_EQ(state.at("players").size(), 2u) << state;
        const Picture picture = readScreenshot(scratchDir() / "start.png");
        ASSERT_EQ(picture.width, 640);
        ASSERT_EQ(picture.height, 480);

        for (int who = LEFT_PLAYER; who <= RIGHT_PLAYER; ++who) {
            SCOPED_TRACE(who);
            const Heading h = state.at("players").at(static_cast<std::size_t>(who)).at("heading").get<Heading>();
            ASSERT_TRUE(h >= HEADING_EAST && h <= HEADING_NORTH);
            seen.insert(h);
            const int xo = 320 * who;
            std::set<int16_t> colours;
            for (int y = 80; y <= 399; ++y)
                for (int x = xo; x <= xo + 319; ++x) colours.insert(picture.at(x, y));
            for (const int16_t colour : {BLACK, BROWN, DARK_GREY, LIGHT_BLUE}) EXPECT_TRUE(colours.count(colour)) << colour;
            EXPECT_EQ(picture.at(xo, 80), BLACK);
            EXPECT_EQ(picture.at(xo + 319, 399), BLACK);
            EXPECT_EQ(picture.at(xo + 160, 81), LIGHT_BLUE);
            EXPECT_EQ(picture.at(xo + 160, 398), BROWN);
            for (int k = 0; k < 4; ++k) {
                const auto [x, y] = needleEnds[k];
                EXPECT_EQ(picture.at(xo + x, y) == WHITE, k == h - 1) << x << "," << y;
            }
            int textPixels = 0;
            for (int y = 48; y <= 63; ++y)
                for (int x = xo + 72; x < xo + 130; ++x) textPixels += picture.at(x, y) == WHITE;
            EXPECT_GT(textPixels, 0);
        }
    }
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
