/*
 * Draws lines, boxes, circles, fills, sprites and rows of windows on a screen in memory and checks
 * the pixels that result. Most tests clear the screen, draw in a colour not otherwise in use, and
 * then collect, count or measure the pixels of that colour. Others draw the same picture in two
 * ways and compare the whole screens. Fills depend on the outlines drawn before them, so the order
 * of the drawing calls matters in those tests. The last test swaps in a host of its own to count
 * how often it is told of drawing, and must put the former one back.
 */
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <set>
#include <utility>
#include <vector>

#include "platform/colours.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "test_support.h"

namespace {

using Pixel = std::pair<int, int>;

// Helpers that read the screen back. They look at the current screen at each call, so they follow
// a change of screen mode.
class DrawTest : public HeadlessTest {
protected:
    // Every pixel of the given colour.
    static std::set<Pixel> pixelsOf(int colour) {
        // A set has no memory of drawing order, so two shapes drawn in different ways compare
        // equal when they cover the same pixels.
        std::set<Pixel> found;
        const Screen& s = screen();
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                if (at(x, y) == colour) found.insert({x, y});
            }
        }
        return found;
    }

    // The four sides are inclusive: a single pixel has left equal to right and top equal to
    // bottom.
    struct Extent {
        int left, top, right, bottom;
    };
    // The smallest box around every pixel of the colour, within a window.
    static Extent extentOf(int colour, Extent window = {0, 0, 639, 479}) {
        const Screen& s = screen();
        // The box starts inside out, so the first pixel found sets all four sides. If there is
        // none it stays so, with left at 10000 and right at -10000.
        Extent e{10000, 10000, -10000, -10000};
        // The far sides are cut to the screen, which lets the default window serve the small
        // screen too. The near sides are not, so a window must not start below 0.
        for (int y = window.top; y <= std::min<int>(window.bottom, s.height - 1); ++y) {
            for (int x = window.left; x <= std::min<int>(window.right, s.width - 1); ++x) {
                if (s.pixels[static_cast<std::size_t>(y * s.width + x)] != colour) continue;
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
        }
        return e;
    }

    // Uses the same inclusive window as extentOf, and cuts it to the screen in the same way.
    static int countOf(int colour, Extent window = {0, 0, 639, 479}) {
        const Screen& s = screen();
        int count = 0;
        for (int y = window.top; y <= std::min<int>(window.bottom, s.height - 1); ++y) {
            for (int x = window.left; x <= std::min<int>(window.right, s.width - 1); ++x) {
                count += s.pixels[static_cast<std::size_t>(y * s.width + x)] == colour;
            }
        }
        return count;
    }
};

// ---- lines ----

struct LineCase {
    // The two ends of a line; the box tests use it for two opposite corners.
    int16_t x1, y1, x2, y2;
};

TEST_F(DrawTest, LinesInEveryOctantIncludeBothEndsAndStepWithoutGaps) {
    // Eight slopes come first, one for each octant, then a horizontal, a vertical and two
    // diagonals, and last a line of a single point.
    const LineCase cases[] = {
        {100, 100, 130, 110}, {100, 100, 110, 130}, {100, 100, 90, 130}, {100, 100, 70, 110},
        {100, 100, 70, 90},   {100, 100, 90, 70},   {100, 100, 110, 70}, {100, 100, 130, 90},
        {100, 100, 140, 100}, {100, 100, 100, 60},  {100, 100, 120, 120}, {100, 100, 80, 120},
        {5, 5, 5, 5},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        clearScreen();
        drawLine(c.x1, c.y1, c.x2, c.y2, 12);
        const std::set<Pixel> forward = pixelsOf(12);
        EXPECT_TRUE(forward.count({c.x1, c.y1}));
        EXPECT_TRUE(forward.count({c.x2, c.y2}));
        // From (100, 100) to (130, 110) the longer distance is 30, so the line has 31 pixels, both
        // ends included.
        const int length = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
        EXPECT_EQ(static_cast<int>(forward.size()), length + 1);
        // One pixel per step along the major axis, each touching the next.
        for (auto [x, y] : forward) {
            // The far end is left out, which also lets the line of one point pass: its sole pixel
            // has no neighbour.
            if (x == c.x2 && y == c.y2) continue;
            int neighbours = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // The pixel itself, at dx = dy = 0, does not count as its own neighbour.
                    // Diagonal ones do, so a step may go sideways and down at once.
                    if ((dx || dy) && forward.count({x + dx, y + dy})) ++neighbours;
                }
            }
            EXPECT_GE(neighbours, 1) << x << "," << y;
        }
        // Where a line falls exactly between two pixels, rounding could go one way forwards and
        // the other way backwards. Comparing the whole sets catches that.
        clearScreen();
        drawLine(c.x2, c.y2, c.x1, c.y1, 12);
        EXPECT_EQ(pixelsOf(12), forward) << "a line must not depend on its direction";
    }
}

