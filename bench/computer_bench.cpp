// One computer player's decision on a grown level-99 maze full of balls, the
// players at their start cells: the most a decision's searches can cost.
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

}  // namespace
