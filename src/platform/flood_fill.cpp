// floodFill: a scanline fill after Heckbert's seed fill. It spreads to the four
// direct neighbours only, never diagonally: the corridor view closes its
// ceiling and floor with lines whose pixels touch only at their corners.
#include <bit>
#include <cstring>
#include <vector>

#include "platform/draw.h"
#include "platform/internal/framebuffer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A run of row y + dy, from left to right, waiting to be explored; row y
// next to it has been painted.
struct Segment {
    int16_t y, left, right, dy;
};

// The segments waiting, kept from fill to fill: it grows to what the largest
// fill so far has needed, a few hundred segments for the game's shapes.
std::vector<Segment> segments;

// When the paint is not the border colour, painted pixels must still be told
// from pixels that had the paint colour before: each fill stamps the pixels it
// paints with its generation, one of 255 that take turns. A row's stamps are
// cleared when a fill first explores it after all 255 have come round since
// the row was last cleared, so no old stamp can pass for the present one, and
// only rows that fills use are ever cleared. Each row of stamps is as wide as
// the widest screen, so a row's stamps stay in place when the mode changes.
constexpr uint32_t GENERATIONS = 255;
uint8_t stamps[MAX_SCREEN_HEIGHT][MAX_SCREEN_WIDTH];
uint32_t fillsSoFar = 0;
uint32_t rowClearedAt[MAX_SCREEN_HEIGHT];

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
void fillShort(uint8_t* p, int n, Lanes value) {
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
}

// Sets n bytes from p to one value and, with BOTH, n bytes from q to another.
template <bool BOTH>
void fillRuns(uint8_t* p, Lanes pValue, uint8_t* q, Lanes qValue, int n) {
    if (n < LANES) {
        fillShort(p, n, pValue);
        if (BOTH) fillShort(q, n, qValue);
        return;
    }
    for (int i = 0; i + LANES < n; i += LANES) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), pValue);
        if (BOTH) _mm_storeu_si128(reinterpret_cast<__m128i*>(q + i), qValue);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - LANES), pValue);
    if (BOTH) _mm_storeu_si128(reinterpret_cast<__m128i*>(q + n - LANES), qValue);
}
#else
using Lanes = uint8_t;

Lanes lanesOf(uint8_t value) { return value; }

unsigned matches(const uint8_t* p, Lanes value) {
    unsigned mask = 0;
    for (int k = 0; k < LANES; ++k) mask |= unsigned{p[k] == value} << k;
    return mask;
}

template <bool BOTH>
void fillRuns(uint8_t* p, Lanes pValue, uint8_t* q, Lanes qValue, int n) {
    std::memset(p, pValue, static_cast<std::size_t>(n));
    if (BOTH) std::memset(q, qValue, static_cast<std::size_t>(n));
}
#endif

template <bool STAMPED>
class Filler {
public:
    Filler(uint8_t paintColour, uint8_t borderColour, uint8_t stampColour)
        : pixels(framebuffer()), width(screen().width), height(screen().height), border(borderColour),
          stamp(stampColour), paintLanes(lanesOf(paintColour)), borderLanes(lanesOf(borderColour)),
          stampLanes(lanesOf(stampColour)) {}

    void fill(int x, int y) {
        segments.clear();
        push(y, x, x, 1);
        push(y + 1, x, x, -1);
        while (!segments.empty()) {
            const Segment s = segments.back();
            segments.pop_back();
            exploreRow(s);
        }
    }

private:
    // Scans look at the row being explored, through pixelRow and stampRow.
    bool fillable(int x) const { return pixelRow[x] != border && (!STAMPED || stampRow[x] != stamp); }

    // Bit k is set where pixel x + k stops the fill.
    unsigned blocked(int x) const {
        unsigned mask = matches(pixelRow + x, borderLanes);
        if (STAMPED) mask |= matches(stampRow + x, stampLanes);
        return mask;
    }

