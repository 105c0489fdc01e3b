// The other player's head: its looks, sizes and the depths where they fade.
#include <gtest/gtest.h>

#include "maze/game_state.h"
#include "platform/draw.h"
#include "platform/colours.h"
#include "platform/screen.h"
#include "test_support.h"
#include "view/opponent_figure.h"
#include "view/depth_tables.h"
#include "view/view_square.h"

namespace {

using enum Look;

// Draws the head on a plain background and reads pixels back. Colours tell the parts apart: yellow
// is the head, black the eyes or the back dot, red the mouth, dark grey the background.
class OpponentFigure : public HeadlessTest {
protected:
    // The tables are built after the base set-up and before any test draws or reads
    // perspective.figureRadius.
    void SetUp() override {
        HeadlessTest::SetUp();
        buildPerspectiveTables();
    }

    // A fresh dark grey view square behind the figure, as in a corridor.
    void drawFigure(int16_t viewer, Heading viewerHeading, Heading otherHeading, int16_t depth) {
        setScreenMode(MODE_HIRES);
        // The fill spans both halves of the screen and is repeated for each figure, so a loop over
        // cases never sees the marks of the case before, and a test can check that the other
        // player's half stays untouched.
        fillBox(0, 80, 639, 399, DARK_GREY);
        drawOpponentFigure(Painter(), halfScreenLeft(viewer), depth, lookBetween(viewerHeading, otherHeading));
    }

    // Eyes, mouth and back dot: whatever is neither head nor background.
    int marksAround(int cx, int r) {
        // The box reaches one pixel past the head's radius on each side, so a mark at the very rim
        // is still counted.
        const int box = r + 1;
        return count(cx - box, 240 - box, cx + box, 240 + box, BLACK) +
               count(cx - box, 240 - box, cx + box, 240 + box, RED);
    }
};

TEST_F(OpponentFigure, LookFollowsHowTheHeadingsMeet) {
    // The sixteen rows are all pairs of four headings: opposite headings show the face, equal ones
    // the back, and a quarter turn shows one side. An east viewer sees a figure heading north as
    // FACING_LEFT.
    struct Case {
        Heading viewer, other;
        Look look;
    } cases[] = {
        {HEADING_EAST, HEADING_WEST, FACE},          {HEADING_WEST, HEADING_EAST, FACE},
        {HEADING_SOUTH, HEADING_NORTH, FACE},        {HEADING_NORTH, HEADING_SOUTH, FACE},
        {HEADING_EAST, HEADING_NORTH, FACING_LEFT},  {HEADING_SOUTH, HEADING_EAST, FACING_LEFT},
        {HEADING_WEST, HEADING_SOUTH, FACING_LEFT},  {HEADING_NORTH, HEADING_WEST, FACING_LEFT},
        {HEADING_EAST, HEADING_SOUTH, FACING_RIGHT}, {HEADING_SOUTH, HEADING_WEST, FACING_RIGHT},
        {HEADING_WEST, HEADING_NORTH, FACING_RIGHT}, {HEADING_NORTH, HEADING_EAST, FACING_RIGHT},
        {HEADING_EAST, HEADING_EAST, BACK},          {HEADING_SOUTH, HEADING_SOUTH, BACK},
        {HEADING_WEST, HEADING_WEST, BACK},          {HEADING_NORTH, HEADING_NORTH, BACK},
    };
    // At depth 1: head radius 76, eyes of radius 19 at (cx +- 38, 202), the
    // mouth or the back dot at (cx, 278).
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "viewer " << c.viewer << ", other " << c.other);
        drawFigure(LEFT_PLAYER, c.viewer, c.other, 1);
        // A face has both eyes, a side look only the eye on the side it faces, and a back none.
        // Where an eye is absent, its place must show the plain head.
        const bool leftEye = c.look == FACE || c.look == FACING_LEFT;
        const bool rightEye = c.look == FACE || c.look == FACING_RIGHT;
        EXPECT_EQ(at(160 - 38, 202), leftEye ? BLACK : YELLOW);
        // This point is 10 across and 10 down from the eye's middle, about 14.1 away and so within
        // the radius of 19. It shows that the eye is filled, not just marked at its middle.
        EXPECT_EQ(at(160 - 38 + 10, 202 + 10), leftEye ? BLACK : YELLOW);
        EXPECT_EQ(at(160 + 38, 202), rightEye ? BLACK : YELLOW);
        EXPECT_EQ(at(160 + 38 - 10, 202 - 10), rightEye ? BLACK : YELLOW);
        EXPECT_EQ(at(160, 278), c.look == FACE ? RED : c.look == BACK ? BLACK : YELLOW);
        EXPECT_EQ(at(160, 240), YELLOW);
    }
}

