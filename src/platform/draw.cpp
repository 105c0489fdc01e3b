#include "platform/draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "platform/internal/framebuffer.h"

namespace {

struct Corners {
    int left, top, right, bottom;
};

Corners cornersOf(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

constexpr double TWO_PI = 2 * std::numbers::pi;

double normalAngle(double angle) {
    angle = std::fmod(angle, TWO_PI);
    return angle < 0 ? angle + TWO_PI : angle;
}

double angularDistance(double a, double b) {
    const double d = normalAngle(a - b);
    return std::min(d, TWO_PI - d);
}

// The part of the outline an arc keeps: every pixel seen from the centre at
// an angle from start counter-clockwise to end, and at each end the pixel
// seen nearest to that end's angle, so an arc reaches its ends even where
// they fall between pixel centres.
class ArcFilter {
public:
    explicit ArcFilter(Arc arc) : start(normalAngle(arc.start)), ends{arc.start, arc.end} {
        span = arc.end - arc.start;
        if (span < 0) span = normalAngle(span);
        span = std::min(span, TWO_PI);
    }

    bool keeps(int dx, int dy) {
        // Screen y grows downward; angles grow counter-clockwise as seen.
        const double angle = std::atan2(-static_cast<double>(dy), static_cast<double>(dx));
        for (int i = 0; i < 2; ++i) {
            const double distance = angularDistance(angle, ends[i]);
            if (distance < nearest[i].distance) nearest[i] = {distance, dx, dy};
        }
        return normalAngle(angle - start) <= span;
    }

    void plotEnds(const Painter& painter, int cx, int cy, int16_t colour) const {
        for (const Nearest& n : nearest) painter.point(cx + n.dx, cy + n.dy, colour);
    }

private:
    struct Nearest {
        double distance = 1e9;
        int dx = 0, dy = 0;
    };
    double start;
    double span;
    double ends[2];
    Nearest nearest[2];
};

// Rounds a value that is not negative to the nearest whole number, halves up.
int roundToInt(double v) { return static_cast<int>(v + 0.5); }

// Calls visit(dx, dy) for the outline of an ellipse with radii rx and ry
// around the origin. Each quadrant is traced by columns where the outline is
// flatter than 45 degrees and by rows where it is steeper, the two passes
// overlapping at 45 degrees, so the outline is 8-connected and a 4-connected
// fill inside it cannot leak out. In each pass the outline's distance from
// the axis, rounded, only shrinks, so it is found by counting down.
template <typename Visit>
void traceEllipse(double rx, double ry, Visit&& visit) {
    const double diagonal = std::sqrt(rx * rx + ry * ry);
    const int lastColumn = std::min(roundToInt(rx), static_cast<int>(std::ceil(rx * rx / diagonal)));
    const int lastRow = std::min(roundToInt(ry), static_cast<int>(std::ceil(ry * ry / diagonal)));
    auto visit4 = [&](int x, int y) {
        visit(x, y);
        if (x != 0) visit(-x, y);
        if (y != 0) visit(x, -y);
        if (x != 0 && y != 0) visit(-x, -y);
    };
    // The rounded outline distance along one axis at each step along the
    // other: the largest d with (d - 1/2)^2 not above radius^2 (1 - (step / across)^2).
    auto trace = [](double radius, double across, int lastStep, auto&& visitStep) {
        const double squared = radius * radius;
        const double shrink = squared / (across * across);
        int d = roundToInt(radius);
        for (int step = 0; step <= lastStep; ++step) {
            const double reach = squared - shrink * step * step;
            while (d > 0 && (d - 0.5) * (d - 0.5) > reach) --d;
            visitStep(step, d);
        }
    };
    trace(ry, rx, lastColumn, [&](int x, int y) { visit4(x, y); });
    trace(rx, ry, lastRow, [&](int y, int x) { visit4(x, y); });
}

// Far beyond any screen; keeps the outline's arithmetic in range.
constexpr double MAX_RADIUS = 4096;

// Circles look round on a 4:3 monitor: 1 on the 640 x 480 screen, 5/6 on the
// 320 x 200 one, whose pixels are taller than wide.
double roundAspect() {
    const Screen& s = screen();
    return 4.0 * s.height / (3.0 * s.width);
}

// The horizontal and vertical radii of drawCircle's ellipse.
struct Radii {
    double x, y;
};

Radii radiiOf(float radius, std::optional<float> aspect) {
    double ratio = aspect.value_or(roundAspect());
    if (!(ratio > 0)) ratio = roundAspect();
    const double r = radius > 0 ? std::min<double>(radius, MAX_RADIUS) : 0;
    return {ratio <= 1 ? r : r / ratio, ratio <= 1 ? r * ratio : r};
}

// The half width of each row of the filled ellipse, rows 0 to `rows` below
// its centre (those above mirror them): each row of the outline filled out to
// its farthest pixel; -1 where a row holds none.
int filledRows(double rx, double ry, std::array<int, MAX_SCREEN_HEIGHT>& reach) {
    const int rows = std::min(roundToInt(ry), MAX_SCREEN_HEIGHT - 1);
    std::fill_n(reach.begin(), rows + 1, -1);
    const auto reachOfRow = [&reach](int dy) -> int& { return reach[static_cast<std::size_t>(dy)]; };
    traceEllipse(rx, ry, [&reachOfRow, rows](int dx, int dy) {
        if (dx >= 0 && dy >= 0 && dy <= rows) reachOfRow(dy) = std::max(reachOfRow(dy), dx);
    });
    return rows;
}

bool isDot(Radii r) { return roundToInt(r.x) == 0 && roundToInt(r.y) == 0; }

}  // namespace

Painter::Painter()
    : pixels(framebuffer()), width(screen().width), height(screen().height), textInk(resolveColour(-1)) {}

Painter::~Painter() { screenChanged(); }

namespace {

// Wide moves where the processor has them, chosen once when the program
// starts; the plain build everywhere else.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define VOK_WIDE_MOVES __attribute__((target_clones("avx2", "default")))
#else
#define VOK_WIDE_MOVES
#endif

// n >= 32 bytes, each and-ed with the mask's, in moves of 32 and a last
// one that may overlap.
inline void copyMaskedChunks(uint8_t* to, const uint8_t* from, const uint8_t* mask, int n) {
    using Chunk = uint8_t __attribute__((vector_size(32)));
    const auto move = [to, from, mask](int at) {
        Chunk chunk, keep;
        std::memcpy(&chunk, from + at, sizeof chunk);
        std::memcpy(&keep, mask + at, sizeof keep);
        chunk &= keep;
        std::memcpy(to + at, &chunk, sizeof chunk);
    };
    for (int i = 0; i + 32 < n; i += 32) move(i);
    move(n - 32);
}

VOK_WIDE_MOVES
void copyWindowRows(uint8_t* first, int stride, int count, const uint8_t* left, const uint8_t* right, int slide,
                    int half, const uint8_t* mask) {
    for (int i = 0; i < count; ++i, first += stride, left += slide, right -= slide) {
        copyMaskedChunks(first, left, mask, half);
        copyMaskedChunks(first + half, right, mask + half, half);
    }
}

}  // namespace

void Painter::windowRows(int x, int top, int count, const uint8_t* left, const uint8_t* right, int slide, int half,
                         const uint8_t* mask) const {
    if (x < 0 || x + 2 * half > width || half < 32) {
        for (int i = 0; i < count; ++i) {
            copy(x, top + i, left + i * slide, half);
            copy(x + half, top + i, right - i * slide, half);
            for (int k = 0; k < 2 * half; ++k)
                if (mask[k] == 0) point(x + k, top + i, 0);
        }
        return;
    }
    const int from = std::max(top, 0), to = std::min(top + count - 1, height - 1);
    if (from > to) return;
    const int skipped = from - top;
    copyWindowRows(pixels + from * width + x, width, to - from + 1, left + skipped * slide, right - skipped * slide,
                   slide, half, mask);
}

void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    Painter().line(x1, y1, x2, y2, colour);
}

void drawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    const Corners c = cornersOf(x1, y1, x2, y2);
    const Painter painter;
    painter.run(c.left, c.right, c.top, colour);
    painter.run(c.left, c.right, c.bottom, colour);
    painter.column(c.left, c.top, c.bottom, colour);
    painter.column(c.right, c.top, c.bottom, colour);
}

void fillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    const Corners c = cornersOf(x1, y1, x2, y2);
    const Painter painter;
    const int top = std::max(c.top, 0);
    const int bottom = std::min(c.bottom, screen().height - 1);
    for (int y = top; y <= bottom; ++y) painter.run(c.left, c.right, y, colour);
}

void drawCircle(int16_t cx, int16_t cy, float radius, int16_t colour, std::optional<Arc> arc,
                std::optional<float> aspect) {
    const Painter painter;
    const Radii radii = radiiOf(radius, aspect);
    const auto [rx, ry] = radii;
    const Screen& s = screen();
    const auto holds = [&s](int x, int y) { return x >= 0 && y >= 0 && x < s.width && y < s.height; };
    if (isDot(radii)) {
        painter.point(cx, cy, colour);
    } else if (!arc && holds(cx - roundToInt(rx), cy - roundToInt(ry)) &&
               holds(cx + roundToInt(rx), cy + roundToInt(ry))) {
        // Wholly on the screen, as the game's circles are: no pixel needs a check.
        uint8_t* const centre = framebuffer() + cy * s.width + cx;
        const int width = s.width;
        const uint8_t ink = resolveColour(colour);
        traceEllipse(rx, ry, [centre, width, ink](int dx, int dy) { centre[dy * width + dx] = ink; });
    } else if (!arc) {
        traceEllipse(rx, ry, [&painter, cx, cy, colour](int dx, int dy) { painter.point(cx + dx, cy + dy, colour); });
    } else {
        ArcFilter filter(*arc);
        traceEllipse(rx, ry, [&painter, cx, cy, colour, &filter](int dx, int dy) {
            if (filter.keeps(dx, dy)) painter.point(cx + dx, cy + dy, colour);
        });
        filter.plotEnds(painter, cx, cy, colour);
    }
}

