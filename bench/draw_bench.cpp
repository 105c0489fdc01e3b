// The drawing services at the sizes of a corridor view: the box that covers
// the view square, the flood fill of its ceiling, and a view's worth of
// drawing (the game's own views are measured in view_bench.cpp), each to be
// read against one box.
#include <initializer_list>

#include <benchmark/benchmark.h>

#include "platform/colours.h"
#include "platform/draw.h"
#include "platform/headless/headless_host.h"
#include "platform/host/screen_pixels.h"

namespace {

void startScreen() {
    static HeadlessHost benchHost;
    useHost(benchHost);
    setScreenMode(MODE_HIRES);
}

// A corridor of the view square (0, 80) to (319, 399) that narrows towards
// a far wall: dark grey walls, black edges, as a view draws them before the
// fills. Side passages break the edges on both sides at several depths.
void drawCorridorEdges() {
    fillBox(0, 80, 319, 399, DARK_GREY);
    drawBox(0, 80, 319, 399, BLACK);
    int16_t near = 0;
    for (int16_t step = 0; step < 9; ++step) {
        const int16_t far = static_cast<int16_t>(near + 16 - step);
        const int16_t topNear = static_cast<int16_t>(80 + near), topFar = static_cast<int16_t>(80 + far);
        const int16_t bottomNear = static_cast<int16_t>(399 - near), bottomFar = static_cast<int16_t>(399 - far);
        const bool passage = step % 3 == 1;
        for (int16_t side = 0; side < 2; ++side) {
            const int16_t xNear = side ? static_cast<int16_t>(319 - near) : near;
            const int16_t xFar = side ? static_cast<int16_t>(319 - far) : far;
            if (passage) {
                drawLine(xNear, topFar, xFar, topFar, BLACK);
                drawLine(xNear, bottomFar, xFar, bottomFar, BLACK);
            } else {
                drawLine(xNear, topNear, xFar, topFar, BLACK);
                drawLine(xNear, bottomNear, xFar, bottomFar, BLACK);
            }
            drawLine(xFar, topFar, xFar, bottomFar, BLACK);
        }
        near = far;
    }
    drawLine(near, static_cast<int16_t>(80 + near), static_cast<int16_t>(319 - near),
             static_cast<int16_t>(80 + near), BLACK);
    drawLine(near, static_cast<int16_t>(399 - near), static_cast<int16_t>(319 - near),
             static_cast<int16_t>(399 - near), BLACK);
}

void BM_FillBoxViewSquare(benchmark::State& state) {
    startScreen();
    for (auto _ : state) {
        fillBox(0, 80, 319, 399, DARK_GREY);
        benchmark::DoNotOptimize(screen().pixels[80 * 640]);
    }
}
BENCHMARK(BM_FillBoxViewSquare);

// The fill paints over its own colour from the last round, so every round
// does the whole work.
void BM_FloodFillCeiling(benchmark::State& state) {
    startScreen();
    drawCorridorEdges();
    for (auto _ : state) {
        floodFill(160, 81, LIGHT_BLUE, BLACK);
        benchmark::DoNotOptimize(screen().pixels[81 * 640 + 160]);
    }
}
BENCHMARK(BM_FloodFillCeiling);

void BM_FloodFillCeilingPaintedAsBorder(benchmark::State& state) {
    startScreen();
    for (auto _ : state) {
        state.PauseTiming();
        drawCorridorEdges();
        state.ResumeTiming();
        floodFill(160, 81, BLACK, BLACK);
    }
}
BENCHMARK(BM_FloodFillCeilingPaintedAsBorder);

// A view: the square, about 40 lines, the ceiling and floor fills and a few
// balls. Compare with BM_FillBoxViewSquare.
void BM_CorridorLikeView(benchmark::State& state) {
    startScreen();
    for (auto _ : state) {
        drawCorridorEdges();
        floodFill(160, 81, LIGHT_BLUE, BLACK);
        floodFill(160, 398, BROWN, BLACK);
        for (const int16_t radius : std::initializer_list<int16_t>{12, 8, 5, 3}) {
            const int16_t y = static_cast<int16_t>(330 - 10 * radius);
            drawCircle(160, y, radius, LIGHT_GREY);
            floodFill(160, y, WHITE, LIGHT_GREY);
            drawCircle(160, y, radius, BLACK);
        }
        benchmark::DoNotOptimize(screen().pixels[81 * 640 + 160]);
    }
}
BENCHMARK(BM_CorridorLikeView);

void BM_FloodFillWholeScreen(benchmark::State& state) {
    startScreen();
    for (auto _ : state) {
        floodFill(320, 240, LIGHT_BLUE, WHITE);
        benchmark::DoNotOptimize(screen().pixels[0]);
    }
}
BENCHMARK(BM_FloodFillWholeScreen);

void BM_CircleRadius79(benchmark::State& state) {
    startScreen();
    for (auto _ : state) drawCircle(160, 240, 79, YELLOW);
}
BENCHMARK(BM_CircleRadius79);

// The figure's head at its nearest, filled by runs.
void BM_FillCircleRadius79(benchmark::State& state) {
    startScreen();
    for (auto _ : state) fillCircle(160, 240, 79, YELLOW);
}
BENCHMARK(BM_FillCircleRadius79);

}  // namespace
