#include "platform/draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "platform/internal/framebuffer.h"

namespace {

// The framebuffer of the mode that is set, for the span of one operation;
// the operation announces its change once, when it is done. Loops work on
// copies of it: the compiler keeps a copy in registers, where the fields of
// an object that a pixel store might alias would be read again every time.
struct Canvas {
    uint8_t* pixels = framebuffer();
    int width = screen().width;
    int height = screen().height;

    bool holds(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    // Pixels off the screen are left out.
    void plot(int x, int y, uint8_t colour) const {
        if (holds(x, y)) pixels[y * width + x] = colour;
    }

    // A horizontal run from x1 to x2, clipped to the screen; none where x2 < x1.
    void plotRow(int x1, int x2, int y, uint8_t colour) const {
        if (y < 0 || y >= height) return;
        x1 = std::max(x1, 0);
        x2 = std::min(x2, width - 1);
        if (x1 <= x2) std::memset(pixels + y * width + x1, colour, static_cast<std::size_t>(x2 - x1 + 1));
    }

    // A vertical run from y1 to y2 (y1 <= y2), clipped to the screen.
    void plotColumn(int x, int y1, int y2, uint8_t colour) const {
        if (x < 0 || x >= width) return;
        y1 = std::max(y1, 0);
        y2 = std::min(y2, height - 1);
        for (uint8_t* p = pixels + y1 * width + x; y1 <= y2; ++y1, p += width) *p = colour;
    }

    // Both end points are drawn; traceLine gives the pixels between.
    void plotLine(int x1, int y1, int x2, int y2, uint8_t colour) const {
        if (y1 == y2) {
            plotRow(std::min(x1, x2), std::max(x1, x2), y1, colour);
            return;
        }
        if (x1 == x2) {
            plotColumn(x1, std::min(y1, y2), std::max(y1, y2), colour);
            return;
        }
        if (holds(x1, y1) && holds(x2, y2)) {
            // Both ends on the screen, so every pixel between: no check per pixel.
            uint8_t* const p = pixels;
            const int w = width;
            traceLine(x1, y1, x2, y2, [p, w, colour](int x, int y) { p[y * w + x] = colour; });
            return;
        }
        const Canvas canvas = *this;
        traceLine(x1, y1, x2, y2, [canvas, colour](int x, int y) { canvas.plot(x, y, colour); });
    }
};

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

    void plotEnds(const Canvas& canvas, int cx, int cy, uint8_t colour) const {
        for (const Nearest& n : nearest) canvas.plot(cx + n.dx, cy + n.dy, colour);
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

}  // namespace

void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    Canvas().plotLine(x1, y1, x2, y2, resolveColour(colour));
    screenChanged();
}

void drawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    const Corners c = cornersOf(x1, y1, x2, y2);
    const uint8_t ink = resolveColour(colour);
    const Canvas canvas;
    canvas.plotRow(c.left, c.right, c.top, ink);
    canvas.plotRow(c.left, c.right, c.bottom, ink);
    canvas.plotColumn(c.left, c.top, c.bottom, ink);
    canvas.plotColumn(c.right, c.top, c.bottom, ink);
    screenChanged();
}

void fillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    const Corners c = cornersOf(x1, y1, x2, y2);
    const uint8_t ink = resolveColour(colour);
    const Canvas canvas;
    const int top = std::max(c.top, 0);
    const int bottom = std::min(c.bottom, canvas.height - 1);
    for (int y = top; y <= bottom; ++y) canvas.plotRow(c.left, c.right, y, ink);
    screenChanged();
}

void drawCircle(int16_t cx, int16_t cy, float radius, int16_t colour, std::optional<Arc> arc,
                std::optional<float> aspect) {
    const uint8_t ink = resolveColour(colour);
    const Canvas canvas;
    const auto [rx, ry] = radiiOf(radius, aspect);
    if (roundToInt(rx) == 0 && roundToInt(ry) == 0) {
        canvas.plot(cx, cy, ink);
    } else if (!arc && canvas.holds(cx - roundToInt(rx), cy - roundToInt(ry)) &&
               canvas.holds(cx + roundToInt(rx), cy + roundToInt(ry))) {
        // Wholly on the screen, as the game's circles are: no pixel needs a check.
        uint8_t* const centre = canvas.pixels + cy * canvas.width + cx;
        const int width = canvas.width;
        traceEllipse(rx, ry, [centre, width, ink](int dx, int dy) { centre[dy * width + dx] = ink; });
    } else if (!arc) {
        traceEllipse(rx, ry, [canvas, cx, cy, ink](int dx, int dy) { canvas.plot(cx + dx, cy + dy, ink); });
    } else {
        ArcFilter filter(*arc);
        traceEllipse(rx, ry, [canvas, cx, cy, ink, &filter](int dx, int dy) {
            if (filter.keeps(dx, dy)) canvas.plot(cx + dx, cy + dy, ink);
        });
        filter.plotEnds(canvas, cx, cy, ink);
    }
    screenChanged();
}

void fillCircle(int16_t cx, int16_t cy, float radius, int16_t colour, std::optional<float> aspect) {
    const auto [rx, ry] = radiiOf(radius, aspect);
    const RunPainter painter(colour);
    if (roundToInt(rx) == 0 && roundToInt(ry) == 0) {
        painter.paint(cx, cx, cy);
        return;
    }
    // Each row of the outline, mirrored about the centre, is filled out to
    // its farthest pixel; rows beyond any screen are not kept.
    const int rows = std::min(roundToInt(ry), MAX_SCREEN_HEIGHT - 1);
    std::array<int, MAX_SCREEN_HEIGHT> reach;
    std::fill_n(reach.begin(), rows + 1, -1);
    const auto reachOfRow = [&reach](int dy) -> int& { return reach[static_cast<std::size_t>(dy)]; };
    traceEllipse(rx, ry, [&reachOfRow, rows](int dx, int dy) {
        if (dx >= 0 && dy >= 0 && dy <= rows) reachOfRow(dy) = std::max(reachOfRow(dy), dx);
    });
    for (int dy = 0; dy <= rows; ++dy) {
        const int halfWidth = reachOfRow(dy);
        painter.paint(cx - halfWidth, cx + halfWidth, cy + dy);
        if (dy != 0) painter.paint(cx - halfWidth, cx + halfWidth, cy - dy);
    }
}

RunPainter::RunPainter(int16_t colour)
    : pixels(framebuffer()), width(screen().width), height(screen().height), ink(resolveColour(colour)) {}

RunPainter::~RunPainter() { screenChanged(); }

void RunPainter::paint(int x1, int x2, int y) const { Canvas{pixels, width, height}.plotRow(x1, x2, y, ink); }
