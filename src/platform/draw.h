// Lines, boxes, circles and fills on the graphics screens. End points and
// corners are included; colour -1 is the current text colour.
#pragma once

#include <cstdint>
#include <optional>

void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void drawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void fillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);

// An arc from start to end, radians counter-clockwise on the screen from the
// rightward direction.
struct Arc {
    float start;
    float end;
};
constexpr std::optional<Arc> FULL_CIRCLE = std::nullopt;

// Aspect is the vertical radius over the horizontal one; below 1 the radius is
// the horizontal one, above 1 the vertical one. Without it circles look round
// on a 4:3 monitor: aspect 1 on the 640 x 480 screen, 5/6 on the 320 x 200 one.
// A radius that rounds to 0 sets just the centre pixel. The outline is
// 8-connected, so a fill inside it cannot leak out.
void drawCircle(int16_t cx, int16_t cy, float radius, int16_t colour,
                std::optional<Arc> arc = FULL_CIRCLE, std::optional<float> aspect = std::nullopt);

// Paints every pixel reachable from (x, y) in horizontal and vertical steps
// without meeting the border colour, pixels of the paint colour included; a
// seed of the border colour paints nothing.
void floodFill(int16_t x, int16_t y, int16_t paint, int16_t border);
