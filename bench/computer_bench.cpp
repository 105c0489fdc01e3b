// A computer player's decision on a grown level-99 maze, with its memory of
// what its screen showed: one decision at the players' start cells, with every
// ball there and with only the last one, in the far corner, which the
// searches must cross the maze to find; and every decision of a level-99
// game between two of a kind, played turn by turn, whose slowest ones its
// counters give.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "actions/actions.h"
#include "computer/mind.h"
#include "maze/game_state.h"
#include "maze/generate_maze.h"
#include "platform/headless/headless_host.h"
#include "platform/random.h"
#include "view/depth_tables.h"

namespace {

void growLevel99() {
    static HeadlessHost benchHost;
    benchHost.setTimeline({{RunStep::IDLE, "idle", {}, 0, {}}, {RunStep::TYPE, "Space", {{' ', 0}}, 0, {}}}, false);
    useHost(benchHost);
    buildPerspectiveTables();
    game = GameState{};
    game.level = MAX_LEVEL;
    game.stepDelay = INITIAL_STEP_DELAY;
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

Mind mindAtTheStart(PlayerKind kind) {
    Mind mind;
    mind.kind = kind;
    mind.beginLevel();
    mind.see(true, 0);
    mind.takeIn(1000);
    return mind;
}

void BM_DecisionAtLevel99(benchmark::State& state) {
    growLevel99();
    Mind mind = mindAtTheStart(static_cast<PlayerKind>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(chooseCommand(mind));
    state.SetLabel(std::string(playerKindName(mind.kind)));
}

void BM_DecisionAtLevel99LastBall(benchmark::State& state) {
    growLevel99();
    eatAllButOneBall();
    Mind mind = mindAtTheStart(static_cast<PlayerKind>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(chooseCommand(mind));
    state.SetLabel(std::string(playerKindName(mind.kind)));
}

// A level-99 game of two of a kind, each turn as the play loop runs it: the
// mover's memory takes in what its screen showed, it chooses and its command
// is carried out, and both see what the action drew. The time of taking in
// and choosing is the decision's; its median and 99th percentile are the
// counters, in microseconds.
void BM_DecisionsOfALevel99Game(benchmark::State& state) {
    const auto kind = static_cast<PlayerKind>(state.range(0));
    constexpr int TURNS = 20000;
    std::vector<double> micros;
    for (auto _ : state) {
        growLevel99();
        SignedIndexArray<Mind, 2> minds;
        for (int16_t p = LEFT_PLAYER; p <= RIGHT_PLAYER; ++p) {
            minds[p].kind = kind;
            minds[p].player = p;
            minds[p].beginLevel();
            minds[p].see(true, 0);
        }
        micros.clear();
        // Each turn stands for one tick of the fastest pace.
        for (int64_t tick = 1; tick <= TURNS && game.ballsLeft > 0 && game.quitState == QUIT_STATE_PLAYING; ++tick) {
            Mind& mover = minds[game.currentPlayer];
            const auto start = std::chrono::steady_clock::now();
            mover.takeIn(tick);
            const PlayerCommand command = chooseCommand(mover);
            const auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            if (command != CMD_NONE) game.players[game.currentPlayer].command = command;
            actToward(game.players[game.currentPlayer].heading);
            for (Mind& mind : minds) mind.see(mind.player == game.currentPlayer, tick);
            game.currentPlayer = static_cast<int16_t>(1 - game.currentPlayer);
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["decisions"] = static_cast<double>(micros.size());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
    state.SetLabel(std::string(playerKindName(kind)));
}

#define EVERY_KIND(bench)                              \
    BENCHMARK(bench)                                   \
        ->Arg(static_cast<int>(PlayerKind::WANDERER))  \
        ->Arg(static_cast<int>(PlayerKind::GRAZER))    \
        ->Arg(static_cast<int>(PlayerKind::EATER))     \
        ->Arg(static_cast<int>(PlayerKind::HUNTER))    \
        ->Arg(static_cast<int>(PlayerKind::MASTER))    \
        ->Unit(benchmark::kMicrosecond)

EVERY_KIND(BM_DecisionAtLevel99);
EVERY_KIND(BM_DecisionAtLevel99LastBall);
EVERY_KIND(BM_DecisionsOfALevel99Game)->Iterations(1);

}  // namespace
