#include "network/network_play.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "maze/game_state.h"
#include "network/input_delay.h"
#include "options/option_table.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The pings the host sends while connecting, unsequenced, one every so
// often, and how long it waits for the last echoes at most.
constexpr uint32_t PINGS = 48;
constexpr milliseconds PING_PERIOD{5};
constexpr milliseconds LAST_ECHOES{1000};
// How long each step of agreeing may take once connected.
constexpr milliseconds AGREEING_TIME{10000};
// How often a wait looks whether it was cancelled.
constexpr milliseconds CANCEL_POLL{50};
// While this machine waits (or lingers at the end, or is paused), what the
// other has not acknowledged goes again this often, and the link is looked
// at this often.
constexpr milliseconds RESEND_PERIOD{20};
constexpr milliseconds WAIT_POLL{5};
// A game that ends by itself: each machine sees its last batches
// acknowledged before it closes the link, for at most this long.
constexpr milliseconds LINGER{1000};
// The host looks at the loss this often.
constexpr uint32_t PLAN_PERIOD = 128;

// The share of messages lost, of those sent.
double lossOf(int64_t sent, int64_t missed) {
    if (sent <= 0 || missed <= 0) return 0;
    return std::min(1.0, static_cast<double>(missed) / static_cast<double>(sent));
}

// Plans in order of the delay, then of the copies.
bool below(const LinkPlan& a, const LinkPlan& b) {
    return a.inputDelay < b.inputDelay || (a.inputDelay == b.inputDelay && a.copies < b.copies);
}