TEST_F(DrawTest, LinesAreClippedToTheScreen) {
    // Of the columns -50 to 700, those from 0 to 639 are on the screen: 640 pixels.
    drawLine(-50, 10, 700, 10, 3);
    EXPECT_EQ(countOf(3), 640);
    clearScreen();
    // The diagonal enters the screen at (0, 0) and ends at (10, 10), which leaves 11 of its 21
    // pixels. Clipping must not move the rest off the diagonal.
    drawLine(-10, -10, 10, 10, 3);
    EXPECT_EQ(countOf(3), 11);
    EXPECT_EQ(getPixel(0, 0), 3);
    EXPECT_EQ(getPixel(10, 10), 3);
}

// ---- boxes ----

TEST_F(DrawTest, BoxesTakeTheirCornersInAnyOrder) {
    // The same box, columns 10 to 50 and rows 20 to 60, given by each of its corners in turn.
    const LineCase corners[] = {{10, 20, 50, 60}, {50, 60, 10, 20}, {50, 20, 10, 60}, {10, 60, 50, 20}};
    for (const LineCase& c : corners) {
        clearScreen();
        drawBox(c.x1, c.y1, c.x2, c.y2, 4);
        const std::set<Pixel> outline = pixelsOf(4);
        // Both corners belong to the box, so it is 41 pixels wide and high: two rows of 41, and
        // two columns of 39 between them, 160 in all.
        EXPECT_EQ(outline.size(), 2u * 41 + 2u * 39);
        for (Pixel corner : {Pixel{10, 20}, Pixel{50, 20}, Pixel{10, 60}, Pixel{50, 60}}) {
            EXPECT_TRUE(outline.count(corner));
        }
        EXPECT_EQ(getPixel(30, 40), 0);

        clearScreen();
        fillBox(c.x1, c.y1, c.x2, c.y2, 6);
        EXPECT_EQ(countOf(6), 41 * 41);
        EXPECT_EQ(extentOf(6).left, 10);
        EXPECT_EQ(extentOf(6).bottom, 60);
    }
}

TEST_F(DrawTest, ColourMinusOneIsTheTextColour) {
    // A text colour is chosen first, so that -1 has a known meaning for the four shapes that
    // follow.
    setTextColor(13);
    fillBox(0, 0, 9, 9, -1);
    drawBox(20, 20, 29, 29, -1);
    drawLine(40, 0, 49, 0, -1);
    drawCircle(100, 100, 5, -1);
    EXPECT_EQ(getPixel(5, 5), 13);
    EXPECT_EQ(getPixel(20, 29), 13);
    EXPECT_EQ(getPixel(49, 0), 13);
    EXPECT_EQ(getPixel(105, 100), 13);
    EXPECT_EQ(countOf(15), 0);
}

TEST_F(DrawTest, FillBoxIsClippedToTheScreen) {
    // Rows 470 to 479 are what remains on the screen, 10 rows over the full width of 640.
    fillBox(-100, 470, 1000, 900, 2);
    EXPECT_EQ(countOf(2), 640 * 10);
    // This box lies wholly to the right of the screen. Clipping must drop it, not squeeze it into
    // the last column.
    fillBox(700, 0, 800, 10, 3);
    EXPECT_EQ(countOf(3), 0);
}

// ---- circles ----

TEST_F(DrawTest, RadiusZeroSetsOnlyTheCentre) {
    // Radii below one half round to 0. With an arc the centre is still set, although the arc
    // covers just a part of the turn.
    for (float radius : {0.0f, 0.3f, 0.49f}) {
        clearScreen();
        drawCircle(200, 150, radius, 7);
        EXPECT_EQ(pixelsOf(7), (std::set<Pixel>{{200, 150}})) << radius;
        clearScreen();
        drawCircle(200, 150, radius, 7, Arc{4.0f, 5.4f});
        EXPECT_EQ(pixelsOf(7), (std::set<Pixel>{{200, 150}})) << radius;
    }
}