TEST_F(OpponentFigure, FaceAtDepthOne) {
    drawFigure(LEFT_PLAYER, HEADING_EAST, HEADING_WEST, 1);
    // Head: radius 76 about (160, 240).
    EXPECT_EQ(at(160, 240 - 74), YELLOW);
    EXPECT_EQ(at(160, 240 + 74), YELLOW);
    EXPECT_EQ(at(160 - 74, 240), YELLOW);
    EXPECT_EQ(at(160 + 74, 240), YELLOW);
    // The samples lie 2 pixels to either side of the radius of 76: 74 must be head and 78
    // background, which leaves the exact rim pixel open.
    EXPECT_EQ(at(160, 240 - 78), DARK_GREY);
    EXPECT_EQ(at(160 + 78, 240), DARK_GREY);
    // Eyes of radius 19.
    EXPECT_EQ(at(160 + 38 + 17, 202), BLACK);
    // 21 is past the eye's radius of 19 but still on the head: 59 across and 38 up from its middle
    // is about 70 away, less than 76.
    EXPECT_EQ(at(160 + 38 + 21, 202), YELLOW);
    EXPECT_EQ(at(160 - 38, 202 + 17), BLACK);
    EXPECT_EQ(at(160 - 38, 202 + 21), YELLOW);
    // The mouth: 19 to each side, 9.5 up and down.
    EXPECT_EQ(at(160 + 17, 278), RED);
    EXPECT_EQ(at(160 + 21, 278), YELLOW);
    EXPECT_EQ(at(160, 278 + 7), RED);
    EXPECT_EQ(at(160, 278 + 12), YELLOW);
    EXPECT_EQ(at(160, 278 - 12), YELLOW);
}

