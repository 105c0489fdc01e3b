/*
 * Builds one JSON object by hand from the global game record, the screen mode and the key queue,
 * then returns it or passes it on to be written to a file. The caller supplies the time and the
 * tick count; the rest is read during the call.
 */
#include "capture/state_json.h"

#include <algorithm>
#include <cstdio>

#include "files/output_file.h"
#include "maze/game_state.h"
#include "platform/host/key_queue.h"
#include "platform/host/screen_pixels.h"

namespace {

// MODE_TEXT and any value not listed end at the last return.
const char* modeName(ScreenMode mode) {
    switch (mode) {
    case MODE_HIRES: return "hires";
    case MODE_LORES: return "lores";
    case MODE_TEXT: break;
    }
    return "text";
}

}  // namespace

std::string stateJson(HostTime now, int64_t ticks) {
    std::string j = "{\n";
    // The value goes in as it stands, so a string must bring its own quotes; the comma added after
    // it means that a field written this way cannot come last.
    auto field = [&](const char* name, const std::string& value) {
        j += "  \"" + std::string(name) + "\": " + value + ",\n";
    };
    field("mode", std::string("\"") + modeName(screen().mode) + "\"");
    field("tick", std::to_string(ticks));
    char clock[32];
    std::snprintf(clock, sizeof clock, "%.9g", static_cast<double>(clockSecondsAt(now)));
    field("clock", clock);
    field("level", std::to_string(game.level));
    field("quitState", std::to_string(game.quitState));
    field("stepDelay", std::to_string(game.stepDelay));
    field("currentPlayer", std::to_string(game.currentPlayer));
    field("ballsLeft", std::to_string(game.ballsLeft));
    std::string players = "[";
    for (int16_t who = LEFT_PLAYER; who <= RIGHT_PLAYER; ++who) {
        const PlayerState& p = game.players[who];
        players += (who != LEFT_PLAYER ? ", " : "") + std::string("{\"x\": ") + std::to_string(p.x) +
                   ", \"y\": " + std::to_string(p.y) + ", \"heading\": " + std::to_string(p.heading) +
                   ", \"command\": " + std::to_string(p.command) + ", \"lives\": " + std::to_string(p.lives) +
                   ", \"score\": " + std::to_string(p.score) + "}";
    }
    field("players", players + "]");
    // Cells run from 0 to level inclusive, so level 20 gives 21 rows of 21; the clamp keeps the
    // indices inside the array whatever the level holds.
    const int last = std::clamp<int>(game.level, 0, MAZE_SIZE - 1);
    std::string maze = "[";
    for (int y = 0; y <= last; ++y) {
        maze += y ? ",\n    [" : "\n    [";
        // Each inner list is one y, so a reader finds cell (x, y) at maze[y][x], the reverse of
        // the game's own order.
        for (int x = 0; x <= last; ++x) maze += (x ? "," : "") + std::to_string(game.maze[x][y]);
        maze += "]";
    }
    field("maze", maze + "\n  ]");
    // Written without field, since JSON allows no comma after the last member.
    j += "  \"keysQueued\": " + std::to_string(keysQueued()) + "\n}\n";
    return j;
}

bool writeStateJson(const std::string& path, HostTime now, int64_t ticks, std::string& error) {
    return writeWholeFile(path, stateJson(now, ticks), error);
}