TEST_F(DrawTest, FullCircleReachesItsRadiusInEveryDirection) {
    // The reach is the radius rounded to whole pixels: 3.25 gives 3 and 4.75 gives 5.
    struct Case {
        float radius;
        int reach;
    };
    for (Case c : {Case{10, 10}, Case{2, 2}, Case{79, 79}, Case{3.25f, 3}, Case{4.75f, 5}}) {
        clearScreen();
        drawCircle(320, 240, c.radius, 14);
        const std::set<Pixel> ring = pixelsOf(14);
        const Extent e = extentOf(14);
        EXPECT_EQ(e.left, 320 - c.reach) << c.radius;
        EXPECT_EQ(e.right, 320 + c.reach) << c.radius;
        EXPECT_EQ(e.top, 240 - c.reach) << c.radius;
        EXPECT_EQ(e.bottom, 240 + c.reach) << c.radius;
        // The extent alone could be met by pixels anywhere along a side, so the four points
        // straight out from the centre are checked as well.
        for (Pixel p : {Pixel{320 - c.reach, 240}, Pixel{320 + c.reach, 240}, Pixel{320, 240 - c.reach},
                        Pixel{320, 240 + c.reach}}) {
            EXPECT_TRUE(ring.count(p)) << c.radius;
        }
        EXPECT_FALSE(ring.count({320, 240}));
    }
}

