// What each heading means on the grid, one row a heading.
#include <cstdint>

#include <gtest/gtest.h>

#include "maze/game_state.h"
#include "maze/heading.h"

namespace {

TEST(Heading, EachHeadingsStepTurnsAndOpenBit) {
    struct Case {
        const char* name;
        Heading heading;
        // Rows count downwards: a step south adds 1 to y and a step north takes 1 away.
        int16_t stepX, stepY;
        // The rows run clockwise, so each heading's right is the next row's, its left the row
        // before's and its back the one two rows on, wrapping round at the end.
        Heading right, left, back;
        int16_t openBit;
    } cases[] = {
        {"east", HEADING_EAST, 1, 0, HEADING_SOUTH, HEADING_NORTH, HEADING_WEST, OPEN_EAST},
        {"south", HEADING_SOUTH, 0, 1, HEADING_WEST, HEADING_EAST, HEADING_NORTH, OPEN_SOUTH},
        {"west", HEADING_WEST, -1, 0, HEADING_NORTH, HEADING_SOUTH, HEADING_EAST, OPEN_WEST},
        {"north", HEADING_NORTH, 0, -1, HEADING_EAST, HEADING_WEST, HEADING_SOUTH, OPEN_NORTH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stepToward(c.heading).x, c.stepX);
        EXPECT_EQ(stepToward(c.heading).y, c.stepY);
        EXPECT_EQ(rightOf(c.heading), c.right);
        EXPECT_EQ(leftOf(c.heading), c.left);
        EXPECT_EQ(backOf(c.heading), c.back);
        EXPECT_EQ(openBitToward(c.heading), c.openBit);
        // A turn of no quarters has to give back the same heading.
        EXPECT_EQ(turnedClockwise(c.heading, 0), c.heading);
    }
}

}  // namespace
