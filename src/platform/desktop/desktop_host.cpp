#include "platform/desktop/desktop_host.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <ctime>

#include "platform/desktop/key_map.h"
#include "platform/host/screen_pixels.h"

namespace {

using std::chrono::nanoseconds;
using std::chrono::steady_clock;
constexpr int64_t NS_PER_SECOND = 1'000'000'000;

// The 320 x 200 screen shows the maze growing. A level-99 maze takes about
// 31000 drawing operations, three for each of its cells, so at this pace its
// screen is drawn in about four seconds, and a smaller maze in proportion.
constexpr nanoseconds DRAW_OPERATION_PACE{130'000};

// A tune that the sound card has not finished this long after it should have
// is given up, so that a stalled device cannot hold the game.
constexpr nanoseconds TUNE_GRACE{1'000'000'000};
constexpr nanoseconds OVERDUE_TUNE_POLL{5'000'000};

HostTime cyclesIn(nanoseconds span) {
    const int64_t ns = span.count();
    return ns / NS_PER_SECOND * TIMER_HZ + ns % NS_PER_SECOND * TIMER_HZ / NS_PER_SECOND;
}

// The shortest span that holds the cycles, so that waiting it out reaches them.
nanoseconds spanOf(HostTime cycles) {
    return nanoseconds(cycles / TIMER_HZ * NS_PER_SECOND +
                       (cycles % TIMER_HZ * NS_PER_SECOND + TIMER_HZ - 1) / TIMER_HZ);
}

// Cycles since local midnight. The host clock then runs on from it steadily,
// so a change of the system clock while the game runs does not reach it.
HostTime localTimeOfDay(std::chrono::system_clock::time_point wall) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(wall);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto fraction = wall - std::chrono::system_clock::from_time_t(seconds);
    const int64_t wholeSeconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return wholeSeconds * TIMER_HZ + cyclesIn(std::chrono::duration_cast<nanoseconds>(fraction));
}

int timeoutMilliseconds(SteadyTime from, SteadyTime to) {
    const int64_t ns = (to - from).count();
    if (ns <= 0) return 0;
    return static_cast<int>(std::min<int64_t>((ns + 999'999) / 1'000'000, 1'000'000));
}

// For the trace: FNV-1a of the screen's pixels, which tells one picture from another.
uint64_t pictureHash() {
    const Screen& s = screen();
    uint64_t hash = 14695981039346656037ull;
    const auto shown = static_cast<std::size_t>(s.width * s.height);
    for (std::size_t i = 0; i < shown; ++i) hash = (hash ^ s.pixels[i]) * 1099511628211ull;
    return hash;
}

}  // namespace

bool DesktopHost::open(const DesktopOptions& options, std::string& error) {
    trace.open();
    startedAt = steady_clock::now();
    startOfDay = localTimeOfDay(std::chrono::system_clock::now());
    trace.note("start");
    if (!window.open(options.window, error)) return false;
    framePeriod = nanoseconds(std::llround(window.framePeriod() * NS_PER_SECOND));
    trace.note("window %s %s %.3f", SDL_GetCurrentVideoDriver(), window.rendererName(), window.framePeriod() * 1000);
    lastPresent = paceDeadline = startedAt;
    SDL_StartTextInput();
    if (!options.mute) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !speaker.open())
            std::fprintf(stderr, "vok-tirn: no sound (%s); the tunes are silent\n", SDL_GetError());
    }
    return true;
}

void DesktopHost::close() {
    speaker.close();
    window.close();
    trace.close();
}

HostTime DesktopHost::now() { return startOfDay + cyclesIn(steady_clock::now() - startedAt); }

SteadyTime DesktopHost::steadyAt(HostTime t) const {
    if (t <= startOfDay) return startedAt;
    return startedAt + spanOf(t - startOfDay);
}

void DesktopHost::deliver(KeyPress key) {
    ++keysDelivered;
    trace.note("key %d %d", key.code, key.scan);
    pressKey(key);
}

void DesktopHost::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: throw WindowClosed{};
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw WindowClosed{};
        window.handle(event.window);
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: window.lostTextures(); break;
    case SDL_KEYDOWN: {
        const SDL_Keysym& key = event.key.keysym;
        const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
        if (key.scancode == SDL_SCANCODE_F11 || (enter && (key.mod & KMOD_ALT))) {
            if (!event.key.repeat) window.toggleFullscreen();
            break;
        }
        if (auto press = keyDownPress(key)) deliver(*press);
        break;
    }
    case SDL_TEXTINPUT:
        for (const char* c = event.text.text; *c; ++c)
            if (auto press = textPress(*c)) deliver(*press);
        break;
    default: break;
    }
}

