// One computer player's decision on a grown level-99 maze, the players at
// their start cells: with every ball there, and with only the last one, in the
// far corner, which the searches must cross the maze to find.
#include <string>

#include <benchmark/benchmark.h>

#include "computer/mind.h"
#include "maze/game_state.h"
#include "maze/generate_maze.h"
#include "platform/headless/headless_host.h"
#include "platform/random.h"

namespace {

void growLevel99() {
    static HeadlessHost benchHost;
    benchHost.setTimeline({{RunStep::IDLE, "idle", {}, 0, {}}, {RunStep::TYPE, "Space", {{' ', 0}}, 0, {}}}, false);
    useHost(benchHost);
    game = GameState{};
    game.level = MAX_LEVEL;
    seedRandom(36000.0f);
    generateMaze();
    game.players[LEFT_PLAYER] = {0, 0, HEADING_EAST, CMD_NONE, INITIAL_LIVES, 0};
    game.players[RIGHT_PLAYER] = {MAX_LEVEL, MAX_LEVEL, HEADING_WEST, CMD_NONE, INITIAL_LIVES, 0};
}

// Every ball but the one in the far corner eaten: the searches for balls
// cross the whole maze.
void eatAllButOneBall() {
    for (int16_t x = 0; x <= MAX_LEVEL; ++x)
        for (int16_t y = 0; y <= MAX_LEVEL; ++y) game.maze[x][y] = static_cast<int16_t>(game.maze[x][y] & ~CELL_BALL);
    game.maze[MAX_LEVEL][0] |= CELL_BALL;
    game.ballsLeft = 1;
}

void BM_DecisionAtLevel99(benchmark::State& state) {
    growLevel99();
    Mind mind;
    mind.kind = static_cast<PlayerKind>(state.range(0));
    mind.beginLevel();
    for (auto _ : state) benchmark::DoNotOptimize(chooseCommand(mind));
    state.SetLabel(std::string(playerKindName(mind.kind)));
}
BENCHMARK(BM_DecisionAtLevel99)
    ->Arg(static_cast<int>(PlayerKind::WANDERER))
    ->Arg(static_cast<int>(PlayerKind::EATER))
    ->Arg(static_cast<int>(PlayerKind::HUNTER))
    ->Unit(benchmark::kMicrosecond);

void BM_DecisionAtLevel99LastBall(benchmark::State& state) {
    growLevel99();
    eatAllButOneBall();
    Mind mind;
    mind.kind = static_cast<PlayerKind>(state.range(0));
    mind.beginLevel();
    for (auto _ : state) benchmark::DoNotOptimize(chooseCommand(mind));
    state.SetLabel(std::string(playerKindName(mind.kind)));
}
BENCHMARK(BM_DecisionAtLevel99LastBall)
    ->Arg(static_cast<int>(PlayerKind::EATER))
    ->Arg(static_cast<int>(PlayerKind::HUNTER))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
