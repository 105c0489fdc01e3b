// The game's time on the desktop. As the game sees it, time follows the
// headless host's rules: it passes only while the game waits, a tune takes
// exactly its length, and keys reach the game only at the start of a tick,
// several at one tick start in the order typed. The clock paces that time to
// the wall clock: it never runs ahead of it, and catches up when the game has
// fallen behind (a tune the sound card finished late, a slow computation).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/key_queue.h"
#include "platform/host/tick_gate.h"
#include "platform/paced/wall_time.h"

// What the paced clock needs of the desktop: the wall clock, and wall time
// passing while the desktop handles its events (which type keys, through
// PacedClock::keyTyped) and shows the picture.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual SteadyTime wallNow() = 0;
    // Handle the events that have arrived, and show the picture if it is due.
    virtual void handleEvents() = 0;
    // Let wall time pass until the moment (none: until an event), then handle
    // the events that have arrived; may return earlier, and returns once it
    // has handled any, as they may change what the clock waits for.
    virtual void waitWall(std::optional<SteadyTime> until) = 0;
};

class PacedClock {
public:
    // Keys reaching the game: all those due at one moment, in the order typed.
    using Delivery = std::function<void(HostTime moment, std::span<const KeyPress> keys)>;
    // Called when the game's time reaches the end set by endAt; must not return.
    using Ending = std::function<void()>;

    // Called when a gate stops the game's time at a tick start, with the
    // gate's status; must not return.
    using Stopped = std::function<void(int status)>;

    PacedClock(HostTime start, SteadyTime startedAt, Delivery deliver, Ending end);

    // Keys typed from now on go to the gate, and the keys that reach the game
    // at every tick start after the present one come from it: the clock stops
    // at each and waits there as long as the gate does, the game's time
    // standing still as in a pause.
    void gateBy(TickGate& tickGate, Stopped stopped);

    HostTime present() const { return presentTime; }

    // A key typed at the wall moment: it reaches the game at the start of the
    // tick after the one in progress then (held time counts as the present).
    void keyTyped(KeyPress key, SteadyTime at);
    // A key that reaches the game at the moment, a tick start after the
    // present (a replay's keys); moments never go back.
    void keyDueAt(KeyPress key, HostTime moment);
    // Deliver the keys due at the present moment, if any (a replay's first).
    bool deliverDueKeys();
    // Forget the keys that have not reached the game yet.
    void dropPendingKeys() { pending.clear(); }

    // The game's time stands still while wall time passes, until resume, which
    // anchors the present to the wall moment. A pause holds it; so does a
    // paced drawing, through holdForDrawing, which the next wait resumes.
    void hold() {
        timeHeld = true;
        heldForDrawing = false;
    }
    void holdForDrawing() { timeHeld = heldForDrawing = true; }
    void resume(SteadyTime at);
    bool held() const { return timeHeld; }

    // The game's waits: until the deadline (with wakeOnKey, or at the first
    // keys delivered), or until keys are delivered.
    void runUntil(WallClock& wall, HostTime deadline, bool wakeOnKey);
    void runUntilKeys(WallClock& wall);

    // The game's time ends at the moment: a wait that reaches it calls the
    // ending. With atOnce the game runs there without waiting for the wall.
    void endAt(HostTime moment, bool atOnce);
    bool ending() const { return endMoment.has_value(); }
    // The game's time runs on without waiting for the wall, to the end or
    // the tick start where the gate stops it.
    void runAtOnce() { unpaced = true; }

    // The wall moment at which the game's time reaches t, and back.
    SteadyTime wallAt(HostTime t) const;
    HostTime gameTimeAt(SteadyTime at) const;

private:
    struct PendingKey {
        HostTime moment;
        KeyPress key;
    };

    void run(WallClock& wall, std::optional<HostTime> deadline, bool wakeOnKey);
    // At a tick start not passed through yet: the gate's keys delivered.
    bool passGate(WallClock& wall);

    HostTime presentTime;
    HostTime anchorTime;      // the game's time ...
    SteadyTime anchorWall;    // ... at this wall moment
    bool timeHeld = false;
    bool heldForDrawing = false;
    std::deque<PendingKey> pending;
    std::vector<KeyPress> dueNow;
    std::optional<HostTime> endMoment;
    bool endAtOnce = false;
    bool unpaced = false;
    Delivery deliver;
    Ending end;
    TickGate* gate = nullptr;
    Stopped gateStopped;
    int64_t startTick = 0, lastGatedTick = 0;
};
