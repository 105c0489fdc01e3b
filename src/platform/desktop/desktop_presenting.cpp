// The desktop host's presents: when the picture goes to the window, and how
// fast the 320 x 200 screen's drawing runs.
#include <algorithm>
#include <cstddef>

#include "platform/desktop/desktop_host.h"
#include "platform/host/screen_pixels.h"

namespace {

using std::chrono::nanoseconds;
using std::chrono::steady_clock;

// For the trace: FNV-1a of the screen's pixels, which tells one picture from another.
uint64_t pictureHash() {
    const Screen& s = screen();
    uint64_t hash = 14695981039346656037ull;
    const auto shown = static_cast<std::size_t>(s.width * s.height);
    for (std::size_t i = 0; i < shown; ++i) hash = (hash ^ s.pixels[i]) * 1099511628211ull;
    return hash;
}

}  // namespace

void DesktopHost::present(SteadyTime at) {
    // Nothing goes to a display that has gone: a present through the
    // server's scaling after the loss could end the program before its files
    // were complete.
    if (displayGone) return;
    lastPresent = at;
    updateNote(at);
    const SteadyTime began = steady_clock::now();
    const bool shown = window.present();
    // The host's own share of a key's way to the screen: from the game's
    // finishing the drawing to the picture handed to the display; and of it,
    // the present itself.
    const SteadyTime presented = steady_clock::now();
    const auto shownAfter = drawnAt ? presented - *drawnAt : nanoseconds{0};
    drawnAt.reset();
    if (!shown || !trace.on()) return;
    const auto microseconds = [](nanoseconds span) {
        return static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(span).count());
    };
    trace.note("present %llu %016llx %lld %lld %lld", static_cast<unsigned long long>(screen().version),
               static_cast<unsigned long long>(pictureHash()), microseconds(shownAfter),
               microseconds(presented - began), static_cast<long long>(window.drawnPixels()));
}

nanoseconds DesktopHost::presentPeriod() const {
    return screen().mode == MODE_LORES ? std::max(framePeriod, LORES_PRESENT_PERIOD) : framePeriod;
}

void DesktopHost::presentIfDue(SteadyTime at) {
    if (!window.stale() || at - lastPresent < presentPeriod()) return;
    if (drawing && at - drawingSince < framePeriod) return;
    present(at);
}

void DesktopHost::beginWait() {
    if (trace.on() && drawing && !drawnAt && window.stale()) drawnAt = steady_clock::now();
    drawing = false;
}

void DesktopHost::drew() {
    if (endRequested) return;
    while (paused && !endRequested) waitForEvents(std::nullopt);
    const SteadyTime t = steady_clock::now();
    if (screen().mode == MODE_LORES) {
        // The game's time stands still while the drawing sleeps, as drawing takes none.
        if (const std::optional<SteadyTime> until = drawingPace.operation(t, framePeriod)) {
            clock->holdForDrawing();
            drawing = false;
            while (!endRequested && steady_clock::now() < *until) waitForEvents(*until);
            return;
        }
    }
    if (!drawing) {
        drawing = true;
        drawingSince = t;
    }
    if (t - lastPresent < presentPeriod() || t - drawingSince < framePeriod) return;
    // Long drawing: keep the window alive and show how far the drawing has got.
    handleEvents();
}
