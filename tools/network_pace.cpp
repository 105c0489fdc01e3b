// vok-tirn-network-pace: measures lockstep play paced to the wall clock, as a
// window plays it: two of these, one hosting and one joining, run TICKS ticks
// of 1/18.2 s through the real network code, each typing one of its player's
// keys every few ticks, and each tells the input delay, how often and how
// long it waited for the other per 1000 ticks (and how often it was seen: a
// stall), the plan at the end, the loss each way, the CPU time it used and
// the bytes a second each way (tools/measure-network.sh).
//   vok-tirn-network-pace --host PORT TICKS [DELAY]   or   --join ADDRESS:PORT TICKS
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "network/input_delay.h"
#include "network/network_play.h"
#include "platform/player_commands.h"

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: vok-tirn-network-pace --host PORT TICKS [DELAY] | --join ADDRESS:PORT TICKS\n");
        return 2;
    }
    const bool hosting = std::string(argv[1]) == "--host";
    const long ticks = std::stol(argv[3]);
    NetworkPlay play([](const std::string& line) { std::fprintf(stderr, "pace: %s\n", line.c_str()); });
    int status = 0;
    std::string error;
    std::optional<StartGame> start;
    if (hosting) {
        const std::optional<int> delay = argc > 4 ? std::optional<int>(std::stoi(argv[4])) : std::nullopt;
        start = play.host(static_cast<uint16_t>(std::stoi(argv[2])), StartGame{}, delay, std::chrono::seconds(60),
                          nullptr, status);
    } else if (const std::optional<ENetAddress> address = parseJoinAddress(argv[2], error)) {
        start = play.join(*address, nullptr, status);
    }
    if (!start) return status ? status : 2;
    play.hashStateWith([] { return uint64_t{0}; });
    const int16_t player = hosting ? LEFT_PLAYER : RIGHT_PLAYER;
    const KeyPress key = PLAYER_COMMANDS[commandRow(player, CMD_TURN_RIGHT)].gameKey;
    const double cpuBefore = cpuSeconds();
    const auto began = std::chrono::steady_clock::now();
    for (long t = 1; t <= ticks; ++t) {
        if (t % 7 == 0) play.typed(key);
        if (t == ticks) play.typingEnded();
        // Each tick starts at its wall moment, or late by the waits before it,
        // as the paced clock catches up.
        std::this_thread::sleep_until(began + TICK_LENGTH * t);
        if (play.keysAt(t).stop) break;
    }
    const double cpu = cpuSeconds() - cpuBefore;
    const NetworkFigures& f = play.figures();
    const double seconds = static_cast<double>(f.playTime.count()) / 1e6;
    const double perThousand = 1000.0 / static_cast<double>(f.ticks);
    std::printf("%s: input delay %d (%d at the end, %d copies, %d changes), round trip %.1f ms, %lld ticks, "
                "%.1f waits and %.1f ms waited per 1000 ticks, %.1f stalls (longest %.1f ms), lost %.1f%% coming and "
                "%.1f%% going, CPU %.2f%%, %.0f B/s sent, %.0f B/s received\n",
                hosting ? "host" : "guest", f.inputDelay, f.lastInputDelay, f.copies, f.planChanges,
                static_cast<double>(f.roundTrip.count()) / 1000.0, static_cast<long long>(f.ticks),
                perThousand * static_cast<double>(f.waits), perThousand * static_cast<double>(f.waited.count()) / 1000.0,
                perThousand * static_cast<double>(f.stalls), static_cast<double>(f.longestWait.count()) / 1000.0,
                100 * f.lossIn, 100 * f.lossOut, 100.0 * cpu / seconds, static_cast<double>(f.bytesSent) / seconds,
                static_cast<double>(f.bytesReceived) / seconds);
    play.finish();
    return 0;
}
