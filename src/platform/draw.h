// Lines, boxes, circles and fills on the graphics screens. End points and
// corners are included; colour -1 is the current text colour.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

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

// A small picture made of runs of its rows, each in its own colour (not the
// text colour), from an origin: painted in order, so a later run covers an
// earlier one. It is kept as what those runs leave: for each row, the spans
// of pixels they cover, each copied whole when the sprite is painted.
struct SpriteRun {
    int16_t x1, x2, y;
    int16_t colour;
};
class Sprite {
public:
    Sprite() = default;
    // Runs with x2 < x1 paint nothing.
    explicit Sprite(const std::vector<SpriteRun>& runs);

    // Pixels x to x + length - 1 of row y, from pixels() + offset.
    struct Span {
        int16_t x, y, length;
        uint32_t offset;
    };
    const std::vector<Span>& spans() const { return spans_; }
    const uint8_t* pixels() const { return pixels_.data(); }

    // The box round every span, corners included.
    struct Box {
        int16_t left, top, right, bottom;
    };
    const Box& bounds() const { return box; }

private:
    std::vector<Span> spans_;
    std::vector<uint8_t> pixels_;
    Box box{};
};

// Writes runs, columns, lines and points of any colour straight into the
// screen's pixels, each clipped to the screen; the change is announced once,
// when the painter is done. Colour -1 is the text colour at its making.
class Painter {
public:
    Painter();
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Row y from x1 to x2, both included; nothing where x2 < x1.
    void run(int x1, int x2, int y, int16_t colour) const {
        if (y < 0 || y >= height) return;
        x1 = std::max(x1, 0);
        x2 = std::min(x2, width - 1);
        if (x1 > x2) return;
        fillBytes(pixels + y * width + x1, x2 - x1 + 1, inkOf(colour));
    }

    // Row y from x on: the n pixels given, as palette indices. A copy of a
    // fixed length that lies on the screen is inlined as a few wide moves.
    void copy(int x, int y, const uint8_t* indices, int n) const {
        if (y < 0 || y >= height) return;
        if (x >= 0 && x + n <= width) {
            std::memcpy(pixels + y * width + x, indices, static_cast<std::size_t>(n));
            return;
        }
        const int from = std::max(x, 0);
        const int to = std::min(x + n, width);
        if (from < to) std::memcpy(pixels + y * width + from, indices + (from - x), static_cast<std::size_t>(to - from));
    }

    // Rows from `top` down, `count` of them, each from x: `half` pixels from
    // its left window, then `half` from its right one, each kept where the
    // mask's byte at its column is 0xFF and made 0 where that byte is 0;
    // clipped to the screen. The first row's windows start at left and
    // right; each next row's left window starts `slide` pixels further on
    // and its right one `slide` pixels further back. Made for rows of a
    // pattern whose edges run along diagonals, each window a part of a fixed
    // row, with black columns across them.
    void windowRows(int x, int top, int count, const uint8_t* left, const uint8_t* right, int slide, int half,
                    const uint8_t* mask) const;

    // Column x from y1 to y2, both included; nothing where y2 < y1.
    void column(int x, int y1, int y2, int16_t colour) const {
        if (x < 0 || x >= width) return;
        y1 = std::max(y1, 0);
        y2 = std::min(y2, height - 1);
        const uint8_t ink = inkOf(colour);
        for (uint8_t* p = pixels + y1 * width + x; y1 <= y2; ++y1, p += width) *p = ink;
    }

    void point(int x, int y, int16_t colour) const {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[y * width + x] = inkOf(colour);
    }

    // The point where `where` holds, else the pixel kept: a choice of the
    // value stored, not a branch.
    void pointWhere(bool where, int x, int y, int16_t colour) const {
        if (!holds(x, y)) return;
        uint8_t& pixel = pixels[y * width + x];
        pixel = where ? inkOf(colour) : pixel;
    }

