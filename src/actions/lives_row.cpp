#include "actions/lives_row.h"

#include <cmath>

#include "maze/game_state.h"
#include "platform/colours.h"
#include "platform/draw.h"
#include "view/view_square.h"

namespace {

constexpr int16_t FIGURE_SPACING = 32;
constexpr int16_t ROW_Y = 450;

struct LifeLook {
    int16_t face;
    int16_t eyes;
    int16_t mouthCentreTenths;  // the mouth circle's centre below the face's, in tenths of the face's radius
    Arc mouth;
    int16_t mouthColour;
};

// Mouth arcs in radians, counter-clockwise: the lower part of its circle for a
// smile, the upper part for a frown.
constexpr LifeLook REMAINING_LIFE = {YELLOW, BLACK, -2, {4.0f, 5.4f}, RED};
constexpr LifeLook LOST_LIFE = {WHITE, DARK_GREY, 11, {0.9f, 2.2f}, BLACK};

// A length given in tenths of the face's radius, to the nearest pixel.
int16_t tenthsOf(int16_t radius, int tenths) {
    return static_cast<int16_t>(std::lround(radius * tenths / 10.0));
}

// A lost life's face fill stops only at its own outline, which lies on the old
// one, so it covers a smiling face drawn there before.
void drawLifeFigure(int16_t cx, int16_t cy, int16_t radius, const LifeLook& look) {
    drawCircle(cx, cy, radius, look.face);
    floodFill(cx, cy, look.face, look.face);
    const int16_t eyeApart = tenthsOf(radius, 5);
    const int16_t eyeY = static_cast<int16_t>(cy - eyeApart);
    const float eyeRadius = radius / 5.0f;
    for (const int16_t eyeX : {static_cast<int16_t>(cx - eyeApart), static_cast<int16_t>(cx + eyeApart)})
        drawCircle(eyeX, eyeY, eyeRadius, BLACK);
    for (const int16_t eyeX : {static_cast<int16_t>(cx - eyeApart), static_cast<int16_t>(cx + eyeApart)})
        floodFill(eyeX, eyeY, look.eyes, BLACK);
    const int16_t mouthY = static_cast<int16_t>(cy + tenthsOf(radius, look.mouthCentreTenths));
    drawCircle(cx, mouthY, radius * 4 / 5.0f, look.mouthColour, look.mouth);
}

}  // namespace

void drawLivesRow() {
    for (int16_t i = 1; i <= INITIAL_LIVES; ++i) {
        for (int16_t p = LEFT_PLAYER; p <= RIGHT_PLAYER; ++p) {
            const int16_t cx = static_cast<int16_t>(halfScreenLeft(p) + FIGURE_SPACING * i);
            drawLifeFigure(cx, ROW_Y, LIFE_FACE_RADIUS, i <= game.players[p].lives ? REMAINING_LIFE : LOST_LIFE);
        }
    }
}

void drawSmilingFace(int16_t cx, int16_t cy, int16_t radius) { drawLifeFigure(cx, cy, radius, REMAINING_LIFE); }
