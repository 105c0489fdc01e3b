// The desktop's game time against the headless host's: the same waits, tunes
// and key moments give the same moments, the same keys at the same calls, and
// a whole game typed at random wall moments replays in the runner to the
// same state.
#include "platform/paced/paced_clock.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "capture/state_json.h"
#include "flow/main_sequence.h"
#include "maze/game_state.h"
#include "platform/headless/headless_host.h"
#include "platform/host/run_reset.h"
#include "platform/host/screen_pixels.h"
#include "test_keys.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr HostTime START = 36000 * TIMER_HZ + 12345;  // not on a tick start
constexpr KeyPress KEY_A = key('a');
constexpr KeyPress KEY_B = key('b');

// A wall clock in the test's hands: it moves only when the game computes or
// the clock waits, and keys arrive at the wall moments the test names.
class TestWall final : public WallClock {
public:
    struct Arrival {
        SteadyTime at;
        KeyPress key;
    };

    SteadyTime t{};
    std::deque<Arrival> arrivals;
    PacedClock* clock = nullptr;

    SteadyTime wallNow() override { return t; }
    void handleEvents() override {
        while (!arrivals.empty() && arrivals.front().at <= t) {
            clock->keyTyped(arrivals.front().key, arrivals.front().at);
            arrivals.pop_front();
        }
    }
    void waitWall(std::optional<SteadyTime> until) override {
        std::optional<SteadyTime> next = until;
        if (!arrivals.empty() && (!next || arrivals.front().at < *next)) next = arrivals.front().at;
        if (!next) throw std::runtime_error("the clock waits for a key that never comes");
        t = std::max(t, *next);
        handleEvents();
    }
};

// Thrown by the paced host when its end is reached.
struct TimeUp {};

// The paced clock as a host, so that the services and the game run on it, as
// the desktop host runs them: drawing on the 320 x 200 screen is paced and
// holds the game's time; tunes end late by the sound card's lateness. Keys
// are written down as the recorder writes them: ticks since the last keys,
// then the keys.
class PacedHost final : public Host {
public:
    PacedHost()
        : clock(START, SteadyTime{}, [this](HostTime m, std::span<const KeyPress> k) { delivered(m, k); },
                [] { throw TimeUp{}; }) {
        wall.clock = &clock;
    }

    TestWall wall;
    PacedClock clock;
    Timeline recorded;
    HostTime lastMoment = START;
    nanoseconds tuneLateness{0};
    nanoseconds drawingCost{1000};

    void typeAt(milliseconds at, KeyPress key) { wall.arrivals.push_back({SteadyTime{} + at, key}); }

    HostTime now() override {
        clock.deliverDueKeys();
        return clock.present();
    }
    void pollEvents() override {
        wall.handleEvents();
        clock.deliverDueKeys();
    }
    void sleepUntil(HostTime deadline, bool wakeOnKey) override { clock.runUntil(wall, deadline, wakeOnKey); }
    void waitForKeyEvent() override { clock.runUntilKeys(wall); }
    void playTones(std::span<const Tone> tones) override {
        clock.runUntil(wall, clock.present() + toneBoundaries(tones).back(), false);
        wall.t += tuneLateness;
        wall.handleEvents();
    }
    void drew() override {
        if (screen().mode == MODE_LORES) clock.holdForDrawing();
        wall.t += drawingCost;
    }

private:
    void delivered(HostTime moment, std::span<const KeyPress> keys) {
        recorded.push_back({RunStep::TICKS, "ticks", {}, ticksBetween(lastMoment, moment), {}});
        recorded.push_back({RunStep::TYPE, "keys", {keys.begin(), keys.end()}, 0, {}});
        lastMoment = moment;
        for (KeyPress key : keys) pressKey(key);
    }
};

void freshRun() {
    resetServices();
    game = GameState{};
    setScreenMode(MODE_HIRES);
}

// One call of the game's on a host, by name.
struct Step {
    enum Kind { SLEEP_TICKS, SLEEP_CYCLES, KEY_WAIT, TUNE, COMPUTE, DRAW_LORES, POLL } kind;
    int64_t amount = 0;  // ticks, cycles, tune or computing milliseconds, drawing operations
    bool wakeOnKey = false;
};

