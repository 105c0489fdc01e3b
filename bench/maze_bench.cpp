// generateMaze from level 10 to 99: time per cell, and the carving passes it
// takes, so that the growth of its cost with the level shows.
#include <array>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "maze/game_state.h"
#include "maze/generate_maze.h"
#include "maze/grow.h"
#include "platform/headless/headless_host.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/host/screen_pixels.h"

namespace {

constexpr int SEEDS = 16;

// A Space as soon as the maze waits for a key.
const Timeline SPACE_AT_THE_KEY_WAIT = {
    {RunStep::IDLE, "idle", {}, 0, {}},
    {RunStep::TYPE, "Space", {{' ', 0}}, 0, {}},
};

// The maze of the level from the seed; the Space that ends its key wait is
// taken from the queue again.
void generateFromSeed(HeadlessHost& host, int16_t level, float seed) {
    host.setTimeline(SPACE_AT_THE_KEY_WAIT, false);
    game.level = level;
    seedRandom(seed);
    generateMaze();
    readKey();
}

// The carving passes counted by growing the same maze again beside the game,
// pass by pass, from the same seed.
int countCarvingPasses(int16_t level, float seed) {
    setScreenMode(MODE_LORES);
    game.level = level;
    for (int16_t x = 0; x <= level; ++x)
        for (int16_t y = 0; y <= level; ++y) game.maze[x][y] = CELL_UNVISITED;
    const int16_t s = static_cast<int16_t>(level / 2);
    game.maze[s][s] = CELL_VISITED;
    seedRandom(seed);
    int passes = 0;
    bool first = true;
    int unvisited;
    do {
        ++passes;
        unvisited = 0;
        for (int16_t x = 0; x <= level; ++x) {
            for (int16_t y = 0; y <= level; ++y) {
                unvisited += game.maze[x][y] == CELL_UNVISITED;
                if (first) x = y = s;
                first = false;
                const int g = static_cast<int>(randomUnit() * 4);
                const int16_t xm = static_cast<int16_t>(level - x), ym = static_cast<int16_t>(level - y);
                auto grow = g % 2 == 0 ? growEastWest : growSouthNorth;
                grow(xm, g < 2 ? ym : y);
                grow(x, g < 2 ? y : ym);
            }
        }
    } while (unvisited != 0);
    return passes;
}

void BM_GenerateMaze(benchmark::State& state) {
    const auto level = static_cast<int16_t>(state.range(0));
    HeadlessHost host;
    useHost(host);

    // The replay must leave the random numbers where the game leaves them.
    std::array<int, SEEDS> passes{};
    double passTotal = 0;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        passes[i] = countCarvingPasses(level, static_cast<float>(i));
        const float afterReplay = randomUnit();
        generateFromSeed(host, level, static_cast<float>(i));
        if (randomUnit() != afterReplay) {
            state.SkipWithError("the pass count does not follow the game's growth");
            return;
        }
        passTotal += passes[i];
    }

    int i = 0;
    for (auto _ : state) {
        generateFromSeed(host, level, static_cast<float>(i++ % SEEDS));
        benchmark::DoNotOptimize(game.maze);
    }
    const double cells = (level + 1.0) * (level + 1.0);
    state.counters["cells"] = cells;
    state.counters["passes"] = passTotal / SEEDS;
    state.counters["time_per_cell"] =
        benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_GenerateMaze)->Arg(10)->Arg(50)->Arg(99)->Unit(benchmark::kMicrosecond);
