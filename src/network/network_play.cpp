#include "network/network_play.h"

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "maze/game_state.h"
#include "network/input_delay.h"
#include "options/option_table.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Round trips the host measures while connecting.
constexpr int PINGS = 5;
// How long each step of agreeing may take once connected.
constexpr milliseconds AGREEING_TIME{10000};
// Each tick's batch goes again, unsequenced, beside the next ones: a lost
// datagram is made good by the next tick's rather than by ENet's resend.
constexpr std::size_t SPARE_COPIES = 3;
// How often a wait looks whether it was cancelled.
constexpr milliseconds CANCEL_POLL{50};

const char* kindOf(const Message& message) {
    switch (message.index()) {
    case 0: return "a hello";
    case 1: return "a start";
    case 2: return "keys";
    case 3: return "a state hash";
    case 4: return "a pause";
    default: return "a ping";
    }
}

std::string versionLine(const Hello& hello) {
    return hello.game + " " + hello.build + " (protocol " + std::to_string(hello.protocol) + ")";
}

}  // namespace

// VOK_TIRN_TEST_DESYNC_TICK is the tests' way to make two games differ: this
// machine's state hashes are off by one from that tick on.
NetworkPlay::NetworkPlay(Tell tellLine) : tell(std::move(tellLine)) {
    if (const char* tick = std::getenv("VOK_TIRN_TEST_DESYNC_TICK")) differFrom = wholeNumberIn(tick, 0, UINT32_MAX);
}

void NetworkPlay::end(int status, LeaveReason reason) {
    if (endStatus) return;
    endStatus = status;
    leaving = reason;
    session.close(reason);
}

bool NetworkPlay::dropPeer(const std::string& what) {
    tell("the other machine sent " + what + "; it is dropped");
    end(1, LeaveReason::BAD_MESSAGE);
    return false;
}

std::optional<SessionEvent> NetworkPlay::awaitMessage(steady_clock::time_point until, const Cancelled& cancelled,
                                                      int& status, const char* waitingFor) {
    status = 1;
    while (steady_clock::now() < until) {
        if (cancelled && cancelled()) {
            end(0, LeaveReason::LEAVING);
            status = 0;
            return std::nullopt;
        }
        SessionEvent event = session.next(CANCEL_POLL);
        switch (event.kind) {
        case SessionEvent::NOTHING:
        case SessionEvent::CONNECTED: continue;
        case SessionEvent::MESSAGE: return event;
        case SessionEvent::BAD: dropPeer(event.what); return std::nullopt;
        case SessionEvent::LEFT:
            end(1, LeaveReason::LEAVING);
            tell(event.reason == LeaveReason::MISMATCH ? "the other machine runs another version of the game"
                 : event.reason == LeaveReason::BUSY   ? "the host already plays a game with another machine"
                                                       : "the other machine left before the game began");
            return std::nullopt;
        }
    }
    tell(std::string("no answer from the other machine while waiting for its ") + waitingFor);
    end(1, LeaveReason::LEAVING);
    return std::nullopt;
}

// Both say which game, protocol and build they run; any difference ends both.
bool NetworkPlay::agree(const Cancelled& cancelled, steady_clock::time_point until, int& status) {
    const Hello mine{PROTOCOL_VERSION, GAME_NAME, VOK_TIRN_VERSION};
    session.send(mine);
    std::optional<SessionEvent> event = awaitMessage(until, cancelled, status, "hello");
    if (!event) return false;
    const Hello* theirs = std::get_if<Hello>(&event->message);
    if (!theirs) return dropPeer(std::string(kindOf(event->message)) + " before its hello");
    if (theirs->game != mine.game || theirs->protocol != mine.protocol || theirs->build != mine.build) {
        tell("the other machine runs " + versionLine(*theirs) + ", this one " + versionLine(mine) +
             ": both must run the same");
        end(1, LeaveReason::MISMATCH);
        status = 1;
        return false;
    }
    return true;
}