// What the game sees after each step: the moment and the keys queued.
struct Seen {
    HostTime moment;
    int keys;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> runSteps(Host& on, const std::vector<Step>& steps, PacedHost* paced) {
    std::vector<Seen> seen;
    const std::vector<Tone> beep = {{440.0, 0.2, 0.0}};
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::SLEEP_TICKS: on.sleepUntil(afterTicks(on.now(), step.amount), step.wakeOnKey); break;
        case Step::SLEEP_CYCLES: on.sleepUntil(on.now() + step.amount, step.wakeOnKey); break;
        case Step::KEY_WAIT: on.waitForKeyEvent(); break;
        case Step::TUNE: {
            const double seconds = static_cast<double>(step.amount) / 1000.0;
            const std::vector<Tone> tune = {{440.0, seconds * 0.75, seconds * 0.25}};
            on.playTones(tune);
            break;
        }
        case Step::COMPUTE:
            if (paced) paced->wall.t += milliseconds(step.amount);
            break;
        case Step::DRAW_LORES:
            if (paced) {
                paced->clock.holdForDrawing();
                paced->wall.t += microseconds(130 * step.amount);
            }
            break;
        case Step::POLL: on.pollEvents(); break;
        }
        seen.push_back({on.now(), keysQueued()});
    }
    return seen;
}

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::pair<int, KeyPress>> keysAtMs;  // wall milliseconds from the start
    std::vector<int64_t> deliveredAtTick;            // ticks from the start, one for each key group
};

const Case CASES[] = {
    {"a key typed mid-tick in a pace wait waits for the tick's end",
     {{Step::SLEEP_TICKS, 5}, {Step::SLEEP_TICKS, 5}},
     {{100, KEY_A}},
     {3}},
    {"two keys in one tick reach the game together, in order",
     {{Step::SLEEP_TICKS, 10}},
     {{80, KEY_A}, {100, KEY_B}},
     {3}},
    {"a key wakes a sleep that wakes on keys, at the next tick start",
     {{Step::SLEEP_TICKS, 20, true}, {Step::SLEEP_TICKS, 2}},
     {{300, KEY_A}},
     {7}},
    {"a key wait ends at the tick start after the key",
     {{Step::KEY_WAIT}, {Step::SLEEP_TICKS, 1}},
     {{1000, KEY_B}},
     {19}},
    {"a key typed during a tune reaches the game during it and leaves the key wait after it waiting",
     {{Step::TUNE, 1000}, {Step::KEY_WAIT}},
     {{400, KEY_A}, {2000, KEY_B}},
     {8, 38}},
    {"a key typed in a tune's last tick reaches the game after it and ends the key wait",
     {{Step::TUNE, 1000}, {Step::KEY_WAIT}},
     {{990, KEY_A}},
     {19}},
    {"a key typed while the maze grows ends the maze screen's wait just after",
     {{Step::SLEEP_TICKS, 3}, {Step::DRAW_LORES, 20000}, {Step::KEY_WAIT}, {Step::SLEEP_TICKS, 4}},
     {{1500, KEY_A}},
     {4}},
    {"a slow computation is caught up: the waits after it are over at once",
     {{Step::SLEEP_TICKS, 2}, {Step::COMPUTE, 400}, {Step::SLEEP_TICKS, 3}, {Step::SLEEP_TICKS, 3},
      {Step::SLEEP_TICKS, 10}},
     {{500, KEY_A}},
     {10}},
    {"a tune's end mid-tick, then a deadline between tick starts",
     {{Step::TUNE, 123}, {Step::SLEEP_CYCLES, 1000}, {Step::SLEEP_TICKS, 1}, {Step::KEY_WAIT}},
     {{140, KEY_A}, {141, KEY_B}, {300, KEY_B}},
     {4}},
    {"polling delivers nothing: keys wait for the next wait",
     {{Step::COMPUTE, 200}, {Step::POLL}, {Step::SLEEP_TICKS, 3}},
     {{100, KEY_A}},
     {3}},
};

TEST(PacedClock, WaitsTunesAndKeysAsTheHeadlessHostGivesThem) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        PacedHost paced;
        for (const auto& [ms, key] : c.keysAtMs) paced.typeAt(milliseconds(ms), key);
        useHost(paced);
        freshRun();
        const std::vector<Seen> onDesktop = runSteps(paced, c.steps, &paced);

        std::vector<int64_t> ticks;
        for (const RunStep& step : paced.recorded)
            if (step.kind == RunStep::TICKS) ticks.push_back((ticks.empty() ? 0 : ticks.back()) + step.ticks);
        EXPECT_EQ(ticks, c.deliveredAtTick);

        HeadlessHost headless(START);
        headless.setTimeline(paced.recorded, false);
        useHost(headless);
        freshRun();
        EXPECT_EQ(runSteps(headless, c.steps, nullptr), onDesktop);
    }
}

