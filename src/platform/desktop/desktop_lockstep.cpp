// The desktop host in lockstep with another machine: the link's wait before
// the game, the gate's waits during it, and the pause both machines share.
#include <SDL.h>

#include "platform/desktop/desktop_host.h"
#include "platform/desktop/ending_signals.h"

void DesktopHost::showLinkNote(std::vector<std::string> lines) {
    linkNote = std::move(lines);
    present(std::chrono::steady_clock::now());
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

void DesktopHost::playInLockstep(TickGate& gate, LinkCare care) {
    link = std::move(care);
    linkNote.clear();
    clock->gateBy(gate, [this](int status) {
        gateStopStatus = status;
        throw GameInterrupted{};
    });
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
    handleEvents();
    showOtherPause();
    // A window closed while the other machine is awaited ends the game at
    // this tick start.
    if (endRequested) throw GameInterrupted{endSignal};
}