void fillCircle(int16_t cx, int16_t cy, float radius, int16_t colour, std::optional<float> aspect) {
    const Radii radii = radiiOf(radius, aspect);
    const Painter painter;
    if (isDot(radii)) {
        painter.run(cx, cx, cy, colour);
        return;
    }
    std::array<int, MAX_SCREEN_HEIGHT> reach;
    const int rows = filledRows(radii.x, radii.y, reach);
    for (int dy = 0; dy <= rows; ++dy) {
        const int halfWidth = reach[static_cast<std::size_t>(dy)];
        painter.run(cx - halfWidth, cx + halfWidth, cy + dy, colour);
        if (dy != 0) painter.run(cx - halfWidth, cx + halfWidth, cy - dy, colour);
    }
}

Sprite::Sprite(const std::vector<SpriteRun>& runs) {
    std::vector<SpriteRun> live;
    for (const SpriteRun& r : runs)
        if (r.x1 <= r.x2) live.push_back(r);
    if (live.empty()) return;
    box = {live[0].x1, live[0].y, live[0].x2, live[0].y};
    for (const SpriteRun& r : live)
        box = {std::min(box.left, r.x1), std::min(box.top, r.y), std::max(box.right, r.x2), std::max(box.bottom, r.y)};
    // Each row painted in a grid of its own, in the runs' order, then cut
    // into the spans of pixels that some run covers.
    std::stable_sort(live.begin(), live.end(), [](const SpriteRun& a, const SpriteRun& b) { return a.y < b.y; });
    const int gridWidth = box.right - box.left + 1;
    std::vector<int16_t> row(static_cast<std::size_t>(gridWidth));
    for (auto r = live.begin(); r != live.end();) {
        const int16_t y = r->y;
        std::fill(row.begin(), row.end(), int16_t{-1});
        for (; r != live.end() && r->y == y; ++r)
            std::fill(row.begin() + (r->x1 - box.left), row.begin() + (r->x2 - box.left + 1), r->colour);
        for (int i = 0; i < gridWidth;) {
            if (row[static_cast<std::size_t>(i)] < 0) {
                ++i;
                continue;
            }
            const Span span{static_cast<int16_t>(box.left + i), y, 0,
                            static_cast<uint32_t>(pixels_.size())};
            spans_.push_back(span);
            for (; i < gridWidth && row[static_cast<std::size_t>(i)] >= 0; ++i) {
                pixels_.push_back(static_cast<uint8_t>(row[static_cast<std::size_t>(i)]));
                ++spans_.back().length;
            }
        }
    }
}

Sprite circleSprite(float radius, int16_t fill, std::optional<int16_t> outline, float aspect) {
    const Radii radii = radiiOf(radius, aspect);
    if (isDot(radii)) return Sprite({{0, 0, 0, outline.value_or(fill)}});
    std::vector<SpriteRun> runs;
    // The circle drawn into a grid of its own: what each pixel ends as.
    enum Mark : uint8_t { NONE, FILL, OUTLINE };
    const int halfWidth = roundToInt(radii.x), halfHeight = roundToInt(radii.y);
    const int gridWidth = 2 * halfWidth + 1;
    std::vector<Mark> grid(static_cast<std::size_t>(gridWidth * (2 * halfHeight + 1)), NONE);
    const auto mark = [&grid, gridWidth, halfWidth, halfHeight](int dx, int dy) -> Mark& {
        return grid[static_cast<std::size_t>((dy + halfHeight) * gridWidth + dx + halfWidth)];
    };
    std::array<int, MAX_SCREEN_HEIGHT> reach;
    const int rows = filledRows(radii.x, radii.y, reach);
    for (int dy = -rows; dy <= rows; ++dy)
        for (int dx = -reach[static_cast<std::size_t>(std::abs(dy))]; dx <= reach[static_cast<std::size_t>(std::abs(dy))]; ++dx)
            mark(dx, dy) = FILL;
    if (outline) traceEllipse(radii.x, radii.y, [&mark](int dx, int dy) { mark(dx, dy) = OUTLINE; });
    for (int dy = -halfHeight; dy <= halfHeight; ++dy) {
        for (int dx = -halfWidth; dx <= halfWidth;) {
            const Mark m = mark(dx, dy);
            int end = dx;
            while (end < halfWidth && mark(end + 1, dy) == m) ++end;
            if (m != NONE)
                runs.push_back({static_cast<int16_t>(dx), static_cast<int16_t>(end), static_cast<int16_t>(dy),
                                m == OUTLINE ? *outline : fill});
            dx = end + 1;
        }
    }
    return Sprite(runs);
}