std::optional<StartGame> NetworkPlay::host(uint16_t port, StartGame start, std::optional<int> inputDelay,
                                           std::optional<milliseconds> waitLimit, const Cancelled& cancelled,
                                           int& status) {
    status = 1;
    std::string error;
    if (!session.listen(port, error)) {
        tell(error);
        return std::nullopt;
    }
    tell("waiting for the other player on UDP port " + std::to_string(port) + " of " + Session::localAddresses());
    const auto giveUp = waitLimit ? steady_clock::now() + *waitLimit : steady_clock::time_point::max();
    while (!session.connected()) {
        if (cancelled && cancelled()) {
            status = 0;
            return std::nullopt;
        }
        if (steady_clock::now() >= giveUp) {
            tell("no one joined within " + std::to_string(waitLimit->count() / 1000) + " s");
            return std::nullopt;
        }
        session.next(CANCEL_POLL);
    }
    tell("the other player joined from " + session.peerName());
    if (!agree(cancelled, steady_clock::now() + AGREEING_TIME, status)) return std::nullopt;

    std::vector<std::chrono::microseconds> roundTrips;
    const auto until = steady_clock::now() + AGREEING_TIME;
    for (uint32_t sequence = 1; sequence <= PINGS; ++sequence) {
        const auto sent = steady_clock::now();
        session.send(Ping{sequence, false});
        std::optional<SessionEvent> event = awaitMessage(until, cancelled, status, "answer to a ping");
        if (!event) return std::nullopt;
        const Ping* echo = std::get_if<Ping>(&event->message);
        if (!echo || !echo->echo || echo->sequence != sequence) {
            dropPeer(std::string(kindOf(event->message)) + " where the echo of ping " + std::to_string(sequence) +
                     " was due");
            return std::nullopt;
        }
        roundTrips.push_back(std::chrono::duration_cast<std::chrono::microseconds>(steady_clock::now() - sent));
    }
    start.inputDelay = static_cast<uint8_t>(inputDelay.value_or(inputDelayFor(roundTrips)));
    counted.roundTrip = *std::max_element(roundTrips.begin(), roundTrips.end());
    session.send(start);
    // The guest starts as the start reaches it, half a round trip from now:
    // so does the host, so that neither keeps waiting for the other's keys.
    // What arrives meanwhile waits in the socket.
    std::sort(roundTrips.begin(), roundTrips.end());
    std::this_thread::sleep_for(std::min<std::chrono::microseconds>(roundTrips[roundTrips.size() / 2] / 2, milliseconds{500}));
    lockstep.emplace(LEFT_PLAYER, start.inputDelay);
    counted.inputDelay = start.inputDelay;
    playStarted = steady_clock::now();
    status = 0;
    return start;
}

std::optional<StartGame> NetworkPlay::join(const ENetAddress& address, const Cancelled& cancelled, int& status) {
    status = 1;
    std::string error;
    if (!session.connect(address, error)) {
        tell(error);
        return std::nullopt;
    }
    tell("joining the game hosted at " + session.peerName());
    const auto giveUp = steady_clock::now() + CONNECT_TIMEOUT;
    while (!session.connected()) {
        if (cancelled && cancelled()) {
            status = 0;
            return std::nullopt;
        }
        const SessionEvent event = session.next(CANCEL_POLL);
        if (event.kind == SessionEvent::LEFT && event.reason == LeaveReason::BUSY) {
            tell("the host already plays a game with another machine");
            return std::nullopt;
        }
        if (event.kind == SessionEvent::LEFT || steady_clock::now() >= giveUp) {
            tell("no game host answered within " + std::to_string(CONNECT_TIMEOUT.count() / 1000) + " s");
            return std::nullopt;
        }
    }
    const auto until = steady_clock::now() + AGREEING_TIME;
    if (!agree(cancelled, until, status)) return std::nullopt;
    while (true) {
        std::optional<SessionEvent> event = awaitMessage(until, cancelled, status, "start");
        if (!event) return std::nullopt;
        if (const Ping* ping = std::get_if<Ping>(&event->message); ping && !ping->echo) {
            session.send(Ping{ping->sequence, true});
            continue;
        }
        const StartGame* start = std::get_if<StartGame>(&event->message);
        if (!start) {
            dropPeer(std::string(kindOf(event->message)) + " before the start");
            return std::nullopt;
        }
        lockstep.emplace(RIGHT_PLAYER, start->inputDelay);
        counted.inputDelay = start->inputDelay;
        playStarted = steady_clock::now();
        status = 0;
        return *start;
    }
}

void NetworkPlay::typed(KeyPress key) { lockstep->type(key); }

