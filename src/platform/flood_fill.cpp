// floodFill: a scanline fill after Heckbert's seed fill. It spreads to the four
// direct neighbours only, never diagonally: the corridor view closes its
// ceiling and floor with lines whose pixels touch only at their corners.
#include <cstring>

#include "platform/draw.h"
#include "platform/screen.h"

namespace {

// A run of row y + dy, from left to right, waiting to be explored; row y
// next to it has been painted.
struct Segment {
    int16_t y, left, right, dy;
};

// Every run of fillable pixels is painted whole, once, and pushes at most
// three segments; a row holds at most (width + 1) / 2 such runs. So the stack
// cannot overflow, even over a whole screen of single-pixel runs.
constexpr int MAX_SEGMENTS = 3 * ((MAX_SCREEN_WIDTH + 1) / 2) * MAX_SCREEN_HEIGHT + 2;
Segment segments[MAX_SEGMENTS];

// When the paint is not the border colour, painted pixels must still be told
// from pixels that had the paint colour before: each fill stamps the pixels it
// paints with its own generation, and the stamps are cleared only when the
// generations run out.
uint8_t stamps[MAX_SCREEN_WIDTH * MAX_SCREEN_HEIGHT];
uint8_t generation = 0;

template <bool STAMPED>
class Filler {
public:
    Filler(uint8_t paint, uint8_t border, uint8_t stamp)
        : pixels(framebuffer()), width(screen().width), height(screen().height),
          paint(paint), border(border), stamp(stamp) {}

    void fill(int x, int y) {
        if (!fillable(y * width + x)) return;
        push(y, x, x, 1);
        push(y + 1, x, x, -1);
        while (count > 0) exploreRow(segments[--count]);
    }

private:
    bool fillable(int i) const { return pixels[i] != border && (!STAMPED || stamps[i] != stamp); }

    void paintRun(int row, int left, int right) {
        std::memset(pixels + row + left, paint, right - left + 1);
        if (STAMPED) std::memset(stamps + row + left, stamp, right - left + 1);
    }

    void push(int y, int left, int right, int dy) {
        if (y + dy < 0 || y + dy >= height || count == MAX_SEGMENTS) return;
        segments[count++] = {static_cast<int16_t>(y), static_cast<int16_t>(left),
                             static_cast<int16_t>(right), static_cast<int16_t>(dy)};
    }

    // Paints the runs of row s.y + s.dy that touch s.left to s.right, and
    // queues the rows beyond them, and the row back where a run reaches past
    // the segment.
    void exploreRow(Segment s) {
        const int y = s.y + s.dy;
        const int row = y * width;
        int left;
        int x;
        if (fillable(row + s.left)) {
            left = s.left;
            while (left > 0 && fillable(row + left - 1)) --left;
            if (left < s.left) push(y, left, s.left - 1, -s.dy);
            x = s.left + 1;
        } else {
            x = s.left + 1;
            while (x <= s.right && !fillable(row + x)) ++x;
            if (x > s.right) return;
            left = x++;
        }
        for (;;) {
            while (x < width && fillable(row + x)) ++x;
            paintRun(row, left, x - 1);
            push(y, left, x - 1, s.dy);
            if (x > s.right + 1) push(y, s.right + 1, x - 1, -s.dy);
            ++x;
            while (x <= s.right && !fillable(row + x)) ++x;
            if (x > s.right) return;
            left = x++;
        }
    }

    uint8_t* pixels;
    int width, height;
    uint8_t paint, border, stamp;
    int count = 0;
};

uint8_t nextGeneration() {
    if (++generation == 0) {
        std::memset(stamps, 0, sizeof stamps);
        generation = 1;
    }
    return generation;
}

}  // namespace

void floodFill(int16_t x, int16_t y, int16_t paint, int16_t border) {
    if (!onScreen(x, y)) return;
    const uint8_t paintColour = resolveColour(paint);
    const uint8_t borderColour = resolveColour(border);
    if (paintColour == borderColour) {
        // Painted pixels take the border colour and so stop the fill themselves.
        Filler<false>(paintColour, borderColour, 0).fill(x, y);
    } else {
        Filler<true>(paintColour, borderColour, nextGeneration()).fill(x, y);
    }
    screenChanged();
}