const char* kindOf(const Message& message) {
    switch (message.index()) {
    case 0: return "a hello";
    case 1: return "a start";
    case 2: return "keys";
    case 3: return "a state hash";
    case 4: return "a pause";
    case 5: return "a ping";
    default: return "a plan";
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
        case SessionEvent::MESSAGE:
            // A ping answered at once, whatever step it overtook; an echo come
            // late, and keys sent before the start reached this machine, are
            // passed over.
            if (const Ping* ping = std::get_if<Ping>(&event.message)) {
                if (!ping->echo) session.sendUnsequenced(Ping{ping->sequence, true});
                continue;
            }
            if (std::holds_alternative<TickBatches>(event.message)) continue;
            return event;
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

    if (!probe(cancelled, status)) return std::nullopt;
    fixedDelay = inputDelay;
    planned = planFor(roundTrips, lastLoss, fixedDelay);
    start.inputDelay = static_cast<uint8_t>(planned.inputDelay);
    start.copies = static_cast<uint8_t>(planned.copies);
    counted.roundTrip = *std::max_element(roundTrips.begin(), roundTrips.end());
    // The guest starts as the first copy of the start reaches it, half a
    // round trip from now: so does the host, so that neither keeps waiting
    // for the other's keys. Copies go unsequenced beside the reliable one, so
    // that one lost does not start the guest a resend late. What arrives
    // meanwhile waits in the socket.
    session.send(start);
    for (int copy = 0; copy < MAX_COPIES; ++copy) session.sendUnsequenced(start);
    std::sort(roundTrips.begin(), roundTrips.end());
    std::this_thread::sleep_for(std::min<std::chrono::microseconds>(roundTrips[roundTrips.size() / 2] / 2, milliseconds{500}));
    lockstep.emplace(LEFT_PLAYER, start.inputDelay, start.copies);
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
    {
        std::optional<SessionEvent> event = awaitMessage(until, cancelled, status, "start");
        if (!event) return std::nullopt;
        const StartGame* start = std::get_if<StartGame>(&event->message);
        if (!start) {
            dropPeer(std::string(kindOf(event->message)) + " before the start");
            return std::nullopt;
        }
        lockstep.emplace(RIGHT_PLAYER, start->inputDelay, start->copies);
        agreed = *start;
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

bool NetworkPlay::keepInTouch(milliseconds wait) {
    if (!takeIn(wait) || peerGone) return false;
    resendIfDue();
    return true;
}

// The host's pings go unsequenced, a few milliseconds apart: the echoes give
// the round trips, and those that never come the loss (each way, as the
// round trip loses a ping going or coming back).
bool NetworkPlay::probe(const Cancelled& cancelled, int& status) {
    status = 1;
    std::vector<std::optional<steady_clock::time_point>> sentAt(PINGS + 1);
    const auto began = steady_clock::now();
    uint32_t next = 1;
    steady_clock::time_point lastPing = began;
    while (true) {
        const auto now = steady_clock::now();
        if (cancelled && cancelled()) {
            end(0, LeaveReason::LEAVING);
            status = 0;
            return false;
        }
        if (next <= PINGS && now >= began + PING_PERIOD * (next - 1)) {
            sentAt[next] = lastPing = now;
            session.sendUnsequenced(Ping{next++, false});
            continue;
        }
        if (next > PINGS) {
            const auto longest = roundTrips.empty() ? LAST_ECHOES
                                                    : *std::max_element(roundTrips.begin(), roundTrips.end());
            const auto stragglers = std::min<steady_clock::duration>(LAST_ECHOES, 2 * longest + milliseconds{50});
            if (roundTrips.size() == PINGS || (!roundTrips.empty() && now >= lastPing + stragglers)) break;
            if (roundTrips.empty() && now >= began + AGREEING_TIME) {
                tell("no answer from the other machine while waiting for its answer to a ping");
                end(1, LeaveReason::LEAVING);
                return false;
            }
        }
        const SessionEvent event = session.next(next <= PINGS ? PING_PERIOD : CANCEL_POLL / 5);
        if (event.kind == SessionEvent::BAD) return dropPeer(event.what);
        if (event.kind == SessionEvent::LEFT) {
            tell("the other machine left before the game began");
            end(1, LeaveReason::LEAVING);
            return false;
        }
        if (event.kind != SessionEvent::MESSAGE) continue;
        const Ping* echo = std::get_if<Ping>(&event.message);
        if (!echo || !echo->echo || echo->sequence == 0 || echo->sequence >= next)
            return dropPeer(std::string(kindOf(event.message)) + " where the echo of a ping was due");
        if (!sentAt[echo->sequence]) continue;  // its copy came already
        roundTrips.push_back(std::chrono::duration_cast<std::chrono::microseconds>(steady_clock::now() - *sentAt[echo->sequence]));
        sentAt[echo->sequence].reset();
    }
    lastLoss = 1 - std::sqrt(static_cast<double>(roundTrips.size()) / PINGS);
    return true;
}

void NetworkPlay::sendBatches(int copies) {
    TickBatches message = lockstep->toSend();
    message.missed = counts.missed();
    for (int copy = 0; copy < copies; ++copy) {
        message.sequence = ++counts.sent;
        session.sendUnsequenced(message);
    }
    lastSent = steady_clock::now();
}

// Also with nothing to send again: the acknowledgement goes, which the
// other may linger for.
void NetworkPlay::resendIfDue() {
    if (steady_clock::now() - lastSent >= RESEND_PERIOD) sendBatches(1);
}

std::optional<std::string> NetworkPlay::takeBatches(const TickBatches& message) {
    if (message.missed > counts.sent)
        return "word of " + std::to_string(message.missed) + " key messages missed where " + std::to_string(counts.sent) +
               " were sent";
    if (message.sequence == 0) return std::string("a key message numbered 0");
    if (std::optional<std::string> wrong = lockstep->receive(message)) return wrong;
    ++counts.heard;
    counts.highestHeard = std::max(counts.highestHeard, message.sequence);
    // Messages may come out of order: the missed count of the latest counts.
    if (message.sequence == counts.highestHeard) counts.missedByOther = message.missed;
    return std::nullopt;
}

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
        if (const TickBatches* batches = std::get_if<TickBatches>(&event.message)) {
            wrong = takeBatches(*batches);
        } else if (const StartGame* start = std::get_if<StartGame>(&event.message); start && agreed == *start) {
            continue;  // another copy of the start
        } else if (lateProbe(event.message)) {
            continue;
        } else if (event.unsequenced) {
            wrong = std::string(kindOf(event.message)) + " unsequenced in the middle of the game";
        } else if (const StateHash* hash = std::get_if<StateHash>(&event.message)) {
            wrong = lockstep->receiveHash(*hash);
        } else if (const PauseChange* pause = std::get_if<PauseChange>(&event.message)) {
            peerPaused = pause->paused;
        } else if (const Plan* plan = std::get_if<Plan>(&event.message)) {
            wrong = lockstep->localPlayer() == LEFT_PLAYER ? std::optional<std::string>("a plan, which only the host makes")
                                                          : lockstep->follow(*plan);
        } else {
            wrong = std::string(kindOf(event.message)) + " in the middle of the game";
        }
        if (wrong) return dropPeer(*wrong);
        if (lockstep->differingTick()) gamesDiffer();
    }
    return !endStatus;
}

// One of the host's pings while connecting (on the guest) or its echo (on
// the host), come after the game began: a slow machine's stragglers.
bool NetworkPlay::lateProbe(const Message& message) const {
    const Ping* ping = std::get_if<Ping>(&message);
    const bool host = lockstep->localPlayer() == LEFT_PLAYER;
    return ping && ping->echo == host && ping->sequence >= 1 && ping->sequence <= PINGS;
}

void NetworkPlay::gamesDiffer() {
    if (differenceTold) return;
    differenceTold = true;
    tell("the two games differ at tick " + std::to_string(*lockstep->differingTick()));
    leaveStatus = 1;
    lockstep->stop(StopReason::DIFFERING);
    sendBatches(lockstep->copies());
}

void NetworkPlay::leave(int status) {
    if (endStatus || !lockstep) return;
    leaveStatus = status;
    lockstep->stop(StopReason::LEAVING);
    sendBatches(lockstep->copies());
}

// The loss seen each way since the last look: the worse of the two, or of
// the last look's, plans the input delay (when auto) and the copies. A plan
// is lowered only when twice that loss would allow it too, so that a loss
// near a step of the plan does not change it back and forth.
void NetworkPlay::replan(uint32_t tick) {
    const auto since = [](uint32_t now, uint32_t then) { return int64_t{now} - int64_t{then}; };
    const double lossOut = lossOf(since(counts.sent, countsAtLastPlan.sent),
                                  since(counts.missedByOther, countsAtLastPlan.missedByOther));
    const double lossIn = lossOf(since(counts.highestHeard, countsAtLastPlan.highestHeard),
                                 since(counts.missed(), countsAtLastPlan.missed()));
    const double loss = std::max(lossOut, lossIn);
    const double seen = std::max(loss, lastLoss);
    countsAtLastPlan = counts;
    lastLoss = loss;
    LinkPlan wanted = planFor(roundTrips, seen, fixedDelay);
    if (below(wanted, planned) && !below(planFor(roundTrips, 2 * seen, fixedDelay), planned)) wanted = planned;
    if (wanted == planned) return;
    planned = wanted;
    const Plan plan{tick + PLAN_NOTICE, static_cast<uint8_t>(wanted.inputDelay), static_cast<uint8_t>(wanted.copies)};
    session.send(plan);
    lockstep->follow(plan);
    ++counted.planChanges;
}

TickKeys NetworkPlay::keysAt(int64_t tick) {
    bool left = false;
    while (!endStatus && lockstep->presentTick() < tick) {
        lockstep->leaveTick();
        left = true;
    }
    if (left) sendBatches(lockstep->copies());
    if (!endStatus) takeIn(milliseconds{0});
    if (!endStatus && !lockstep->ready()) {
        ++counted.waits;
        const auto since = steady_clock::now();
        // A peer gone is told before the window is handed the wait, which
        // may end the game here for a reason of its own.
        while (takeIn(WAIT_POLL) && !lockstep->ready()) {
            if (peerGone) {
                const std::string at = " at tick " + std::to_string(tick);
                tell(*peerGone == LeaveReason::SILENCE     ? "no word from the other player for 5 s"
                     : *peerGone == LeaveReason::DESYNC    ? "the other machine found that the two games differ" + at
                     : *peerGone == LeaveReason::BAD_MESSAGE ? "the other machine dropped this one" + at
                                                             : "the other player left" + at);
                end(1, LeaveReason::LEAVING);
                break;
            }
            resendIfDue();
            if (waiting) waiting();
        }
        const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(steady_clock::now() - since);
        counted.waited += wait;
        counted.longestWait = std::max(counted.longestWait, wait);
        if (wait >= UNSEEN_WAIT) ++counted.stalls;
    }
    if (endStatus) return {{}, endStatus};
    if (const std::optional<Lockstep::Stop> stop = lockstep->stopsHere()) {
        if (stop->ours) {
            linger();
            end(leaveStatus, stop->reason == StopReason::DIFFERING ? LeaveReason::DESYNC : LeaveReason::LEAVING);
            return {{}, leaveStatus};
        }
        if (stop->reason == StopReason::LEAVING) tell("the other player left at tick " + std::to_string(tick));
        else if (!differenceTold)
            tell("the other machine found that the two games differ; they stop at tick " + std::to_string(tick));
        end(1, LeaveReason::LEAVING);
        return {{}, 1};
    }
    if (lockstep->bothEnded()) {
        linger();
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
        if (lockstep->differingTick()) gamesDiffer();
    }
    if (lockstep->localPlayer() == LEFT_PLAYER && tick > 0 && tick % PLAN_PERIOD == 0) replan(static_cast<uint32_t>(tick));
    return due;
}

// This machine's game ends at the present tick start, as the other's does
// there: the other may still lack this one's batch for it, sent
// unsequenced. The batches go again until it says it holds them (or closes
// the link, or a second passes): a link closed at once would also take
// with it what the other has received and not yet read.
void NetworkPlay::linger() {
    const uint32_t last = lockstep->presentTick();
    const auto until = steady_clock::now() + LINGER;
    sendBatches(1);
    while (lockstep->acknowledgedByOther() <= last && !peerGone && steady_clock::now() < until && takeIn(WAIT_POLL))
        resendIfDue();
}

void NetworkPlay::finish() {
    if (endStatus) return;
    linger();
    end(0, LeaveReason::LEAVING);
}

const NetworkFigures& NetworkPlay::figures() {
    if (lockstep) {
        counted.lastInputDelay = lockstep->inputDelay();
        counted.copies = lockstep->copies();
    }
    counted.lossIn = lossOf(counts.highestHeard, counts.missed());
    counted.lossOut = lossOf(counts.sent, counts.missedByOther);
    counted.bytesSent = session.bytesSent();
    counted.bytesReceived = session.bytesReceived();
    counted.playTime = std::chrono::duration_cast<std::chrono::microseconds>(steady_clock::now() - playStarted);
    return counted;
}
