// One corridor view, on a typical corridor and down a straight corridor 99
// cells deep, each read against one fillBox of the view square timed in the
// same run: the counter view_over_fill is the view's cost in such fills.
#include <chrono>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "maze/game_state.h"
#include "platform/draw.h"
#include "platform/headless/headless_host.h"
#include "platform/host/screen_pixels.h"
#include "view/corridor_view.h"
#include "view/depth_tables.h"

namespace {

constexpr int16_t DARK_GREY = 8;

void startScreen() {
    static HeadlessHost benchHost;
    useHost(benchHost);
    setScreenMode(MODE_HIRES);
    buildPerspectiveTables();
}

void openEast(int16_t x, int16_t y) {
    game.maze[x][y] |= OPEN_EAST;
    game.maze[x + 1][y] |= OPEN_WEST;
}

void openSouth(int16_t x, int16_t y) {
    game.maze[x][y] |= OPEN_SOUTH;
    game.maze[x][y + 1] |= OPEN_NORTH;
}

// Level 20, the viewer at (2, 10) facing east down a corridor closed at depth
// 7, with side openings on both sides (some going on, some closed ahead),
// a ball in every cell and the other player at depth 5.
void setUpTypicalCorridor() {
    game = GameState{};
    game.level = 20;
    for (int16_t x = 0; x <= 20; ++x)
        for (int16_t y = 0; y <= 20; ++y) game.maze[x][y] = CELL_BALL;
    for (int16_t x = 2; x < 9; ++x) openEast(x, 10);
    openSouth(3, 10);
    openEast(3, 11);
    openSouth(5, 9);
    openSouth(6, 10);
    openSouth(6, 11);
    openSouth(8, 9);
    openEast(8, 9);
    game.players[LEFT_PLAYER] = {2, 10, HEADING_EAST, CMD_NONE, INITIAL_LIVES, 0};
    game.players[RIGHT_PLAYER] = {7, 10, HEADING_WEST, CMD_NONE, INITIAL_LIVES, 0};
    game.currentPlayer = LEFT_PLAYER;
    game.ballsLeft = 21 * 21;
}

// Level 99, the viewer at (0, 50) facing east down the whole row, a ball in
// every cell.
void setUpDeepCorridor() {
    game = GameState{};
    game.level = MAX_LEVEL;
    for (int16_t x = 0; x <= MAX_LEVEL; ++x) {
        game.maze[x][50] = CELL_BALL;
        if (x < MAX_LEVEL) openEast(x, 50);
    }
    game.players[LEFT_PLAYER] = {0, 50, HEADING_EAST, CMD_NONE, INITIAL_LIVES, 0};
    game.players[RIGHT_PLAYER] = {MAX_LEVEL, MAX_LEVEL, HEADING_WEST, CMD_NONE, INITIAL_LIVES, 0};
    game.currentPlayer = LEFT_PLAYER;
    game.ballsLeft = 100;
}

// Each iteration draws one view and one fill of the view square, each timed
// on its own, so that both see the same machine at the same moment.
void measureViewAgainstFill(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration viewTime{}, fillTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        drawViewEast();
        const auto between = Clock::now();
        fillBox(0, 80, 319, 399, DARK_GREY);
        const auto end = Clock::now();
        viewTime += between - start;
        fillTime += end - between;
        benchmark::DoNotOptimize(screen().pixels.data());
    }
    const double views = static_cast<double>(state.iterations());
    state.counters["view_us"] = std::chrono::duration<double, std::micro>(viewTime).count() / views;
    state.counters["fill_us"] = std::chrono::duration<double, std::micro>(fillTime).count() / views;
    state.counters["view_over_fill"] =
        std::chrono::duration<double>(viewTime).count() / std::chrono::duration<double>(fillTime).count();
}

void BM_ViewOfATypicalCorridor(benchmark::State& state) {
    startScreen();
    setUpTypicalCorridor();
    measureViewAgainstFill(state);
}
BENCHMARK(BM_ViewOfATypicalCorridor);

void BM_ViewDownACorridor99Deep(benchmark::State& state) {
    startScreen();
    setUpDeepCorridor();
    measureViewAgainstFill(state);
}
BENCHMARK(BM_ViewDownACorridor99Deep);

}  // namespace
