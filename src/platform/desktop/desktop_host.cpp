#include "platform/desktop/desktop_host.h"

#include <cstdio>
#include <thread>

#include "platform/desktop/ending_signals.h"
#include "platform/desktop/time_of_day.h"

using std::chrono::nanoseconds;
using std::chrono::steady_clock;

namespace {

// The longest a thread that finds the display gone waits for the game's
// thread to reach a wait of its clock or to finish the files: it runs on to
// its end at once, unseen.
constexpr std::chrono::seconds DISPLAY_LOST_WAIT{3};

}  // namespace

bool DesktopHost::open(const DesktopOptions& options, std::string& error) {
    gameThread = std::this_thread::get_id();
    acting.lock();
    actingHeld = true;
    trace.open();
    const SteadyTime startedAt = steady_clock::now();
    startTime = options.startTime.value_or(localTimeOfDay(std::chrono::system_clock::now()));
    makeClock(startTime, startedAt);
    keyReader = KeyReader(options.keys);
    pauseOnFocusLoss = options.pauseOnFocusLoss;
    trace.note("start");
    if (!window.open(options.window, error)) return false;
    signalWaker.start();
    framePeriod = std::chrono::round<nanoseconds>(std::chrono::duration<double>(window.framePeriod()));
    trace.note("window %s %s %.3f", SDL_GetCurrentVideoDriver(), window.presenterName().c_str(),
               window.framePeriod() * 1000);
    const PresentationChoice& presentation = window.presentation();
    trace.note("presentation %s: %s", presentation.path == Presentation::software ? "software" : "gpu",
               presentation.reason.c_str());
    // A request the display refused changes nothing the game keeps: noted, the game goes on.
    window.whenRequestRefused([this](int code, int request) { trace.note("display-refused %d %d", code, request); });
    lastPresent = startedAt;
    drawingPace = DrawingPace(startedAt);
    SDL_StartTextInput();
    std::string padError;
    // SDL would read its mappings file by itself, waiting on a pipe; the pads read it within limits.
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLERCONFIG_FILE, "", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "vok-tirn: no gamepads (%s)\n", SDL_GetError());
    else if (!gamepads.open(options.pads, {environmentMappingsFile(), options.padMappingsFile}, padError))
        std::fprintf(stderr, "vok-tirn: %s\n", padError.c_str());
    if (!options.mute) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !speaker.open(options.volume))
            std::fprintf(stderr, "vok-tirn: no sound (%s); the tunes are silent\n", SDL_GetError());
    }
    // The wall moment the game's time starts from: the window is up. A
    // signal that came while it opened ends the game at its start.
    clock->resume(steady_clock::now());
    if (endingSignal() != 0) requestEnd(endingSignal());
    return true;
}

void DesktopHost::makeClock(HostTime start, SteadyTime at) {
    clock.emplace(
        start, at, [this](HostTime moment, std::span<const KeyPress> keys) { deliver(moment, keys); },
        [this] { reachedEnd(); });
}

void DesktopHost::whenDisplayLost(std::function<void()> handler) {
    window.whenDisplayLost([this, handler = std::move(handler)](bool mayGoOn) {
        if (!displayGone) {
            displayGone = true;
            trace.note("display-lost");
            std::fprintf(stderr, "vok-tirn: the display went away; the game ends\n");
        }
        // With the files complete nothing is left to keep; the display
        // library, left to go on, may wait for ever on the connection gone
        // (taking the window down, showing the link's note).
        if (filesComplete) return false;
        const bool onGameThread = std::this_thread::get_id() == gameThread;
        // Found by the game's thread in its work (a drawing half done), or
        // in lockstep (the other machine is told where both stop), the game
        // ends as for a closed window, running on unseen to its tick's end.
        if (mayGoOn && (gate || (onGameThread && !lettingGo))) {
            requestEnd(0);
            return true;
        }
        // Otherwise the files are finished here and now, where the game's
        // thread stands in a wait of its clock (the display library, left
        // to go on from there, may not survive it), or once it has
        // finished them itself.
        std::unique_lock settled(acting, std::defer_lock);
        if (!onGameThread && !settled.try_lock_for(DISPLAY_LOST_WAIT)) trace.note("display-lost-unsettled");
        if (speaker.isOpen()) speaker.stop();
        handler();
        trace.close();
        return false;
    });
}

void DesktopHost::filesFinished() {
    filesComplete = true;
    if (!actingHeld) return;
    actingHeld = false;
    acting.unlock();
}

void DesktopHost::close() {
    filesFinished();
    signalWaker.stop();
    gamepads.close();
    speaker.close();
    // A window on a display gone would wait for ever to be taken down.
    if (!displayGone) window.close();
    trace.close();
}

void DesktopHost::replay(std::span<const TimedKey> keys, HostTime end) {
    replaying = true;
    for (const TimedKey& key : keys) clock->keyDueAt(key.key, key.moment);
    clock->endAt(end, false);
}

int64_t DesktopHost::ticksSinceStart() const { return ticksBetween(startTime, clock->present()); }

SteadyTime DesktopHost::wallNow() { return steady_clock::now(); }

void DesktopHost::deliver(HostTime moment, std::span<const KeyPress> keys) {
    if (keysWatcher) keysWatcher(moment, keys);
    for (KeyPress key : keys) {
        trace.note("key %d %d", key.code, key.scan);
        pressKey(key);
    }
}

// The window closed, the desktop asked to quit, or a replay was ended: the
// game runs on at once, unseen and silent, to the end of the tick in progress
// (in lockstep, to the tick start where both machines stop).
void DesktopHost::requestEnd(int signal) {
    if (endRequested) return;
    endRequested = true;
    endSignal = signal;
    trace.note("end");
    if (speaker.isOpen()) speaker.stop();
    clock->dropPendingKeys();
    if (gate) {
        leaveLockstep();
        return;
    }
    clock->endAt(nextTickStart(clock->present()), true);
}

void DesktopHost::reachedEnd() {
    if (!endRequested) {
        // A replay's last moment: its last picture stays until it is put away.
        trace.note("replay-end");
        clock->hold();
        while (!endRequested) waitForEvents(std::nullopt);
    }
    throw GameInterrupted{endSignal};
}

HostTime DesktopHost::now() {
    clock->deliverDueKeys();
    return clock->present();
}

void DesktopHost::pollEvents() {
    if (!endRequested) handleEvents();
    clock->deliverDueKeys();
}

void DesktopHost::sleepUntil(HostTime deadline, bool wakeOnKey) {
    beginWait();
    clock->runUntil(*this, deadline, wakeOnKey);
}

void DesktopHost::waitForKeyEvent() {
    trace.note("key-wait");
    beginWait();
    clock->runUntilKeys(*this);
}

void DesktopHost::waitForKeyEventUntil(HostTime deadline) {
    trace.note("key-wait");
    beginWait();
    clock->runUntil(*this, deadline, true);
}