    // The first pixel from x on, before end, that is not fillable (or end).
    int runEnd(int x, int end) const {
        for (; x + LANES <= end; x += LANES) {
            if (const unsigned mask = blocked(x)) return x + std::countr_zero(mask);
        }
        while (x < end && fillable(x)) ++x;
        return x;
    }

    // The first pixel of the fillable run that ends at x.
    int runStart(int x) const {
        for (; x - LANES + 1 >= 0; x -= LANES) {
            if (const unsigned mask = blocked(x - LANES + 1)) return x - LANES + 1 + static_cast<int>(std::bit_width(mask));
        }
        while (x >= 0 && fillable(x)) --x;
        return x + 1;
    }

    // The first fillable pixel from x on, before end (or end).
    int nextFillable(int x, int end) const {
        for (; x + LANES <= end; x += LANES) {
            if (const unsigned open = ~blocked(x) & 0xFFFFu) return x + std::countr_zero(open);
        }
        while (x < end && !fillable(x)) ++x;
        return x;
    }

    void paintRun(int left, int end) {
        fillRuns<STAMPED>(pixelRow + left, paintLanes, stampRow + left, stampLanes, end - left);
    }

    void push(int y, int left, int right, int dy) {
        if (y + dy < 0 || y + dy >= height) return;
        segments.push_back({static_cast<int16_t>(y), static_cast<int16_t>(left), static_cast<int16_t>(right),
                            static_cast<int16_t>(dy)});
    }

    // Paints the runs of row s.y + s.dy that touch s.left to s.right, and
    // queues the rows beyond them, and the row back where a run reaches past
    // the segment.
    void exploreRow(Segment s) {
        const int y = s.y + s.dy;
        pixelRow = pixels + y * width;
        if (STAMPED) {
            stampRow = stamps[y];
            if (fillsSoFar - rowClearedAt[y] >= GENERATIONS) {
                std::memset(stampRow, 0, MAX_SCREEN_WIDTH);
                rowClearedAt[y] = fillsSoFar;
            }
        }
        int left;
        int x;
        if (fillable(s.left)) {
            left = s.left > 0 && fillable(s.left - 1) ? runStart(s.left - 1) : s.left;
            if (left < s.left) push(y, left, s.left - 1, -s.dy);
            x = s.left + 1;
        } else {
            x = nextFillable(s.left + 1, s.right + 1);
            if (x > s.right) return;
            left = x++;
        }
        for (;;) {
            x = runEnd(x, width);
            paintRun(left, x);
            push(y, left, x - 1, s.dy);
            if (x > s.right + 1) push(y, s.right + 1, x - 1, -s.dy);
            x = nextFillable(x + 1, s.right + 1);
            if (x > s.right) return;
            left = x++;
        }
    }

    uint8_t* pixels;
    int width, height;
    uint8_t border, stamp;
    Lanes paintLanes, borderLanes, stampLanes;
    uint8_t* pixelRow = nullptr;
    uint8_t* stampRow = stamps[0];
};

// Stamps run from 1 to 255; a cleared stamp is 0.
uint8_t nextGeneration() {
    ++fillsSoFar;
    return static_cast<uint8_t>(fillsSoFar % GENERATIONS + 1);
}

}  // namespace

void floodFill(int16_t x, int16_t y, int16_t paint, int16_t border) {
    const uint8_t paintColour = resolveColour(paint);
    const uint8_t borderColour = resolveColour(border);
    // A seed off the screen or on the border paints nothing and takes no generation.
    if (!onScreen(x, y) || framebuffer()[y * screen().width + x] == borderColour) return;
    if (paintColour == borderColour) {
        // Painted pixels take the border colour and so stop the fill themselves.
        Filler<false>(paintColour, borderColour, 0).fill(x, y);
    } else {
        Filler<true>(paintColour, borderColour, nextGeneration()).fill(x, y);
    }
    screenChanged();
}