    // The pixels of drawLine.
    void line(int x1, int y1, int x2, int y2, int16_t colour) const {
        if (y1 == y2) {
            run(std::min(x1, x2), std::max(x1, x2), y1, colour);
        } else if (x1 == x2) {
            column(x1, std::min(y1, y2), std::max(y1, y2), colour);
        } else if (std::abs(x2 - x1) == std::abs(y2 - y1) && holds(x1, y1) && holds(x2, y2)) {
            // A diagonal, as the corridor's edges mostly are: a pixel a row.
            const int step = (x2 > x1 ? 1 : -1) + (y2 > y1 ? width : -width);
            const uint8_t ink = inkOf(colour);
            uint8_t* p = pixels + y1 * width + x1;
            for (int i = std::abs(x2 - x1); i >= 0; --i, p += step) *p = ink;
        } else if (holds(x1, y1) && holds(x2, y2)) {
            // Both ends on the screen, so every pixel between: no check per pixel.
            uint8_t* const p = pixels;
            const int w = width;
            const uint8_t ink = inkOf(colour);
            traceLine(x1, y1, x2, y2, [p, w, ink](int x, int y) { p[y * w + x] = ink; });
        } else {
            traceLine(x1, y1, x2, y2, [this, colour](int x, int y) { point(x, y, colour); });
        }
    }

    // The sprite with its origin at (x, y); one wholly on the screen, as the
    // view's are, without a check per span.
    void sprite(const Sprite& s, int x, int y) const {
        const Sprite::Box& box = s.bounds();
        if (holds(x + box.left, y + box.top) && holds(x + box.right, y + box.bottom)) {
            uint8_t* const origin = pixels + y * width + x;
            for (const Sprite::Span& span : s.spans())
                copyBytes(origin + span.y * width + span.x, s.pixels() + span.offset, span.length);
        } else {
            for (const Sprite::Span& span : s.spans()) copy(x + span.x, y + span.y, s.pixels() + span.offset, span.length);
        }
    }

private:
    // n > 0 bytes from source to p, which do not overlap: as fillBytes does.
    static void copyBytes(uint8_t* p, const uint8_t* source, int n) {
        const auto size = static_cast<std::size_t>(n);
        if (n >= 16) {
            for (std::size_t i = 0; i + 16 < size; i += 16) std::memcpy(p + i, source + i, 16);
            std::memcpy(p + size - 16, source + size - 16, 16);
        } else if (n >= 8) {
            uint64_t first, last;
            std::memcpy(&first, source, 8);
            std::memcpy(&last, source + size - 8, 8);
            std::memcpy(p, &first, 8);
            std::memcpy(p + size - 8, &last, 8);
        } else if (n >= 4) {
            uint32_t first, last;
            std::memcpy(&first, source, 4);
            std::memcpy(&last, source + size - 4, 4);
            std::memcpy(p, &first, 4);
            std::memcpy(p + size - 4, &last, 4);
        } else {
            p[0] = source[0];
            p[size / 2] = source[size / 2];
            p[size - 1] = source[size - 1];
        }
    }

    // From this length on a run is left to memset, which costs a call but
    // writes wider stores than the ones below.
    static constexpr int LONG_RUN = 256;

    // n > 0 bytes of ink from p: short and middling runs as a few stores of
    // words that overlap at the run's end, with no call.
    static void fillBytes(uint8_t* p, int n, uint8_t ink) {
        const uint64_t word = ink * uint64_t{0x0101010101010101};
        const auto size = static_cast<std::size_t>(n);
        if (n >= LONG_RUN) {
            std::memset(p, ink, size);
        } else if (n >= 16) {
            const uint64_t pair[2] = {word, word};
            for (std::size_t i = 0; i + 16 < size; i += 16) std::memcpy(p + i, pair, 16);
            std::memcpy(p + size - 16, pair, 16);
        } else if (n >= 8) {
            std::memcpy(p, &word, 8);
            std::memcpy(p + size - 8, &word, 8);
        } else if (n >= 4) {
            std::memcpy(p, &word, 4);
            std::memcpy(p + size - 4, &word, 4);
        } else {
            p[0] = ink;
            p[size / 2] = ink;
            p[size - 1] = ink;
        }
    }

    bool holds(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint8_t inkOf(int16_t colour) const { return colour < 0 ? textInk : static_cast<uint8_t>(colour); }

    uint8_t* pixels;
    int width, height;
    uint8_t textInk;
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

// The pixels that fillCircle in the fill colour, then drawCircle in the
// outline colour (none: no outline) set around a centre at the origin, at the
// given aspect (1: round on the 640 x 480 screen): for a circle drawn again
// and again.
Sprite circleSprite(float radius, int16_t fill, std::optional<int16_t> outline, float aspect = 1);

// Paints every pixel reachable from (x, y) in horizontal and vertical steps
// without meeting the border colour, pixels of the paint colour included; a
// seed of the border colour paints nothing.
void floodFill(int16_t x, int16_t y, int16_t paint, int16_t border);
