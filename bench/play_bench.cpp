// What a turn of play costs besides its pace wait: the action with the view
// it ends with, on the largest maze, and the lives rows that every bite draws
// again.
#include <benchmark/benchmark.h>

#include "actions/actions.h"
#include "actions/lives_row.h"
#include "maze/game_state.h"
#include "platform/headless/headless_host.h"
#include "platform/host/screen_pixels.h"
#include "view/depth_tables.h"

namespace {

void startScreen() {
    static HeadlessHost benchHost;
    useHost(benchHost);
    setScreenMode(MODE_HIRES);
    buildPerspectiveTables();
}

// Level 99 with every passage open and no balls, so that no tune plays: each
// view looks down a corridor as deep as the maze allows, with openings on
// both sides at every depth.
void openLevel99() {
    game = GameState{};
    game.level = MAX_LEVEL;
    for (int16_t x = 0; x <= MAX_LEVEL; ++x) {
        for (int16_t y = 0; y <= MAX_LEVEL; ++y) {
            int16_t cell = 0;
            if (x < MAX_LEVEL) cell |= OPEN_EAST;
            if (y < MAX_LEVEL) cell |= OPEN_SOUTH;
            if (x > 0) cell |= OPEN_WEST;
            if (y > 0) cell |= OPEN_NORTH;
            game.maze[x][y] = cell;
        }
    }
    game.ballsLeft = 1;  // any count: the actions only read it when a ball is eaten
    game.players[RIGHT_PLAYER] = {MAX_LEVEL, MAX_LEVEL, HEADING_WEST, CMD_NONE, INITIAL_LIVES, 0};
}

// The left player walks row 50 from end to end and turns back at each end.
void BM_StepWithItsView(benchmark::State& state) {
    startScreen();
    openLevel99();
    game.players[LEFT_PLAYER] = {0, 50, HEADING_EAST, CMD_NONE, INITIAL_LIVES, 0};
    game.currentPlayer = LEFT_PLAYER;
    for (auto _ : state) {
        PlayerState& walker = game.players[LEFT_PLAYER];
        const bool atEnd = (walker.heading == HEADING_EAST && walker.x == MAX_LEVEL) ||
                           (walker.heading == HEADING_WEST && walker.x == 0);
        if (atEnd) walker.command = CMD_TURN_BACK;
        if (walker.heading == HEADING_EAST) {
            actEast();
        } else {
            actWest();
        }
        benchmark::DoNotOptimize(screen().pixels.data());
    }
}
BENCHMARK(BM_StepWithItsView);

void BM_DrawLivesRow(benchmark::State& state) {
    startScreen();
    game.players[LEFT_PLAYER].lives = 4;
    game.players[RIGHT_PLAYER].lives = 7;
    for (auto _ : state) {
        drawLivesRow();
        benchmark::DoNotOptimize(screen().pixels.data());
    }
}
BENCHMARK(BM_DrawLivesRow);

}  // namespace
