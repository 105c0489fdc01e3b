// floodFill: a scanline fill after Heckbert's seed fill. It spreads to the four
// direct neighbours only, never diagonally: the corridor view closes its
// ceiling and floor with lines whose pixels touch only at their corners.
#include <bit>
#include <cstring>

#include "platform/draw.h"
#include "platform/screen.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Runs are scanned and painted sixteen pixels at a time.
constexpr int LANES = 16;

#if defined(__SSE2__)
using Lanes = __m128i;

Lanes lanesOf(uint8_t value) { return _mm_set1_epi8(static_cast<char>(value)); }

// Bit k is set where p[k] is the value.
unsigned matches(const uint8_t* p, Lanes value) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, value)));
}

// Short runs, the most common, are painted with two overlapping stores.
void fillBytes(uint8_t* p, int n, Lanes value) {
    if (n < LANES) {
        const auto word = static_cast<uint64_t>(_mm_cvtsi128_si64(value));
        if (n >= 8) {
            std::memcpy(p, &word, 8);
            std::memcpy(p + n - 8, &word, 8);
        } else if (n >= 4) {
            const auto half = static_cast<uint32_t>(word);
            std::memcpy(p, &half, 4);
            std::memcpy(p + n - 4, &half, 4);
        } else {
            p[0] = p[n / 2] = p[n - 1] = static_cast<uint8_t>(word);
        }
        return;
    }
    for (int i = 0; i + LANES < n; i += LANES) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), value);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - LANES), value);
}
#else
using Lanes = uint8_t;

Lanes lanesOf(uint8_t value) { return value; }

unsigned matches(const uint8_t* p, Lanes value) {
    unsigned mask = 0;
    for (int k = 0; k < LANES; ++k) mask |= unsigned{p[k] == value} << k;
    return mask;
}

void fillBytes(uint8_t* p, int n, Lanes value) { std::memset(p, value, n); }
#endif

template <bool STAMPED>
class Filler {
public:
    Filler(uint8_t paint, uint8_t border, uint8_t stamp)
        : pixels(framebuffer()), width(screen().width), height(screen().height),
          border(border), stamp(stamp), paintLanes(lanesOf(paint)), borderLanes(lanesOf(border)),
          stampLanes(lanesOf(stamp)) {}

    void fill(int x, int y) {
        if (!fillable(y * width + x)) return;
        top = segments;
        push(y, x, x, 1);
        push(y + 1, x, x, -1);
        while (top != segments) exploreRow(*--top);
    }

private:
    bool fillable(int i) const { return pixels[i] != border && (!STAMPED || stamps[i] != stamp); }

    // Bit k is set where pixel i + k stops the fill.
    unsigned blocked(int i) const {
        unsigned mask = matches(pixels + i, borderLanes);
        if (STAMPED) mask |= matches(stamps + i, stampLanes);
        return mask;
    }

    // The first pixel from i on, before end, that is not fillable (or end).
    int runEnd(int i, int end) const {
        for (; i + LANES <= end; i += LANES) {
            if (const unsigned mask = blocked(i)) return i + std::countr_zero(mask);
        }
        while (i < end && fillable(i)) ++i;
        return i;
    }

    // The first pixel of the fillable run that ends at i, from start on.
    int runStart(int i, int start) const {
        for (; i - LANES + 1 >= start; i -= LANES) {
            if (const unsigned mask = blocked(i - LANES + 1)) return i - LANES + 1 + std::bit_width(mask);
        }
        while (i >= start && fillable(i)) --i;
        return i + 1;
    }

    // The first fillable pixel from i on, before end (or end).
    int nextFillable(int i, int end) const {
        for (; i + LANES <= end; i += LANES) {
            if (const unsigned open = ~blocked(i) & 0xFFFFu) return i + std::countr_zero(open);
        }
        while (i < end && !fillable(i)) ++i;
        return i;
    }

    void paintRun(int row, int left, int end) {
        fillBytes(pixels + row + left, end - left, paintLanes);
        if (STAMPED) fillBytes(stamps + row + left, end - left, stampLanes);
    }

    void push(int y, int left, int right, int dy) {
        if (y + dy < 0 || y + dy >= height || top == segments + MAX_SEGMENTS) return;
        *top++ = {static_cast<int16_t>(y), static_cast<int16_t>(left), static_cast<int16_t>(right),
                  static_cast<int16_t>(dy)};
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
            left = s.left > 0 && fillable(row + s.left - 1) ? runStart(row + s.left - 1, row) - row : s.left;
            if (left < s.left) push(y, left, s.left - 1, -s.dy);
            x = s.left + 1;
        } else {
            x = nextFillable(row + s.left + 1, row + s.right + 1) - row;
            if (x > s.right) return;
            left = x++;
        }
        for (;;) {
            x = runEnd(row + x, row + width) - row;
            paintRun(row, left, x);
            push(y, left, x - 1, s.dy);
            if (x > s.right + 1) push(y, s.right + 1, x - 1, -s.dy);
            x = nextFillable(row + x + 1, row + s.right + 1) - row;
            if (x > s.right) return;
            left = x++;
        }
    }

    uint8_t* pixels;
    int width, height;
    uint8_t border, stamp;
    Lanes paintLanes, borderLanes, stampLanes;
    Segment* top = segments;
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
