#include "actions/lives_row.h"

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
    int16_t mouthCentreY;
    Arc mouth;
    int16_t mouthColour;
};

// Mouth arcs in radians, counter-clockwise: the lower part of its circle for a
// smile, the upper part for a frown.
constexpr LifeLook REMAINING_LIFE = {YELLOW, BLACK, 448, {4.0f, 5.4f}, RED};
constexpr LifeLook LOST_LIFE = {WHITE, DARK_GREY, 461, {0.9f, 2.2f}, BLACK};

// A lost life's face fill stops only at its own outline, which lies on the old
// one, so it covers a smiling face drawn there before.
void drawLifeFigure(int16_t cx, const LifeLook& look) {
    drawCircle(cx, ROW_Y, 10, look.face);
    floodFill(cx, ROW_Y, look.face, look.face);
    const int16_t eyeY = ROW_Y - 5;
    for (const int16_t eyeX : {static_cast<int16_t>(cx - 5), static_cast<int16_t>(cx + 5)})
        drawCircle(eyeX, eyeY, 2, BLACK);
    for (const int16_t eyeX : {static_cast<int16_t>(cx - 5), static_cast<int16_t>(cx + 5)})
        floodFill(eyeX, eyeY, look.eyes, BLACK);
    drawCircle(cx, look.mouthCentreY, 8, look.mouthColour, look.mouth);
}

}  // namespace

void drawLivesRow() {
    for (int16_t i = 1; i <= INITIAL_LIVES; ++i) {
        for (int16_t p = LEFT_PLAYER; p <= RIGHT_PLAYER; ++p) {
            const int16_t cx = static_cast<int16_t>(halfScreenLeft(p) + FIGURE_SPACING * i);
            drawLifeFigure(cx, i <= game.players[p].lives ? REMAINING_LIFE : LOST_LIFE);
        }
    }
}