void DesktopHost::handlePendingEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

void DesktopHost::present(SteadyTime at) {
    lastPresent = at;
    if (!window.present()) return;
    if (trace.on()) trace.note("present %llu %016llx", static_cast<unsigned long long>(screen().version),
                               static_cast<unsigned long long>(pictureHash()));
}

void DesktopHost::presentIfDue(SteadyTime at) {
    if (!window.stale() || at - lastPresent < framePeriod) return;
    if (drawing && at - drawingSince < framePeriod) return;
    present(at);
}

template <typename Done>
void DesktopHost::waitUntil(std::optional<SteadyTime> until, Done done) {
    drawing = false;
    while (true) {
        handlePendingEvents();
        if (done()) return;
        SteadyTime t = steady_clock::now();
        // Before the deadline test: a game that draws on through waits that
        // are already over is still shown at the display's rate.
        presentIfDue(t);
        if (until && t >= *until) return;
        std::optional<SteadyTime> wake = until;
        if (window.stale()) {
            const SteadyTime due = lastPresent + framePeriod;
            if (!wake || due < *wake) wake = due;
        }
        t = steady_clock::now();
        SDL_Event event;
        const bool got = wake ? SDL_WaitEventTimeout(&event, timeoutMilliseconds(t, *wake)) : SDL_WaitEvent(&event);
        if (got) handle(event);
    }
}

void DesktopHost::pollEvents() {
    handlePendingEvents();
    presentIfDue(steady_clock::now());
}

void DesktopHost::sleepUntil(HostTime deadline, bool wakeOnKey) {
    const uint64_t keysBefore = keysDelivered;
    waitUntil(steadyAt(deadline), [&] { return wakeOnKey && keysDelivered != keysBefore; });
}

void DesktopHost::waitForKeyEvent() {
    trace.note("key-wait");
    const uint64_t keysBefore = keysDelivered;
    waitUntil(std::nullopt, [&] { return keysDelivered != keysBefore; });
}

void DesktopHost::playTones(std::span<const Tone> tones) {
    trace.note("tones %zu", tones.size());
    double seconds = 0.0;
    for (const Tone& tone : tones) seconds += tone.soundingSeconds + tone.silentSeconds;
    const HostTime start = now();
    const HostTime end = start + std::llround(seconds * TIMER_HZ);
    auto never = [] { return false; };
    if (!speaker.isOpen()) {
        waitUntil(steadyAt(end), never);
        return;
    }

    // The sound card times the tune: it is done when the device has played
    // its last sample, which the callback announces a block ahead.
    speaker.start(tones);
    SteadyTime playedAt;
    auto handedOver = [&] { return speaker.tuneHandedOver(playedAt); };
    waitUntil(steadyAt(end), handedOver);
    const SteadyTime giveUp = steadyAt(end) + TUNE_GRACE;
    while (!handedOver()) {
        const SteadyTime t = steady_clock::now();
        if (t >= giveUp) {
            speaker.stop();
            return;
        }
        waitUntil(t + OVERDUE_TUNE_POLL, handedOver);
    }
    waitUntil(playedAt, never);
}

void DesktopHost::drew() {
    const SteadyTime t = steady_clock::now();
    if (screen().mode == MODE_LORES) {
        // Drawing earns a time debt per operation, slept off a frame at a time;
        // time already spent drawing counts as paid, and no credit is saved up.
        paceDeadline = std::max(paceDeadline, t) + DRAW_OPERATION_PACE;
        if (paceDeadline - t >= framePeriod) {
            waitUntil(paceDeadline, [] { return false; });
            return;
        }
    }
    if (!drawing) {
        drawing = true;
        drawingSince = t;
    }
    if (t - lastPresent < framePeriod || t - drawingSince < framePeriod) return;
    // Long drawing: keep the window alive and show how far the drawing has got.
    handlePendingEvents();
    presentIfDue(t);
}