TEST(PacedClock, NeverRunsAheadOfTheWallClock) {
    PacedHost paced;
    useHost(paced);
    freshRun();
    for (int i = 0; i < 50; ++i) {
        paced.sleepUntil(nextTickStart(paced.now()), false);
        EXPECT_GE(paced.wall.t, paced.clock.wallAt(paced.now()));
        EXPECT_LE(cyclesIn(paced.wall.t - SteadyTime{}), paced.now() - START + TICK_CYCLES);
    }
}

TEST(PacedClock, ALateTuneIsCaughtUpAndAHeldClockResumesWhereItStood) {
    PacedHost paced;
    useHost(paced);
    freshRun();
    paced.tuneLateness = milliseconds(300);
    const std::vector<Tone> tune = {{440.0, 0.5, 0.0}};
    paced.playTones(tune);
    const HostTime tuneEnd = paced.now();
    EXPECT_EQ(tuneEnd, START + std::llround(0.5 * TIMER_HZ));
    // 300 ms behind: the next five ticks (275 ms) pass at once.
    const SteadyTime before = paced.wall.t;
    paced.sleepUntil(afterTicks(tuneEnd, 5), false);
    EXPECT_EQ(paced.wall.t, before);

    // A pause: the wall goes on, the game's time stands still, and after the
    // resume the next tick is a whole tick away again.
    paced.clock.hold();
    paced.wall.t += std::chrono::seconds(30);
    paced.clock.resume(paced.wall.t);
    const HostTime resumedAt = paced.now();
    const SteadyTime resumedWall = paced.wall.t;
    paced.sleepUntil(nextTickStart(resumedAt), false);
    EXPECT_EQ(paced.wall.t, resumedWall + spanOf(nextTickStart(resumedAt) - resumedAt));
}

TEST(PacedClock, APauseDuringAPacedDrawingOutlastsTheNextWait) {
    PacedHost paced;
    useHost(paced);
    freshRun();
    // A drawing's hold ends at the next wait ...
    paced.clock.holdForDrawing();
    paced.sleepUntil(nextTickStart(paced.now()), false);
    EXPECT_FALSE(paced.clock.held());
    // ... a pause's does not: the wait waits on the wall (here, for a key
    // that never comes) and the game's time stands still.
    paced.clock.holdForDrawing();
    paced.clock.hold();
    const HostTime heldAt = paced.now();
    EXPECT_THROW(paced.sleepUntil(nextTickStart(heldAt), false), std::runtime_error);
    EXPECT_EQ(paced.now(), heldAt);
    EXPECT_TRUE(paced.clock.held());
}

// A game less than a second behind the wall catches up: its next waits end
// at once. One further behind (the machine slept) is forgiven the lag: its
// next wait takes its whole length on the wall.
TEST(PacedClock, AFarLagIsForgivenNotCaughtUpInABurst) {
    const struct {
        std::chrono::nanoseconds lag;
        bool forgiven;
    } cases[] = {
        {milliseconds(300), false},
        {milliseconds(900), false},
        {milliseconds(1500), true},
        {std::chrono::minutes(10), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::chrono::duration_cast<milliseconds>(c.lag).count());
        PacedHost paced;
        useHost(paced);
        freshRun();
        paced.sleepUntil(afterTicks(START, 2), false);
        paced.wall.t += c.lag;
        const SteadyTime woke = paced.wall.t;
        paced.sleepUntil(afterTicks(paced.now(), 2), false);  // 110 ms of the game's time
        if (c.forgiven) {
            EXPECT_GT(paced.wall.t - woke, milliseconds(100));
        } else {
            EXPECT_EQ(paced.wall.t, woke);
        }
    }
}

