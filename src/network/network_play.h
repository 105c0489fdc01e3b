// A game played in lockstep with another machine: connecting (the host waits
// for its guest, both say which game, protocol and build they run, the host
// measures the round trip and sends what decides the game), then, at every
// tick start, this machine's keys sent and the other's awaited, and every 64
// ticks the state hashes compared. Whatever ends the game is told in one line.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "network/lockstep.h"
#include "network/session.h"
#include "network/wire.h"
#include "platform/host/tick_gate.h"

// How often and how long this machine waited for the other, and the traffic.
struct NetworkFigures {
    int inputDelay = 0;
    std::chrono::microseconds roundTrip{0};  // measured while connecting (the host)
    int64_t ticks = 0;
    int64_t waits = 0;  // tick starts at which the other's keys were not yet there
    std::chrono::microseconds waited{0}, longestWait{0};
    uint64_t bytesSent = 0, bytesReceived = 0;
    std::chrono::microseconds playTime{0};
};

class NetworkPlay final : public TickGate {
public:
    // Lines for the player go to tell ("the other player left at tick 40").
    using Tell = std::function<void(const std::string& line)>;
    // Called while waiting to connect; true to give up (Escape, a closed window).
    using Cancelled = std::function<bool()>;

    explicit NetworkPlay(Tell tell);

    // The host: waits for a guest on the port (giving up at the limit, if
    // any, or when cancelled), agrees, and sends the start with the input
    // delay (auto: none). Nothing, with the exit status, when no game starts.
    std::optional<StartGame> host(uint16_t port, StartGame start, std::optional<int> inputDelay,
                                  std::optional<std::chrono::milliseconds> waitLimit, const Cancelled& cancelled,
                                  int& status);
    // The guest: connects (for at most 10 s), agrees, and takes the start.
    std::optional<StartGame> join(const ENetAddress& address, const Cancelled& cancelled, int& status);

    // The hash of the game state at a tick start, as both machines compute it.
    void hashStateWith(std::function<uint64_t()> stateHash) { hashState = std::move(stateHash); }

    void typed(KeyPress key) override;
    void typingEnded() override;
    TickKeys keysAt(int64_t tick) override;
    bool typedKeysOnTheirWay() const override;

    // This machine's game is over: the link is closed, the other told why.
    void finish();

    // Called again and again while a tick start waits for the other
    // machine's keys (a window keeps answering).
    void whileWaiting(std::function<void()> handler) { waiting = std::move(handler); }
    // Between tick starts (this machine paused): what has arrived taken in,
    // waiting at most the time, so that the link lives on. False once the
    // game must end, the other machine gone too; the next tick start tells why.
    bool keepInTouch(std::chrono::milliseconds wait) { return takeIn(wait) && !peerGone; }

    // The other machine's pause, as last told; pauses told to it.
    bool otherPaused() const { return peerPaused; }
    void tellPause(bool paused);

    const NetworkFigures& figures();

private:
    bool agree(const Cancelled& cancelled, std::chrono::steady_clock::time_point until, int& status);
    std::optional<SessionEvent> awaitMessage(std::chrono::steady_clock::time_point until, const Cancelled& cancelled,
                                             int& status, const char* waitingFor);
    // Takes in what has arrived, waiting at most the time; false once the game must end.
    bool takeIn(std::chrono::milliseconds wait);
    bool dropPeer(const std::string& what);
    void end(int status, LeaveReason reason);

    Tell tell;
    Session session;
    std::optional<Lockstep> lockstep;
    std::function<uint64_t()> hashState;
    std::function<void()> waiting;
    NetworkFigures counted;
    std::chrono::steady_clock::time_point playStarted;
    std::optional<int> endStatus;
    LeaveReason leaving = LeaveReason::LEAVING;
    bool peerPaused = false;
    std::optional<long> differFrom;  // the tests' hook: this machine's hashes differ from this tick on
    std::optional<LeaveReason> peerGone;
    std::deque<KeyBatch> recentBatches;  // sent last, sent again as spares  // the other closed the link; what it sent still counts
};

// The game's name every build says in its hello.
inline constexpr const char* GAME_NAME = "vok-tirn";
