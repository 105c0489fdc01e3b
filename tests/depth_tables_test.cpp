/*
 * Checks the depth tables of the view: for the planes from 0 to MAX_DEPTH, the edges of a square
 * cross-section, the edges of the side walls and two radii. The fixture clears and rebuilds one
 * global set of tables before each test, and the tests read it through a reference. One test pins
 * exact values at chosen planes, while the others check relations over the whole range, MAX_DEPTH
 * included.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "view/depth_tables.h"

namespace {

class PerspectiveTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        perspective = PerspectiveTables{};
        buildPerspectiveTables();
    }
    // An alias of the global, not a copy: a later build shows through it.
    const PerspectiveTables& p = perspective;
};

TEST_F(PerspectiveTablesTest, EntriesAtSampleDepths) {
    // In these rows both radii follow the width, rounded down: plane 10 is 210 - 109 = 101 wide,
    // which gives 101 / 4 = 25 for the figure and 101 / 16 = 6 for the ball.
    struct Row {
        int d, leftX, topY, rightX, bottomY, sideTopY, sideBottomY, ballRadius, figureRadius;
    } rows[] = {
        {0, 0, 80, 319, 399, 122, 357, 19, 79},      {1, 6, 86, 313, 393, 126, 353, 19, 76},
        {2, 33, 113, 286, 366, 146, 333, 15, 63},    {3, 52, 132, 267, 347, 160, 319, 13, 53},
        {10, 109, 189, 210, 290, 203, 276, 6, 25},   {19, 132, 212, 187, 267, 220, 259, 3, 13},
        {20, 134, 214, 185, 265, 222, 257, 3, 12},   {21, 135, 215, 184, 264, 223, 256, 3, 12},
        {22, 136, 216, 183, 263, 223, 256, 2, 11},   {50, 152, 232, 167, 247, 235, 244, 0, 3},
        {99, 159, 239, 160, 240, 240, 239, 0, 0},    {100, 159, 239, 160, 240, 239, 240, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.d);
        EXPECT_EQ(p.leftX[r.d], r.leftX);
        EXPECT_EQ(p.topY[r.d], r.topY);
        EXPECT_EQ(p.rightX[r.d], r.rightX);
        EXPECT_EQ(p.bottomY[r.d], r.bottomY);
        EXPECT_EQ(p.sideTopY[r.d], r.sideTopY);
        EXPECT_EQ(p.sideBottomY[r.d], r.sideBottomY);
        EXPECT_EQ(p.ballRadius[r.d], r.ballRadius);
        EXPECT_EQ(p.figureRadius[r.d], r.figureRadius);
    }
}

TEST_F(PerspectiveTablesTest, CrossSectionIsSymmetricAndShrinksToTheCentre) {
    for (int d = 0; d <= MAX_DEPTH; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(p.rightX[d], 319 - p.leftX[d]);
        EXPECT_EQ(p.topY[d], p.leftX[d] + 80);
        EXPECT_EQ(p.bottomY[d], 399 - p.leftX[d]);
        EXPECT_GE(p.rightX[d] - p.leftX[d], 1);
        // The width settles at 1 and never reaches 0, so left and right stay distinct even on the
        // last plane.
        if (d >= 97) EXPECT_EQ(p.rightX[d] - p.leftX[d], 1);
        else EXPECT_GT(p.rightX[d] - p.leftX[d], 1);
        if (d > 0) {
            EXPECT_GE(p.leftX[d], p.leftX[d - 1]);
            EXPECT_LE(p.rightX[d], p.rightX[d - 1]);
        }
    }
    EXPECT_EQ(p.leftX[MAX_DEPTH], 159);
    EXPECT_EQ(p.topY[MAX_DEPTH], 239);
}

TEST_F(PerspectiveTablesTest, FarPlanesNarrowByAtMostOnePixelFromPlaneTwentyOn) {
    const DepthTable* edges[] = {&p.leftX, &p.topY, &p.rightX, &p.bottomY};
    for (const DepthTable* edge : edges) {
        for (int d = 21; d <= MAX_DEPTH; ++d) {
            // Left and top grow with depth while right and bottom fall: from plane 20 to 21 leftX
            // goes 134 to 135 (1) and rightX 185 to 184 (-1).
            const int step = (*edge)[d] - (*edge)[d - 1];
            EXPECT_TRUE(step == 0 || step == 1 || step == -1) << "plane " << d << " step " << step;
        }
        EXPECT_EQ(std::abs((*edge)[20] - (*edge)[19]), 2);
    }
}

TEST_F(PerspectiveTablesTest, SideWallEdgesCrossOnlyOnPlanesNeverDrawn) {
    EXPECT_EQ(p.sideTopY[0], p.topY[0] + 42);
    EXPECT_EQ(p.sideBottomY[0], p.bottomY[0] - 42);
    for (int d = 0; d <= MAX_DEPTH; ++d) {
        const bool crossed = p.sideTopY[d] > p.sideBottomY[d];
        // Plane 99 has 240 over 239 and is crossed; the last plane has 239 over 240 and is not.
        EXPECT_EQ(crossed, d >= 85 && d < MAX_DEPTH) << "plane " << d;
    }
}

TEST_F(PerspectiveTablesTest, RadiiVanishWithDistance) {
    for (int d = 0; d <= MAX_DEPTH; ++d) {
        SCOPED_TRACE(d);
        // Comparing two conditions checks both directions: zero from plane 50 on, and not zero
        // before it.
        EXPECT_EQ(p.ballRadius[d] == 0, d >= 50);
        EXPECT_EQ(p.figureRadius[d] == 0, d >= 85);
    }
}

TEST_F(PerspectiveTablesTest, EveryEntryLiesOnTheScreenAndASecondBuildChangesNothing) {
    // This must be a copy, since the second build writes to the tables p refers to.
    const PerspectiveTables first = p;
    const DepthTable PerspectiveTables::*tables[] = {
        &PerspectiveTables::leftX,    &PerspectiveTables::topY,        &PerspectiveTables::rightX,
        &PerspectiveTables::bottomY,  &PerspectiveTables::sideTopY,    &PerspectiveTables::sideBottomY,
        &PerspectiveTables::ballRadius, &PerspectiveTables::figureRadius,
    };
    buildPerspectiveTables();
    for (const auto table : tables) {
        for (int d = 0; d <= MAX_DEPTH; ++d) {
            EXPECT_GE((p.*table)[d], 0);
            EXPECT_LE((p.*table)[d], 399);
            EXPECT_EQ((p.*table)[d], (first.*table)[d]) << "depth " << d;
        }
    }
}

}  // namespace
