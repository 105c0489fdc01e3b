// The desktop host's tunes: the game's time runs the tune's length, and the
// sound card, which times the tune, is waited for.
#include "platform/desktop/desktop_host.h"

namespace {

using std::chrono::nanoseconds;
using std::chrono::steady_clock;

// A tune that the sound card has not finished this long after it should have
// is given up, so that a stalled device cannot hold the game.
constexpr nanoseconds TUNE_GRACE{1'000'000'000};
constexpr nanoseconds OVERDUE_TUNE_POLL{5'000'000};

}  // namespace

void DesktopHost::playTones(std::span<const Tone> tones) {
    trace.note("tones %zu", tones.size());
    beginWait();
    const HostTime end = clock->present() + (tones.empty() ? 0 : toneBoundaries(tones).back());
    const bool sounding = speaker.isOpen() && !endRequested;
    if (sounding) speaker.start(tones);
    clock->runUntil(*this, end, false);
    if (!sounding || endRequested) return;

    // The sound card times the tune: it is done when the device has played its
    // last sample, which the callback announces a block ahead. The game's time
    // has reached the tune's end; when the card is late, it catches up later.
    SteadyTime playedAt;
    while (!speaker.tuneHandedOver(playedAt)) {
        if (endRequested) return;
        if (paused) {
            waitForEvents(std::nullopt);
            continue;
        }
        // Counted from the tune's end, or from the end of a pause after it.
        const SteadyTime giveUp = clock->wallAt(end) + TUNE_GRACE;
        const SteadyTime t = steady_clock::now();
        if (t >= giveUp) {
            speaker.stop();
            return;
        }
        waitForEvents(t + OVERDUE_TUNE_POLL);
    }
    while (!endRequested && steady_clock::now() < playedAt) waitForEvents(playedAt);
}