// Angles are in radians, from the rightward direction counterclockwise as seen on the screen,
// where rows grow downwards. The smile's 4.0 to 5.4 lies around 3 pi / 2 (4.71), the bottom, and
// the frown's 0.9 to 2.2 around pi / 2 (1.57), the top.
TEST_F(DrawTest, SmileAndFrownArcsRunCounterClockwiseOnTheScreen) {
    struct Case {
        const char* name;
        int16_t cy;
        Arc arc;
        std::vector<Pixel> in;
        std::vector<Pixel> out;
    };
    const int16_t cx = 160;
    // The points in the first list must be painted. Those in the second must not: the pixels just
    // past the two ends of the arc, the point opposite the mouth, and the far left and right of
    // the full circle.
    const Case cases[] = {
        {"smile", 448, {4.0f, 5.4f},
         {{cx - 5, 454}, {cx - 4, 455}, {cx, 456}, {cx + 4, 455}, {cx + 5, 454}},
         {{cx - 6, 453}, {cx + 6, 453}, {cx, 440}, {cx - 8, 448}, {cx + 8, 448}}},
        {"frown", 461, {0.9f, 2.2f},
         {{cx + 5, 455}, {cx + 4, 454}, {cx, 453}, {cx - 4, 454}, {cx - 5, 455}},
         {{cx + 6, 456}, {cx - 6, 456}, {cx, 469}, {cx - 8, 461}, {cx + 8, 461}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreen();
        drawCircle(cx, c.cy, 8, 4, c.arc);
        const std::set<Pixel> mouth = pixelsOf(4);
        for (Pixel p : c.in) EXPECT_TRUE(mouth.count(p)) << p.first - cx << "," << p.second;
        for (Pixel p : c.out) EXPECT_FALSE(mouth.count(p)) << p.first - cx << "," << p.second;
        const Extent e = extentOf(4);
        // The ends of the smile lie at 8 cos 4.0 = -5.2 and 8 cos 5.4 = 5.1 from the centre, which
        // round to 5 columns on either side.
        EXPECT_EQ(e.left, cx - 5);
        EXPECT_EQ(e.right, cx + 5);
    }
}

TEST_F(DrawTest, ArcWithEndBeforeStartWrapsThroughTheRightwardDirection) {
    // The arc runs from 5.5 up to a full turn, 6.28, and on from 0 to 0.8, so it crosses angle 0
    // and none of the three other axes.
    drawCircle(100, 100, 10, 9, Arc{5.5f, 0.8f});
    EXPECT_EQ(getPixel(110, 100), 9);  // angle 0
    EXPECT_EQ(getPixel(90, 100), 0);   // angle pi
    EXPECT_EQ(getPixel(100, 90), 0);   // angle pi / 2
    EXPECT_EQ(getPixel(100, 110), 0);  // angle 3 pi / 2
    clearScreen();
    // A short arc around the top, pi / 2: its ends are less than 2 columns from the centre, and it
    // stays in the topmost row.
    drawCircle(100, 100, 10, 9, Arc{1.4f, 1.7f});
    EXPECT_EQ(getPixel(100, 90), 9);
    const Extent e = extentOf(9);
    EXPECT_GE(e.left, 97);
    EXPECT_LE(e.right, 103);
    EXPECT_EQ(e.bottom, 90);
}

TEST_F(DrawTest, AspectSetsTheVerticalRadiusOverTheHorizontal) {
    struct Case {
        float radius, aspect;
        int halfWidth, halfHeight;
    };
    // The given radius is that of the longer axis. An aspect of 0.5 keeps the width and halves the
    // height, 19 to 9.5, rounded to 10; an aspect of 2 keeps the height of 10 and halves the width
    // to 5. With radius 1 the half pixel rounds up to 1.
    for (Case c : {Case{19, 0.5f, 19, 10}, Case{10, 0.5f, 10, 5}, Case{10, 2.0f, 5, 10}, Case{1, 0.5f, 1, 1},
                   Case{40, 0.25f, 40, 10}}) {
        clearScreen();
        drawCircle(320, 240, c.radius, 4, FULL_CIRCLE, c.aspect);
        const Extent e = extentOf(4);
        EXPECT_EQ(e.right - 320, c.halfWidth) << c.radius << " aspect " << c.aspect;
        EXPECT_EQ(320 - e.left, c.halfWidth) << c.radius << " aspect " << c.aspect;
        EXPECT_EQ(e.bottom - 240, c.halfHeight) << c.radius << " aspect " << c.aspect;
        EXPECT_EQ(240 - e.top, c.halfHeight) << c.radius << " aspect " << c.aspect;
    }
}

TEST_F(DrawTest, CirclesReachingOffTheScreenAreClipped) {
    // Three quarters of this circle lie off the screen, yet the points it has on the top and left
    // edges must still be drawn.
    drawCircle(0, 0, 50, 5);
    EXPECT_EQ(getPixel(50, 0), 5);
    EXPECT_EQ(getPixel(0, 50), 5);
    const Extent e = extentOf(5);
    EXPECT_EQ(e.left, 0);
    EXPECT_EQ(e.top, 0);
    clearScreen();
    drawCircle(320, 240, 1e9f, 5);  // no pixel of it is on the screen
    // A radius that is not a number must neither hang nor fill the screen; the count below shows
    // that it sets a single pixel.
    drawCircle(320, 240, std::nanf(""), 6);
    EXPECT_EQ(countOf(5), 0);
    EXPECT_EQ(countOf(6), 1);
    // The arc is a little longer than a whole turn, 6.2832 against 6.28319. Taking the excess
    // alone would leave a sliver of the circle.
    drawCircle(100, 100, 10, 7, Arc{1.0f, 1.0f + 6.2832f});
    const int wrapped = countOf(7);
    clearScreen();
    drawCircle(100, 100, 10, 7);
    EXPECT_EQ(wrapped, countOf(7)) << "an arc of a whole turn is the full circle";
}

// No aspect is passed, so the screen mode's own is used;
// FullCircleReachesItsRadiusInEveryDirection shows that it is 1 on the large screen.
TEST_F(DrawTest, CirclesOnTheSmallScreenAreFlattenedToLookRound) {
    setScreenMode(MODE_LORES);
    drawCircle(160, 100, 12, 4);
    const Extent e = extentOf(4);
    EXPECT_EQ(e.right - 160, 12);
    EXPECT_EQ(e.bottom - 100, 10);  // 12 x 5/6
}

// A filled circle is its outline and what a fill from the centre paints
// inside it, for every radius and aspect the game draws with, on the screen
// and across its edges.
TEST_F(DrawTest, FilledCirclesAreTheOutlineAndTheFillInsideIt) {
    // One centre in the middle, one near the top left corner and one near the bottom right, so
    // that larger circles are cut by two or more edges.
    for (const Pixel& centre : {Pixel{320, 240}, Pixel{3, 5}, Pixel{636, 477}}) {
        const auto cx = static_cast<int16_t>(centre.first);
        const auto cy = static_cast<int16_t>(centre.second);
        for (const float aspect : {1.0f, 0.5f, 5.0f / 6, 2.0f}) {
            // A quarter is exact in binary, so the loop meets 90 itself: 361 radii for each centre
            // and aspect.
            for (float radius = 0; radius <= 90; radius += 0.25f) {
                // The ground is painted in colour 8, so that a pixel wrongly set to 0 would show
                // up as well.
                fillBox(0, 0, 639, 479, 8);
                drawCircle(cx, cy, radius, 14, FULL_CIRCLE, aspect);
                // Paint and border are the same colour here. For the smallest radii the centre
                // already belongs to the outline, and the fill then changes nothing.
                floodFill(cx, cy, 14, 14);
                // A copy, since the second drawing goes to the same screen.
                const std::vector<uint8_t> flooded = screen().pixels;
                fillBox(0, 0, 639, 479, 8);
                fillCircle(cx, cy, radius, 14, aspect);
                ASSERT_EQ(screen().pixels, flooded) << "radius " << radius << " aspect " << aspect << " at (" << cx
                                                    << ", " << cy << ")";
            }
        }
    }
}

// The outline must be closed for 4-connected fills: a fill from outside must
// not reach the centre, and a fill from the centre must stay inside.
TEST_F(DrawTest, CircleOutlinesHoldFillsInAndOut) {
    // No value stands for the aspect of the screen mode.
    for (std::optional<float> aspect : {std::optional<float>{}, std::optional<float>{0.5f},
                                        std::optional<float>{2.0f}, std::optional<float>{5.0f / 6}}) {
        // Small radii go in steps of a quarter, where each step can change the shape of the
        // outline; from 24 on the steps are 2.75.
        for (float radius = 0.75f; radius <= 80; radius += radius < 24 ? 0.25f : 2.75f) {
            // Only the window around the circle is looked at; its frame keeps
            // the outside fill within it.
            const int16_t left = 150, top = 70, right = 490, bottom = 410;
            const Extent window{left, top, right, bottom};
            clearScreen();
            // The frame has the border colour of the fills, so the outer one stops there.
            drawBox(left, top, right, bottom, 1);
            drawCircle(320, 240, radius, 1, FULL_CIRCLE, aspect);
            // Measured one pixel within the frame, which has the same colour as the ring and would
            // otherwise be taken for it.
            const Extent ring = extentOf(1, {window.left + 1, window.top + 1, window.right - 1, window.bottom - 1});
            // The centre is filled first. Should the ring have a gap, the outer fill would pass
            // over the inner paint, as that is not the border colour, and the centre would read 2
            // instead of 3.
            floodFill(320, 240, 3, 1);
            floodFill(left + 1, top + 1, 2, 1);
            // A difference of 2 means three pixels across, the least that leaves one between two
            // sides of the ring. Smaller rings have no inside to check.
            const bool hasInside = ring.right - ring.left >= 2 && ring.bottom - ring.top >= 2;
            if (hasInside) {
                ASSERT_EQ(getPixel(320, 240), 3) << radius << " aspect " << aspect.value_or(1);
                const Extent inside = extentOf(3, window);
                ASSERT_GT(inside.left, ring.left) << radius << " aspect " << aspect.value_or(1);
                ASSERT_LT(inside.right, ring.right) << radius << " aspect " << aspect.value_or(1);
                ASSERT_GT(inside.top, ring.top) << radius << " aspect " << aspect.value_or(1);
                ASSERT_LT(inside.bottom, ring.bottom) << radius << " aspect " << aspect.value_or(1);
            }
            // Nothing unpainted may remain: a pixel in the window is frame, ring, inside or
            // outside. A pocket cut off from both fills would be found here.
            ASSERT_EQ(countOf(0, window), 0) << radius << " aspect " << aspect.value_or(1);
        }
    }
}

TEST_F(DrawTest, LifeFaceFillsStayInsideTheirOutlines) {
    const int cx = 160;
    drawCircle(cx, 450, 10, 14);
    // The face must be filled before the eyes are drawn, as the fill would otherwise have to find
    // its way around their rings.
    floodFill(cx, 450, 14, 14);
    drawCircle(cx - 5, 445, 2, 0);
    drawCircle(cx + 5, 445, 2, 0);
    floodFill(cx - 5, 445, 8, 0);
    floodFill(cx + 5, 445, 8, 0);
    const Extent face = extentOf(14);
    EXPECT_EQ(face.left, cx - 10);
    EXPECT_EQ(face.bottom, 460);
    const std::set<Pixel> eyes = pixelsOf(8);
    EXPECT_EQ(eyes.size(), 2u * 9) << "each eye is the 3 x 3 inside its ring";
    // The eyes are centred 5 columns to either side and reach 2 further in, so the column between
    // them keeps the colour of the face.
    EXPECT_EQ(getPixel(cx, 445), 14);
}

// ---- flood fill ----

TEST_F(DrawTest, FillDoesNotLeakThroughADiagonalWall) {
    // The wall is the diagonal x + y = 200, whose pixels touch at their corners alone. A fill that
    // stepped diagonally would slip between them.
    drawLine(0, 200, 200, 0, 1);
    floodFill(0, 0, 2, 1);
    EXPECT_EQ(getPixel(10, 10), 2);
    // Two pixels close to the wall's upper end: 199 + 0 is just within it and 200 + 1 just beyond.
    EXPECT_EQ(getPixel(199, 0), 2);
    EXPECT_EQ(getPixel(200, 1), 0);
    EXPECT_EQ(getPixel(300, 300), 0);
    // The rows before the wall hold 200, 199 and so on down to 1 pixels, 20100 together.
    EXPECT_EQ(countOf(2), 200 * 201 / 2);
}

TEST_F(DrawTest, FillPassesAnOrthogonalGapOfOnePixel) {
    drawLine(300, 0, 300, 479, 1);
    // Opens one pixel of the wall. The fill has to find it and go on to the far side, leaving
    // unpainted the 479 pixels that still stand.
    setPixel(300, 250, 0);
    floodFill(0, 0, 2, 1);
    EXPECT_EQ(getPixel(639, 479), 2);
    EXPECT_EQ(countOf(2), 640 * 480 - 479);
}

TEST_F(DrawTest, FillCoversTheWholeScreen) {
    // The border colour is nowhere on the screen, so the edges alone stop the fill.
    floodFill(320, 240, 5, 15);
    EXPECT_EQ(countOf(5), 640 * 480);
    // Paint and border may be the same colour; none of it is on the screen yet, and a start in a
    // corner must reach the rest.
    floodFill(0, 479, 6, 6);
    EXPECT_EQ(countOf(6), 640 * 480);
}

TEST_F(DrawTest, FillWindsThroughAComb) {
    // Teeth in every other column, joined along the bottom: the most runs a
    // screen can hold.
    for (int16_t x = 1; x < 640; x += 2) drawLine(x, 0, x, 478, 1);
    floodFill(0, 0, 2, 1);
    // 320 teeth of 479 pixels stay. The gaps between them are joined by the bottom row alone, so
    // the fill goes down one and up the next, 320 times.
    EXPECT_EQ(countOf(2), 640 * 480 - 320 * 479);
    EXPECT_EQ(countOf(0), 0);
}

TEST_F(DrawTest, FillPaintsThroughPixelsThatAlreadyHaveThePaintColour) {
    drawBox(100, 100, 300, 300, 1);
    // The band runs from the top wall to the bottom one, so there is no way around it. A fill that
    // took painted pixels for finished would never reach the right-hand part.
    fillBox(150, 101, 160, 299, 2);  // a band of the paint colour across the inside
    floodFill(120, 200, 2, 1);
    EXPECT_EQ(getPixel(299, 299), 2);
    EXPECT_EQ(countOf(2), 199 * 199);
    EXPECT_EQ(getPixel(50, 50), 0);
}

TEST_F(DrawTest, FillSeededOnTheBorderColourPaintsNothing) {
    drawBox(100, 100, 300, 300, 1);
    // The seed is on the left wall. A fill from there must not start, not even when paint and
    // border are the same colour, as in the next call.
    floodFill(100, 200, 2, 1);
    EXPECT_EQ(countOf(2), 0);
    floodFill(100, 200, 1, 1);
    EXPECT_EQ(countOf(1), 4 * 200);
    // Seeds off the screen, one to the left and one a row below the last, are ignored.
    floodFill(-1, 5, 2, 1);
    floodFill(5, 480, 2, 1);
    EXPECT_EQ(countOf(2), 0);
}

TEST_F(DrawTest, RepeatedFillsEachPaintTheirWholeRegion) {
    // More fills than the visited marks have generations, on rows used at
    // different rates, and on both screen widths.
    auto insideOf = [](int top, int colour) {
        // Counts inside a box of columns 10 to 30 that begins at the given row: 19 rows of 19
        // pixels, without the walls.
        int count = 0;
        for (int y = top + 1; y < top + 20; ++y) {
            for (int x = 11; x < 30; ++x) count += at(x, y) == colour;
        }
        return count;
    };
    for (ScreenMode mode : {MODE_HIRES, MODE_LORES, MODE_HIRES}) {
        setScreenMode(mode);
        drawBox(10, 10, 30, 30, 1);
        drawBox(10, 40, 30, 60, 1);
        for (int i = 0; i < 600; ++i) {
            // The paint changes at each turn, so a pixel that a fill misses keeps the colour of
            // the one before and the count falls short of 361.
            const auto paint = static_cast<int16_t>(2 + i % 2);
            floodFill(20, 20, paint, 1);
            ASSERT_EQ(insideOf(10, paint), 19 * 19) << "fill " << i << " mode " << mode;
            // The lower box is filled at every seventh turn, so its rows are visited far less
            // often than those of the upper one.
            if (i % 7 == 0) {
                floodFill(20, 50, paint, 1);
                ASSERT_EQ(insideOf(40, paint), 19 * 19) << "fill " << i << " mode " << mode;
            }
        }
    }
}

// A fill must pass pixels that an earlier fill painted, however many fills
// lie between them: a wall between two rooms falls after the first room is
// painted, and the same paint must then flow from the first room into the other.
TEST_F(DrawTest, FillPassesPixelsPaintedAnyNumberOfFillsBefore) {
    for (ScreenMode between : {MODE_HIRES, MODE_LORES}) {
        // Each number of fills from 0 to 519 is tried, since a fault in reusing old marks could
        // appear at one certain distance and at no other.
        for (int fillsBetween = 0; fillsBetween < 520; ++fillsBetween) {
            setScreenMode(MODE_HIRES);
            drawBox(10, 10, 60, 30, 1);
            // Divides the box into two rooms. The first fill paints the left one alone.
            drawLine(35, 10, 35, 30, 1);
            floodFill(20, 20, 2, 1);
            if (between != MODE_HIRES) setScreenMode(between);
            drawBox(100, 100, 104, 104, 1);
            // These fills stay in a small box elsewhere, so they use up turns without touching the
            // two rooms.
            for (int i = 0; i < fillsBetween; ++i) floodFill(102, 102, static_cast<int16_t>(3 + i % 2), 1);
            // After the trip to the other mode the picture is drawn anew. The left room gets its
            // paint from a box and not from a fill, so that whatever the fills remember is still
            // from before.
            if (between != MODE_HIRES) {
                setScreenMode(MODE_HIRES);
                drawBox(10, 10, 60, 30, 1);
                fillBox(11, 11, 34, 29, 2);
            }
            // Colour 8 is neither border nor paint, so the wall no longer stops a fill. The line
            // stays between the box's own walls, which must remain whole.
            drawLine(35, 11, 35, 29, 8);
            floodFill(20, 20, 2, 1);
            ASSERT_EQ(getPixel(50, 20), 2) << fillsBetween << " fills between, mode " << between;
        }
    }
}

}  // namespace

// ---- sprites and batches ----

TEST_F(DrawTest, CircleSpritesSetThePixelsOfTheirFillAndOutline) {
    // No outline colour means that the sprite is the filled disc alone.
    struct Case {
        float radius;
        std::optional<int16_t> outline;
        float aspect;
    };
    const Case cases[] = {
        {0, RED, 1},    {0.4f, std::nullopt, 1}, {1, RED, 1},        {2.5f, RED, 1}, {7, std::nullopt, 1},
        {20, RED, 1},   {80, std::nullopt, 1},   {6, std::nullopt, 0.5f}, {13, RED, 0.5f},
        {9, RED, 1.6f}, {0.75f, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " aspect " << c.aspect);
        clearScreen();
        fillCircle(300, 240, c.radius, WHITE, c.aspect);
        // The outline goes over the fill, as the two share pixels and the outline's colour must
        // win.
        if (c.outline) drawCircle(300, 240, c.radius, *c.outline, FULL_CIRCLE, c.aspect);
        const std::vector<uint8_t> drawn = screen().pixels;
        clearScreen();
        // A sprite is placed by its centre, the same point that the circle calls take.
        Painter().sprite(circleSprite(c.radius, WHITE, c.outline, c.aspect), 300, 240);
        ASSERT_EQ(screen().pixels, drawn);
    }
}

TEST_F(DrawTest, SpritesAreClippedToTheScreen) {
    const Sprite disc = circleSprite(20, WHITE, std::nullopt);
    // With radius 20 the disc covers columns -15 to 25 and rows 450 to 490, so it is cut at the
    // left and at the bottom.
    fillCircle(5, 470, 20, WHITE);
    const std::vector<uint8_t> drawn = screen().pixels;
    clearScreen();
    Painter().sprite(disc, 5, 470);
    EXPECT_EQ(screen().pixels, drawn);
}

// Rows of two windows each, sliding either way, under a mask, on the screen
// and across each of its edges: every pixel as the windows and the mask give
// it, where it lies on the screen, and nothing else touched.
TEST_F(DrawTest, WindowRowsCopyTheirWindowsUnderTheirMask) {
    // Each row is two halves of equal width side by side, starting at column x; the slide is how
    // far the windows move from one row to the next.
    struct Case {
        int x, top, half, count, slide;
    };
    // The first three lie on the screen, the second of them reaching exactly to its right edge.
    // The others cross the left edge, the right and bottom edges together, and the top.
    const Case cases[] = {
        {0, 80, 160, 320, 1}, {320, 81, 160, 159, -1}, {7, 3, 33, 5, 1},
        {-20, 10, 40, 4, -1}, {610, 470, 32, 20, 1},   {100, -3, 64, 6, -1},
    };
    std::vector<uint8_t> pattern(1024);
    // Values run from 1 to 15, so 0 can come from the mask alone. Neighbours differ, so a window
    // that is off by one column is noticed.
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(1 + (i * 7) % 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " top " << c.top << " half " << c.half << " slide " << c.slide);
        // Each row's windows, as the slide moves them from the first row's;
        // the mask black at both ends and at columns spread between, each
        // half's first and last among them.
        const auto leftWindow = [&](int i) { return pattern.data() + 340 + c.slide * i; };
        // The right window moves against the left one. The furthest read is in the second case:
        // row 158 starts at 680 + 158 = 838 and ends at 997, within the 1024 bytes.
        const auto rightWindow = [&](int i) { return pattern.data() + 680 - c.slide * i; };
        // 0xFF lets the window's pixel through and 0 makes it black.
        std::vector<uint8_t> mask(static_cast<std::size_t>(2 * c.half), 0xFF);
        for (int k = 0; k < 2 * c.half; ++k)
            if (k % 7 == 3 || k == 0 || k == c.half - 1 || k == c.half || k == 2 * c.half - 1)
                mask[static_cast<std::size_t>(k)] = 0;
        fillBox(0, 0, 639, 479, WHITE);
        // Just the first row's windows are passed; the painter has to find the later ones from the
        // slide.
        Painter().windowRows(c.x, c.top, c.count, leftWindow(0), rightWindow(0), c.slide, c.half, mask.data());
        const Screen& s = screen();
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                // Row and column within the drawn block. Outside it the pixel must still be the
                // white of the ground, which shows up any write beyond the edges.
                const int i = y - c.top, k = x - c.x;
                int expected = WHITE;
                if (i >= 0 && i < c.count && k >= 0 && k < 2 * c.half) {
                    expected = mask[static_cast<std::size_t>(k)] == 0 ? 0
                               : k < c.half                            ? leftWindow(i)[k]
                                                                       : rightWindow(i)[k - c.half];
                }
                ASSERT_EQ(at(x, y), expected) << "at (" << x << ", " << y << ")";
            }
        }
    }
}

