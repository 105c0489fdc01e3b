#include "view/depth_tables.h"

#include "platform/colours.h"
#include "view/open_space.h"

PerspectiveTables perspective{};

namespace {

// The mouth's height over its width, and the back dot's radius as a part of
// an eye's.
constexpr float MOUTH_ASPECT = 0.5f;
constexpr float BACK_DOT_DIVISOR = 4.0f;

// Every entry of depth d depends only on d; leftX[0] is never written, so
// the frame of the whole view starts at the left edge of the half.
void buildDepth(int16_t d) {
    PerspectiveTables& p = perspective;
    if (d > 0) p.leftX[d] = static_cast<int16_t>(166 - 800 / (d + 4));
    // Lifting planes 20 and 21 by one keeps the far corridor narrowing by at
    // most one pixel from plane to plane.
    if (d == 20 || d == 21) ++p.leftX[d];
    p.rightX[d] = static_cast<int16_t>(319 - p.leftX[d]);
    p.topY[d] = static_cast<int16_t>(p.leftX[d] + 80);
    p.bottomY[d] = static_cast<int16_t>(p.rightX[d] + 80);
    const int16_t width = static_cast<int16_t>(p.rightX[d] - p.leftX[d]);
    p.ballRadius[d] = static_cast<int16_t>(width / 16);
    p.figureRadius[d] = static_cast<int16_t>(width / 4);
    if (d == MAX_DEPTH) {
        p.sideTopY[d] = p.topY[d];
        p.sideBottomY[d] = p.bottomY[d];
    } else if (d == 0) {
        p.sideTopY[d] = static_cast<int16_t>(p.topY[d] + 42);
        p.sideBottomY[d] = static_cast<int16_t>(p.bottomY[d] - 42);
    } else {
        p.sideTopY[d] = static_cast<int16_t>(p.topY[d] + 200 / (d + 4));
        p.sideBottomY[d] = static_cast<int16_t>(p.bottomY[d] - 200 / (d + 4));
    }
    const float e = p.ballRadius[d];
    p.ball[d] = circleSprite(e, WHITE, BLACK);
    p.head[d] = circleSprite(p.figureRadius[d], YELLOW, std::nullopt);
    p.eye[d] = circleSprite(e, BLACK, std::nullopt);
    p.mouth[d] = circleSprite(e, RED, std::nullopt, MOUTH_ASPECT);
    p.backDot[d] = circleSprite(e / BACK_DOT_DIVISOR, BLACK, std::nullopt);
}

}  // namespace

void buildPerspectiveTables() {
    for (int16_t d = MAX_DEPTH; d >= 0; --d) buildDepth(d);
    buildOpeningRuns();
}
