// The desktop host's pause: the game's time, its tune and its picture held.
#include "platform/desktop/desktop_host.h"

// The game's time stands still: no turn, no tune, no drawing goes on, and the
// window shows the frozen picture under the PAUSED mark.
void DesktopHost::pause(const char* why) {
    if (paused || endRequested) return;
    paused = true;
    otherPauseShown = false;
    clock->hold();
    speaker.hold(true);
    window.showPausedMark(PAUSE_MARK);
    if (link) link->tellPause(true);
    trace.note("pause %s %lld", why, static_cast<long long>(clock->present()));
}

void DesktopHost::resume() {
    paused = false;
    clock->resume(std::chrono::steady_clock::now());
    speaker.hold(false);
    window.showPausedMark("");
    otherPauseShown = false;
    if (link) {
        link->tellPause(false);
        showOtherPause();
    }
    trace.note("resume %lld", static_cast<long long>(clock->present()));
}
