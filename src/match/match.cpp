/*
 * Plays a match by running the whole game on a headless host with scripted keys, then judges the
 * global game record. That record and the services are shared by the process, so play() resets
 * them first and matches must run one after another.
 */
#include "match/match.h"

#include "computer/computer_players.h"
#include "flow/main_sequence.h"
#include "flow/play_loop.h"
#include "platform/headless/headless_host.h"
#include "platform/host/host_time.h"
#include "platform/host/run_reset.h"

namespace {

// A key for the title screen and each maze screen of the levels played; the
// run stops at the screen after them.
Timeline timelineForLevels(int levels) {
    Timeline timeline;
    // For 3 levels this makes four pairs: the title's and one per maze.
    for (int i = 0; i <= levels; ++i) {
        timeline.push_back({RunStep::IDLE, "idle", {}, 0, {}});
        timeline.push_back({RunStep::TYPE, "Space", {{' ', 0}}, 0, {}});
    }
    timeline.push_back({RunStep::IDLE, "idle at the screen after the last level", {}, 0, {}});
    return timeline;
}

}  // namespace

Outcome judge(const PlayerState& left, const PlayerState& right) {
    if (left.lives != right.lives) return left.lives > right.lives ? Outcome::LEFT_WON : Outcome::RIGHT_WON;
    if (left.score != right.score) return left.score > right.score ? Outcome::LEFT_WON : Outcome::RIGHT_WON;
    return Outcome::DRAWN;
}

Outcome play(const Match& match) {
    HeadlessHost host(static_cast<HostTime>(match.timeOfDay * TIMER_HZ));
    host.setTimeline(timelineForLevels(match.levels), true);
    useHost(host);
    resetServices();
    resetPaceWait();
    // gameMain sets no scores, so the previous match's would otherwise count here.
    game = GameState{};
    installPlayers(match.left, match.right);
    int status = 0;
    try {
        gameMain(match.firstLevel);
    } catch (const RunStopped& stop) {
        // A stop with status 0 is judged like a normal return.
        status = stop.exitStatus;
    }
    installPlayers(PlayerKind::HUMAN, PlayerKind::HUMAN);
    if (status != 0) return Outcome::STALLED;
    return judge(game.players[LEFT_PLAYER], game.players[RIGHT_PLAYER]);
}
