// A game played in lockstep with another machine: connecting (the host waits
// for its guest, both say which game, protocol and build they run, the host
// measures the round trip and the loss and sends what decides the game),
// then, at every tick start, this machine's keys sent and the other's
// awaited, and every 64 ticks the state hashes compared. The host watches
// the loss each way during the game and plans the input delay and the
// copies of each tick's message anew. Whatever ends the game is told in
// one line.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "network/input_delay.h"
#include "network/lockstep.h"
#include "network/session.h"
#include "network/wire.h"
#include "platform/host/tick_gate.h"

// How often and how long this machine waited for the other, and the traffic.
struct NetworkFigures {
    int inputDelay = 0;                      // at the start
    int lastInputDelay = 0, copies = 0;      // at the end
    int planChanges = 0;
    std::chrono::microseconds roundTrip{0};  // measured while connecting (the host)
    int64_t ticks = 0;
    int64_t waits = 0;   // tick starts at which the other's keys were not yet there
    int64_t stalls = 0;  // waits that were not unseen
    std::chrono::microseconds waited{0}, longestWait{0};
    double lossIn = 0, lossOut = 0;  // shares of the key messages lost each way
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
    void leave(int status) override;
    TickKeys keysAt(int64_t tick) override;
    bool typedKeysOnTheirWay() const override;

    // This machine's game is over: once the other holds this one's keys to
    // the present tick, the link is closed, the other told why.
    void finish();

    // Called again and again while a tick start waits for the other
    // machine's keys (a window keeps answering).
    void whileWaiting(std::function<void()> handler) { waiting = std::move(handler); }
    // Between tick starts (this machine paused): what has arrived taken in,
    // waiting at most the time, so that the link lives on. False once the
    // game must end, the other machine gone too; the next tick start tells why.
    bool keepInTouch(std::chrono::milliseconds wait);

    // The other machine's pause, as last told; pauses told to it.
    bool otherPaused() const { return peerPaused; }
    void tellPause(bool paused);

    const NetworkFigures& figures();

private:
    bool agree(const Cancelled& cancelled, std::chrono::steady_clock::time_point until, int& status);
    // The host's pings, unsequenced: the round trips and the loss.
    bool probe(const Cancelled& cancelled, int& status);
    void sendBatches(int copies);
    void resendIfDue();
    // The host, every so many ticks: a new plan when the loss seen asks for one.
    void replan(uint32_t tick);
    std::optional<std::string> takeBatches(const TickBatches& message);
    void linger();
    // The two games differ: told once, and the game stopped at a tick both reach.
    void gamesDiffer();
    bool lateProbe(const Message& message) const;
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
    std::optional<LeaveReason> peerGone;  // the other closed the link; what it sent still counts

    // Key messages sent, heard (and the highest number heard), and how many
    // of this machine's the other said it missed.
    struct Counts {
        uint32_t sent = 0, heard = 0, highestHeard = 0, missedByOther = 0;
        uint32_t missed() const { return highestHeard > heard ? highestHeard - heard : 0; }
    };
    Counts counts, countsAtLastPlan;
    std::chrono::steady_clock::time_point lastSent;
    // The host's: what it measured while connecting, the loss it saw last,
    // and the delay the command line fixed, if any.
    std::vector<std::chrono::microseconds> roundTrips;
    double lastLoss = 0;
    std::optional<int> fixedDelay;
    LinkPlan planned;
    std::optional<StartGame> agreed;  // the guest's, as the host sent it
    int leaveStatus = 1;  // this machine's, when it stops the game
    bool differenceTold = false;
};

// The game's name every build says in its hello.
inline constexpr const char* GAME_NAME = "vok-tirn";