void NetworkPlay::typingEnded() { lockstep->endTyping(); }

bool NetworkPlay::typedKeysOnTheirWay() const { return lockstep->typedKeysOnTheirWay(); }

void NetworkPlay::tellPause(bool paused) { session.send(PauseChange{paused}); }

bool NetworkPlay::takeIn(milliseconds wait) {
    for (SessionEvent event = session.next(wait); event.kind != SessionEvent::NOTHING && !endStatus;
         event = session.next(milliseconds{0})) {
        if (event.kind == SessionEvent::BAD) return dropPeer(event.what);
        if (event.kind == SessionEvent::LEFT) {
            peerGone = event.reason;
            continue;
        }
        if (event.kind != SessionEvent::MESSAGE) continue;
        std::optional<std::string> wrong;
        if (const KeyBatch* batch = std::get_if<KeyBatch>(&event.message)) {
            wrong = lockstep->receive(*batch, event.spare);
        } else if (event.spare) {
            wrong = std::string("a spare copy of ") + kindOf(event.message);
        } else if (const StateHash* hash = std::get_if<StateHash>(&event.message)) {
            wrong = lockstep->receiveHash(*hash);
        } else if (const PauseChange* pause = std::get_if<PauseChange>(&event.message)) {
            peerPaused = pause->paused;
        } else {
            wrong = std::string(kindOf(event.message)) + " in the middle of the game";
        }
        if (wrong) return dropPeer(*wrong);
        if (const std::optional<uint32_t> tick = lockstep->differingTick()) {
            tell("the two games differ at tick " + std::to_string(*tick));
            end(1, LeaveReason::DESYNC);
        }
    }
    return !endStatus;
}

TickKeys NetworkPlay::keysAt(int64_t tick) {
    while (!endStatus && lockstep->presentTick() < tick) {
        recentBatches.push_back(lockstep->leaveTick());
        if (recentBatches.size() > SPARE_COPIES) recentBatches.pop_front();
        session.send(recentBatches.back());
        for (const KeyBatch& batch : recentBatches) session.sendSpare(batch);
    }
    if (!endStatus) takeIn(milliseconds{0});
    if (!endStatus && !lockstep->ready()) {
        ++counted.waits;
        const auto since = steady_clock::now();
        // A peer gone is told before the window is handed the wait, which
        // may end the game here for a reason of its own.
        while (takeIn(CANCEL_POLL) && !lockstep->ready()) {
            if (peerGone) {
                const std::string at = " at tick " + std::to_string(tick);
                tell(*peerGone == LeaveReason::SILENCE     ? "no word from the other player for 5 s"
                     : *peerGone == LeaveReason::DESYNC    ? "the other machine found that the two games differ" + at
                     : *peerGone == LeaveReason::BAD_MESSAGE ? "the other machine dropped this one" + at
                                                             : "the other player left" + at);
                end(1, LeaveReason::LEAVING);
                break;
            }
            if (waiting) waiting();
        }
        const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(steady_clock::now() - since);
        counted.waited += wait;
        counted.longestWait = std::max(counted.longestWait, wait);
    }
    if (endStatus) return {{}, endStatus};
    if (lockstep->bothEnded()) {
        end(0, LeaveReason::LEAVING);
        return {{}, 0};
    }
    ++counted.ticks;
    TickKeys due{lockstep->takeKeys(), std::nullopt};
    if (tick % HASH_PERIOD == 0 && hashState) {
        const uint64_t offBy = differFrom && tick >= *differFrom ? 1 : 0;
        const StateHash hash{static_cast<uint32_t>(tick), hashState() + offBy};
        session.send(hash);
        lockstep->localHash(hash);
        if (const std::optional<uint32_t> differing = lockstep->differingTick()) {
            tell("the two games differ at tick " + std::to_string(*differing));
            end(1, LeaveReason::DESYNC);
        }
    }
    return due;
}

void NetworkPlay::finish() {
    if (!endStatus) end(0, LeaveReason::LEAVING);
}

const NetworkFigures& NetworkPlay::figures() {
    counted.bytesSent = session.bytesSent();
    counted.bytesReceived = session.bytesReceived();
    counted.playTime = std::chrono::duration_cast<std::chrono::microseconds>(steady_clock::now() - playStarted);
    return counted;
}
