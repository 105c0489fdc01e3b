// The runner's speed: game ticks a second of wall time through a long script
// played at stepDelay 0, where nearly all of a turn's cost is the view it
// ends with. The whole program runs as the runner runs it, at level 99.
#include <string>

#include <benchmark/benchmark.h>

#include "computer/computer_players.h"
#include "flow/main_sequence.h"
#include "flow/play_loop.h"
#include "maze/game_state.h"
#include "platform/headless/headless_host.h"
#include "platform/host/run_reset.h"
#include "runner/script_run.h"

namespace {

constexpr int STRETCHES = 200;
constexpr int TICKS_A_STRETCH = 50;
constexpr int PLAYED_TICKS = STRETCHES * TICKS_A_STRETCH;

// Past the title and the maze; + ten times takes stepDelay from 10 to 0; then
// both players turn now and then, so that they walk on through the maze.
std::string longScript() {
    std::string script = "idle\nkey Space\nidle\nkey Space\nkey + + + + + + + + + +\n";
    const char* const turns[] = {"d Right", "a Left", "d Left", "a Right"};
    for (int i = 0; i < STRETCHES; ++i) {
        script += "ticks " + std::to_string(TICKS_A_STRETCH) + "\n";
        script += std::string("key ") + turns[i % 4] + "\n";
    }
    return script;
}

void BM_RunnerAtStepDelay0(benchmark::State& state) {
    const std::string script = longScript();
    for (auto _ : state) {
        HeadlessHost host(36000 * TIMER_HZ);
        host.setTimeline(stepsOf(script, host), true);
        useHost(host);
        resetServices();
        game = GameState{};
        resetPaceWait();
        installPlayers(PlayerKind::HUMAN, PlayerKind::HUMAN);
        try {
            gameMain(MAX_LEVEL);
            host.finishTimeline();
        } catch (const RunStopped&) {
        }
        benchmark::DoNotOptimize(game.players);
    }
    if (game.stepDelay != 0 || game.level != MAX_LEVEL) state.SkipWithError("the script did not play level 99 at stepDelay 0");
    state.counters["ticks_per_second"] =
        benchmark::Counter(static_cast<double>(PLAYED_TICKS), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RunnerAtStepDelay0)->Unit(benchmark::kMillisecond);

}  // namespace
