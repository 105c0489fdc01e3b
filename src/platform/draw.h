// Lines, boxes, circles and fills on the graphics screens. End points and
// corners are included; colour -1 is the current text colour.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void drawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void fillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);

// Calls plot(x, y) for every pixel drawLine sets from (x1, y1) to (x2, y2),
// off the screen or not. The line is traced from the end with the smaller
// major coordinate, so it is the same whichever end it is given from.
template <typename Plot>
void traceLine(int x1, int y1, int x2, int y2, Plot&& plot) {
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    if (steep) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int dx = x2 - x1;
    const int dy = std::abs(y2 - y1);
    const int yStep = y1 < y2 ? 1 : -1;
    int error = dx / 2;
    for (int x = x1, y = y1; x <= x2; ++x) {
        if (steep) {
            plot(y, x);
        } else {
            plot(x, y);
        }
        error -= dy;
        if (error < 0) {
            y += yStep;
            error += dx;
        }
    }
}

// Paints horizontal runs of one colour, clipped to the screen; the change is
// announced once, when the painter is done.
class RunPainter {
public:
    explicit RunPainter(int16_t colour);
    ~RunPainter();
    RunPainter(const RunPainter&) = delete;
    RunPainter& operator=(const RunPainter&) = delete;

    // Row y from x1 to x2, both included; nothing where x2 < x1.
    void paint(int x1, int x2, int y) const;

private:
    uint8_t* pixels;
    int width, height;
    uint8_t ink;
};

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

// The circle drawCircle draws, filled: its outline and every pixel inside it.
void fillCircle(int16_t cx, int16_t cy, float radius, int16_t colour, std::optional<float> aspect = std::nullopt);

// Paints every pixel reachable from (x, y) in horizontal and vertical steps
// without meeting the border colour, pixels of the paint colour included; a
// seed of the border colour paints nothing.
void floodFill(int16_t x, int16_t y, int16_t paint, int16_t border);
