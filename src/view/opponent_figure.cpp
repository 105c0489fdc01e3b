/*
 * Paints the opponent's head from sprites chosen by depth. lookBetween turns two compass headings
 * into one look relative to the viewer, and drawOpponentFigure turns that look into features on
 * the head. Equal headings give BACK, since the viewer then sees him from behind.
 */
#include "view/opponent_figure.h"

#include "platform/colours.h"
#include "platform/draw.h"
#include "view/depth_tables.h"

namespace {

// The back dot is drawn only nearer than this.
constexpr int16_t FIGURE_BACK_DEPTH = 40;

constexpr int16_t FIGURE_CENTRE_X = 160;
constexpr int16_t FIGURE_CENTRE_Y = 240;

}  // namespace

Look lookBetween(Heading viewer, Heading other) {
    if (other == backOf(viewer)) return Look::FACE;
    if (other == leftOf(viewer)) return Look::FACING_LEFT;
    if (other == rightOf(viewer)) return Look::FACING_RIGHT;
    return Look::BACK;
}

void drawOpponentFigure(const Painter& painter, int16_t xo, int16_t depth, Look look) {
    const auto cx = static_cast<int16_t>(xo + FIGURE_CENTRE_X);
    const int16_t cy = FIGURE_CENTRE_Y;
    const auto s = static_cast<int16_t>(perspective.figureRadius[depth] / 2);

    // The head comes first, as the eyes, mouth and back dot are painted over it.
    painter.sprite(perspective.head[depth], cx, cy);

    const auto eyesY = static_cast<int16_t>(cy - s);
    const auto rightEyeX = static_cast<int16_t>(cx + s);
    const auto leftEyeX = static_cast<int16_t>(cx - s);
    const auto mouthY = static_cast<int16_t>(cy + s);
    const Sprite& eye = perspective.eye[depth];
    switch (look) {
        case Look::FACE:
            if (depth >= FIGURE_FACE_DEPTH) break;
            painter.sprite(eye, rightEyeX, eyesY);
            painter.sprite(eye, leftEyeX, eyesY);
            painter.sprite(perspective.mouth[depth], cx, mouthY);
            break;
        case Look::FACING_LEFT:
            if (depth < FIGURE_FACE_DEPTH) painter.sprite(eye, leftEyeX, eyesY);
            break;
        case Look::FACING_RIGHT:
            if (depth < FIGURE_FACE_DEPTH) painter.sprite(eye, rightEyeX, eyesY);
            break;
        case Look::BACK:
            // From depth 40 to 59 a bare head still means his back, as the other looks draw eyes
            // there; from 60 on all four look alike.
            if (depth < FIGURE_BACK_DEPTH) painter.sprite(perspective.backDot[depth], cx, mouthY);
            break;
    }
}