// Counts the host's news of drawing.
class CountingHost final : public Host {
public:
    // Time stands still and waiting returns at once; the one call that has an effect is drew.
    HostTime now() override { return 0; }
    void pollEvents() override {}
    void sleepUntil(HostTime, bool) override {}
    void waitForKeyEvent() override {}
    void playTones(std::span<const Tone>) override {}
    void drew() override { ++told; }
    int told = 0;
};

TEST_F(DrawTest, ABatchTellsTheHostOnceWhenItsOutermostEnds) {
    CountingHost counting;
    // The host is a local object, so the former one must be put back before the test ends. The
    // checks here are EXPECTs, which let the test run on to that line after a failure.
    useHost(counting);
    {
        const DrawingBatch batch;
        setPixel(1, 1, WHITE);
        {
            const DrawingBatch inner;
            drawLine(0, 0, 9, 9, WHITE);
            printText("ab", NO_LINE_END);
        }
        // The inner batch has ended, but it lies within another, so the host has not been told
        // yet.
        EXPECT_EQ(counting.told, 0);
        fillBox(3, 3, 5, 5, WHITE);
    }
    // Four drawing calls in two nested batches make one message.
    EXPECT_EQ(counting.told, 1);
    { const DrawingBatch nothingDrawn; }
    // A batch in which nothing was drawn ends without a word to the host.
    EXPECT_EQ(counting.told, 1);
    // Outside a batch a drawing call is told at once.
    setPixel(2, 2, WHITE);
    EXPECT_EQ(counting.told, 2);
    useHost(hostUnderTest());
}
