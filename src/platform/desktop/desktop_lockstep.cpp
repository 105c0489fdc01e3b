// The desktop host in lockstep with another machine: the link's wait before
// the game, the gate's waits during it, and the pause both machines share.
#include <SDL.h>

#include <algorithm>

#include "platform/desktop/desktop_host.h"
#include "platform/desktop/ending_signals.h"
#include "platform/desktop/key_map.h"

namespace {

// How long a game that ends waits for the other machine to reach the tick
// start where both stop.
constexpr std::chrono::seconds LEAVE_TIME{1};

}  // namespace

void DesktopHost::showLinkNote(std::vector<std::string> lines) {
    linkNote = std::move(lines);
    if (!endRequested) present(std::chrono::steady_clock::now());
}

bool DesktopHost::linkWaitCancelled() {
    bool cancelled = endingSignal() != 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE))
            cancelled = true;
        if (event.type != SDL_WINDOWEVENT) continue;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) cancelled = true;
        window.handle(event.window);
    }
    if (window.stale()) present(std::chrono::steady_clock::now());
    return cancelled || displayGone;
}

void DesktopHost::startAt(HostTime start) {
    startTime = start;
    makeClock(start, std::chrono::steady_clock::now());
}

void DesktopHost::playInLockstep(TickGate& tickGate, LinkCare care) {
    gate = &tickGate;
    link = std::move(care);
    linkNote.clear();
    clock->gateBy(tickGate, [this](int status) {
        gateStopStatus = status;
        throw GameInterrupted{endSignal};
    });
}

// The game ends here (the window closed, a signal, the display gone): the
// other machine is told the tick both stop at, and the game runs on to it at
// once, unseen and silent, typed for by no one, so that both machines have
// played the same ticks. Where the other does not get there within the time,
// the game stops where it stands.
void DesktopHost::leaveLockstep() {
    leaveGivenUpAt = std::chrono::steady_clock::now() + LEAVE_TIME;
    gate->leave(0);
    clock->runAtOnce();
}

// The other machine's pause holds this one's game (its keys do not come);
// the picture says whose pause it is.
void DesktopHost::showOtherPause() {
    const bool shown = link->otherPaused() && !paused;
    if (shown == otherPauseShown) return;
    otherPauseShown = shown;
    window.showPausedMark(shown ? OTHER_PAUSE_MARK : paused ? PAUSE_MARK : "");
    trace.note(shown ? "other-pause" : "other-resume");
}

void DesktopHost::whileGateWaits() {
    if (endRequested) {
        if (std::chrono::steady_clock::now() < leaveGivenUpAt) return;
        trace.note("leave-unanswered");
        throw GameInterrupted{endSignal};
    }
    handleEvents();
    showOtherPause();
}

namespace {

// What in the events puts the link's note away: nothing, or its name.
const char* notePutAwayBy(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: return "closed";
    case SDL_KEYDOWN: return !event.key.repeat && !isModifier(event.key.keysym.scancode) ? "key" : nullptr;
    case SDL_CONTROLLERBUTTONDOWN: return "button";
    case SDL_WINDOWEVENT: return event.window.event == SDL_WINDOWEVENT_CLOSE ? "closed" : nullptr;
    default: return nullptr;
    }
}

}  // namespace

void DesktopHost::holdLinkNote(std::chrono::nanoseconds time) {
    // A player who ended the game here has seen enough of it.
    if (displayGone || endRequested || linkNote.empty()) return;
    if (speaker.isOpen()) speaker.stop();
    window.showPausedMark("");
    // Keys typed in play just before the end do not put the note away unread.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    const SteadyTime until = std::chrono::steady_clock::now() + time;
    present(std::chrono::steady_clock::now());
    trace.note("link-note %s", linkNote.front().c_str());
    const char* putAwayBy = nullptr;
    while (!putAwayBy && endingSignal() == 0 && !displayGone) {
        const SteadyTime now = std::chrono::steady_clock::now();
        if (now >= until) break;
        const auto wait = std::min<std::chrono::nanoseconds>(until - now, EVENT_LOOK_PERIOD);
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, static_cast<int>(wait.count() / 1'000'000) + 1)) continue;
        putAwayBy = notePutAwayBy(event);
        if (event.type == SDL_WINDOWEVENT) window.handle(event.window);
        if (window.stale()) present(std::chrono::steady_clock::now());
    }
    trace.note("link-note-end %s", putAwayBy ? putAwayBy : endingSignal() != 0 ? "signal" : "time");
}
