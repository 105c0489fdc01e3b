// vok-tirn-ladder: the computer players' strength ladder. Plays many seeded
// games between two kinds of computer player on the headless host at full
// speed, each kind on either side in turn, and prints each pairing's results.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "computer/computer_players.h"
#include "flow/main_sequence.h"
#include "flow/play_loop.h"
#include "maze/game_state.h"
#include "options/option_table.h"
#include "platform/headless/headless_host.h"
#include "platform/host/host_time.h"
#include "platform/host/run_reset.h"

namespace {

struct Tally {
    int won = 0, lost = 0, drawn = 0, stalled = 0;
    int livesOut = 0;  // games that ended with a side's last life
    double score = 0, otherScore = 0, bites = 0, otherBites = 0;
    double ticks = 0;
};

// A key for the title screen and each maze screen up to the last level's;
// the run stops at the maze screen after it.
Timeline timelineForLevels(int levels) {
    Timeline timeline;
    for (int i = 0; i <= levels; ++i) {
        timeline.push_back({RunStep::IDLE, "idle", {}, 0, {}});
        timeline.push_back({RunStep::TYPE, "Space", {{' ', 0}}, 0, {}});
    }
    timeline.push_back({RunStep::IDLE, "idle at the level after the last", {}, 0, {}});
    return timeline;
}

// One game of `kind` against `rival`, `kind` on the given side; its result
// goes into the tally from `kind`'s side.
void playOne(PlayerKind kind, PlayerKind rival, int16_t side, int levels, double timeOfDay, Tally& tally) {
    HeadlessHost host(static_cast<HostTime>(timeOfDay * TIMER_HZ));
    host.setTimeline(timelineForLevels(levels), true);
    useHost(host);
    resetServices();
    resetPaceWait();
    game = GameState{};
    installPlayers(side == LEFT_PLAYER ? kind : rival, side == LEFT_PLAYER ? rival : kind);
    int status = 0;
    try {
        gameMain();
    } catch (const RunStopped& stop) {
        status = stop.exitStatus;
    }
    tally.ticks += static_cast<double>(host.ticksSinceStart());
    const PlayerState& mine = game.players[side];
    const PlayerState& theirs = game.players[1 - side];
    tally.score += mine.score;
    tally.otherScore += theirs.score;
    tally.bites += INITIAL_LIVES - theirs.lives;
    tally.otherBites += INITIAL_LIVES - mine.lives;
    if (status != 0) {
        ++tally.stalled;
        std::fprintf(stderr, "stalled: %s on the %s against %s, time of day %.2f, level %d\n",
                     std::string(playerKindName(kind)).c_str(), side == LEFT_PLAYER ? "left" : "right",
                     std::string(playerKindName(rival)).c_str(), timeOfDay, game.level);
        return;
    }
    const bool livesOut = mine.lives == 0 || theirs.lives == 0;
    tally.livesOut += livesOut;
    const auto ours = livesOut ? mine.lives : mine.score;
    const auto others = livesOut ? theirs.lives : theirs.score;
    if (ours > others) ++tally.won;
    else if (ours < others) ++tally.lost;
    else ++tally.drawn;
}

void printPairing(PlayerKind kind, PlayerKind rival, int games, const Tally& t) {
    const double n = games;
    std::printf("%-8s vs %-8s  won %5.1f %%  lost %5.1f %%  drawn %5.1f %%  stalled %d  "
                "lives out %5.1f %%  mean score %5.2f : %5.2f  bites %5.2f : %5.2f  ticks %7.0f\n",
                std::string(playerKindName(kind)).c_str(), std::string(playerKindName(rival)).c_str(),
                100.0 * t.won / n, 100.0 * t.lost / n, 100.0 * t.drawn / n, t.stalled, 100.0 * t.livesOut / n,
                t.score / n, t.otherScore / n, t.bites / n, t.otherBites / n, t.ticks / n);
    std::fflush(stdout);
}

constexpr const char* USAGE =
    "usage: vok-tirn-ladder [GAMES [LEVELS]]\n"
    "  plays GAMES games (default 200) of levels 1 to LEVELS (default 3) for each\n"
    "  pairing of computer players, and prints the first kind's results\n";

}  // namespace

int main(int argc, char** argv) {
    const auto games = argc > 1 ? wholeNumberIn(argv[1], 2, 100000) : 200;
    const auto levels = argc > 2 ? wholeNumberIn(argv[2], 1, MAX_LEVEL - 1) : 3;
    if (argc > 3 || !games || !levels) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::pair<PlayerKind, PlayerKind> pairings[] = {
        {PlayerKind::EATER, PlayerKind::WANDERER},
        {PlayerKind::HUNTER, PlayerKind::EATER},
        {PlayerKind::HUNTER, PlayerKind::WANDERER},
        // Two of a kind: that no pair stalls a level, and how long they take.
        {PlayerKind::WANDERER, PlayerKind::WANDERER},
        {PlayerKind::EATER, PlayerKind::EATER},
        {PlayerKind::HUNTER, PlayerKind::HUNTER},
    };
    std::printf("%ld games of levels 1 to %ld for each pairing, each kind on either side in turn\n", *games,
                *levels);
    for (const auto& [kind, rival] : pairings) {
        Tally tally;
        for (long g = 0; g < *games; ++g) {
            // The seeds follow from the time of day the game starts at.
            const double timeOfDay = 1000.0 + 37.25 * static_cast<double>(g);
            playOne(kind, rival, static_cast<int16_t>(g % 2), static_cast<int>(*levels), timeOfDay, tally);
        }
        printPairing(kind, rival, static_cast<int>(*games), tally);
    }
    return 0;
}