TEST_F(OpponentFigure, FaceSizesFollowTheDepth) {
    // In each row the eyes and the mouth sit half the radius from the middle, rounded down. At
    // depth 2 the radius is 63, so the offset is 31, the eyes are at 240 - 31 = 209 and the mouth
    // at 240 + 31 = 271.
    struct Case {
        int16_t depth;
        int eyeOffset, eyeY, mouthY, radius;
    } cases[] = {
        {2, 31, 209, 271, 63}, {5, 20, 220, 260, 40}, {10, 12, 228, 252, 25}, {20, 6, 234, 246, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        drawFigure(LEFT_PLAYER, HEADING_SOUTH, HEADING_NORTH, c.depth);
        EXPECT_EQ(at(160 - c.eyeOffset, c.eyeY), BLACK);
        EXPECT_EQ(at(160 + c.eyeOffset, c.eyeY), BLACK);
        EXPECT_EQ(at(160, c.mouthY), RED);
        EXPECT_EQ(at(160, 240), YELLOW);
        // Here the rim is held to the pixel: one inside the radius is head, one outside is
        // background.
        EXPECT_EQ(at(160, 240 - c.radius + 1), YELLOW);
        EXPECT_EQ(at(160, 240 - c.radius - 1), DARK_GREY);
        EXPECT_EQ(at(160 - c.radius - 1, 240), DARK_GREY);
    }
}

TEST_F(OpponentFigure, BackDotAtDepthThree) {
    // A head of radius 53 and a dot of radius 13 / 4.0 = 3.25 at (cx, 266).
    drawFigure(LEFT_PLAYER, HEADING_EAST, HEADING_EAST, 3);
    EXPECT_EQ(at(160, 266), BLACK);
    EXPECT_EQ(at(160 + 2, 266), BLACK);
    EXPECT_EQ(at(160, 266 - 2), BLACK);
    EXPECT_EQ(at(160 + 5, 266), YELLOW);
    EXPECT_EQ(at(160, 266 + 5), YELLOW);
    EXPECT_EQ(at(160, 240 - 51), YELLOW);
    EXPECT_EQ(at(160, 240 - 55), DARK_GREY);
    // The large box holds the whole head, the small one just the 11 by 11 pixels about the dot.
    // Equal counts mean that no other black, such as an eye, is on the head.
    EXPECT_EQ(count(100, 180, 220, 300, BLACK), count(155, 261, 165, 271, BLACK));

    // At depth 1 the dot's radius is 19 / 4.0 = 4.75, reaching the fifth pixel out.
    drawFigure(LEFT_PLAYER, HEADING_EAST, HEADING_EAST, 1);
    EXPECT_EQ(at(160 + 5, 278), BLACK);
    EXPECT_EQ(at(160 - 5, 278), BLACK);
    EXPECT_EQ(at(160 + 7, 278), YELLOW);
}

TEST_F(OpponentFigure, MarksStopAtTheirDepths) {
    // Eyes and mouth are last seen at depth 59, the back dot already at 39. The rows at 84 and 90
    // check that the marks do not come back further out.
    struct Case {
        Heading other;  // the viewer faces east
        int16_t depth;
        bool marked;
    } cases[] = {
        {HEADING_WEST, 59, true},   {HEADING_WEST, 60, false},  {HEADING_NORTH, 45, true},
        {HEADING_NORTH, 59, true},  {HEADING_NORTH, 60, false}, {HEADING_SOUTH, 59, true},
        {HEADING_SOUTH, 60, false}, {HEADING_EAST, 39, true},   {HEADING_EAST, 40, false},
        {HEADING_WEST, 84, false},  {HEADING_EAST, 90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "other " << c.other << " at depth " << c.depth);
        drawFigure(LEFT_PLAYER, HEADING_EAST, c.other, c.depth);
        const int r = perspective.figureRadius[c.depth];
        EXPECT_EQ(marksAround(160, r) > 0, c.marked);
        EXPECT_EQ(at(160, 240), YELLOW);
    }
}

TEST_F(OpponentFigure, BeyondDepth84TheHeadIsASinglePoint) {
    drawFigure(LEFT_PLAYER, HEADING_EAST, HEADING_WEST, 85);
    EXPECT_EQ(at(160, 240), YELLOW);
    EXPECT_EQ(count(150, 230, 170, 250, YELLOW), 1);
}

TEST_F(OpponentFigure, HeadCoversWhatLiesBehindIt) {
    // This test paints its own background instead of calling drawFigure, because it needs things
    // behind the head: a line through its middle and a circle reaching 65 below it, well within
    // the radius of 76.
    setScreenMode(MODE_HIRES);
    fillBox(0, 80, 319, 399, DARK_GREY);
    drawLine(0, 240, 319, 240, BLACK);
    drawCircle(160, 300, 5, WHITE);
    drawOpponentFigure(Painter(), halfScreenLeft(LEFT_PLAYER), 1, lookBetween(HEADING_EAST, HEADING_EAST));
    // From 90 to 230 inclusive is 141 pixels, so the line is covered without a gap; the back dot
    // lies lower and does not touch this row.
    EXPECT_EQ(count(160 - 70, 240, 160 + 70, 240, YELLOW), 141);
    EXPECT_EQ(count(150, 290, 170, 310, WHITE), 0);
    // At 80 from the middle the line is outside the head and must survive: the figure covers its
    // own disc, not a box around it.
    EXPECT_EQ(at(160 - 80, 240), BLACK);
}

TEST_F(OpponentFigure, RightPlayerSeesItInTheMiddleOfHisHalf) {
    drawFigure(RIGHT_PLAYER, HEADING_NORTH, HEADING_SOUTH, 1);
    EXPECT_EQ(at(480 - 38, 202), BLACK);
    EXPECT_EQ(at(480 + 38, 202), BLACK);
    EXPECT_EQ(at(480, 278), RED);
    EXPECT_EQ(at(480, 240), YELLOW);
    // The left half is 320 by 320 pixels, and every one must still be background: nothing of the
    // right player's figure may spill over.
    EXPECT_EQ(count(0, 80, 319, 399, DARK_GREY), 320 * 320);
}

}  // namespace