TEST(PacedClock, AnEndAtOnceRunsTheGameOnWithoutTheWall) {
    PacedHost paced;
    useHost(paced);
    freshRun();
    paced.typeAt(milliseconds(5000), KEY_A);
    paced.sleepUntil(afterTicks(START, 3), false);
    const SteadyTime closedAt = paced.wall.t;
    paced.clock.dropPendingKeys();
    paced.clock.endAt(afterTicks(paced.now(), 40), true);
    paced.sleepUntil(afterTicks(paced.now(), 30), false);
    EXPECT_EQ(paced.wall.t, closedAt);
    EXPECT_THROW(paced.waitForKeyEvent(), TimeUp);
    EXPECT_EQ(ticksBetween(START, paced.now()), 43);
    EXPECT_EQ(keysQueued(), 0);
}

// A gate that gives a key at one tick and stops the game at a later one.
class StoppingGate final : public TickGate {
public:
    int64_t keyTick, stopTick;
    std::vector<int64_t> asked;

    StoppingGate(int64_t key, int64_t stop) : keyTick(key), stopTick(stop) {}
    void typed(KeyPress) override {}
    void typingEnded() override {}
    void leave(int) override {}
    TickKeys keysAt(int64_t tick) override {
        asked.push_back(tick);
        if (tick == stopTick) return {{}, 0};
        if (tick == keyTick) return {{KEY_A}, std::nullopt};
        return {};
    }
    bool typedKeysOnTheirWay() const override { return false; }
};

// A game leaving lockstep: the clock, run at once, passes every tick start
// through the gate without waiting for the wall, to where the gate stops it.
TEST(PacedClock, AGatedClockRunAtOnceGoesToTheGatesStopWithoutTheWall) {
    PacedHost paced;
    useHost(paced);
    freshRun();
    paced.sleepUntil(afterTicks(START, 2), false);
    StoppingGate gate(4, 9);
    std::optional<int> stopped;
    paced.clock.gateBy(gate, [&](int status) {
        stopped = status;
        throw TimeUp{};
    });
    const int64_t gatedFrom = tickIndex(paced.now());
    const SteadyTime leftAt = paced.wall.t;
    paced.clock.runAtOnce();
    paced.waitForKeyEvent();
    EXPECT_EQ(keysQueued(), 1);
    EXPECT_EQ(paced.now(), tickStart(gatedFrom + 4));
    EXPECT_THROW(paced.waitForKeyEvent(), TimeUp);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(paced.now(), tickStart(gatedFrom + 9));
    EXPECT_EQ(gate.asked, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(paced.wall.t, leftAt);
}

// Keys for a whole game: both players' commands, + and -, Escape answered
// no, and the keys that end the banner and maze screens.
constexpr KeyPress GAME_KEYS[] = {{'d', 0}, {'a', 0}, {'s', 0}, {'w', 0}, {0, 0x4D}, {0, 0x4B}, {0, 0x50},
                                  {0, 0x48}, {'+', 0}, {'-', 0}, {' ', 0}, {'n', 0}};

TEST(PacedClock, AWholeGameTypedAtRandomWallMomentsReplaysInTheRunner) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        PacedHost paced;
        useHost(paced);
        freshRun();
        paced.tuneLateness = microseconds(random() % 20000);
        int ms = 0;
        for (int i = 0; i < 400; ++i) {
            ms += static_cast<int>(random() % 300);
            const bool escape = random() % 40 == 0;
            paced.typeAt(milliseconds(ms), escape ? KeyPress{27, 0} : GAME_KEYS[random() % std::size(GAME_KEYS)]);
            if (escape) paced.typeAt(milliseconds(ms + 500), KeyPress{'n', 0});
        }
        const HostTime end = nextTickStart(START + cyclesIn(milliseconds(ms + 1000)));
        paced.clock.endAt(end, false);
        std::string desktopState;
        try {
            gameMain(static_cast<int16_t>(1 + seed));
        } catch (const TimeUp&) {
        }
        desktopState = stateJson(paced.now(), ticksBetween(START, paced.now()));
        paced.recorded.push_back({RunStep::TICKS, "end", {}, ticksBetween(paced.lastMoment, end), {}});

        HeadlessHost headless(START);
        headless.setTimeline(paced.recorded, true);
        useHost(headless);
        freshRun();
        int status = 0;
        try {
            gameMain(static_cast<int16_t>(1 + seed));
        } catch (const RunStopped& stopped) {
            status = stopped.exitStatus;
        }
        EXPECT_EQ(status, 0);
        EXPECT_EQ(stateJson(headless.presentMoment(), headless.ticksSinceStart()), desktopState);
    }
}

}  // namespace
