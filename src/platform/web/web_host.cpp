#include "platform/web/web_host.h"

#include <algorithm>
#include <cmath>

#include "platform/host/screen_pixels.h"
#include "platform/overlay/picture_marks.h"
#include "platform/palette.h"
#include "platform/web/page_keys.h"

namespace {

using std::chrono::nanoseconds;
using std::chrono::steady_clock;

// The page is shown at the display's usual rate.
constexpr nanoseconds FRAME_PERIOD{16'666'667};

double millisecondsFrom(SteadyTime from, SteadyTime to) {
    return std::max(0.0, std::ceil(std::chrono::duration<double, std::milli>(to - from).count()));
}

}  // namespace

WebHost::WebHost(const WebOptions& given)
    : options(given), startTime(given.startTime),
      clock(
          given.startTime, steady_clock::now(),
          [this](HostTime moment, std::span<const KeyPress> keys) { deliver(moment, keys); },
          [this] { endReplay(); }),
      lastPresent(steady_clock::now()), drawingPace(lastPresent) {}

void WebHost::replay(std::span<const TimedKey> keys, HostTime end) {
    replaying = true;
    for (const TimedKey& key : keys) clock.keyDueAt(key.key, key.moment);
    clock.endAt(end, false);
}

// The replay's end, or Escape in it: the picture stays, the game's time
// stands still, and the page takes it from here.
void WebHost::endReplay() {
    replayOver = true;
    clock.hold();
    tellPage("replay-ended", "");
    while (true) waitWall(std::nullopt);
}

int64_t WebHost::ticksSinceStart() const { return tickIndex(clock.present()) - tickIndex(startTime); }

SteadyTime WebHost::wallNow() { return steady_clock::now(); }

void WebHost::deliver(HostTime moment, std::span<const KeyPress> keys) {
    if (keysWatcher) keysWatcher(moment, keys);
    for (KeyPress key : keys) pressKey(key);
}

void WebHost::type(KeyPress key) {
    if (!replaying) clock.keyTyped(key, steady_clock::now());
}

void WebHost::handleKeyDown(const PageEvent& event) {
    // The key that ends a pause is not the game's, nor are its repeats.
    if (paused || (event.repeat && event.code == resumingKey)) {
        if (paused && !isPageModifier(event.code)) {
            resumingKey = event.code;
            resume();
        }
        return;
    }
    if (isPagePauseKey(event.code)) {
        if (!event.repeat) pause(event.code.c_str());
        return;
    }
    if (replaying) {
        if (event.key == "Escape" && !replayOver) endReplay();
        return;
    }
    if (auto press = pageKeyPress(event)) type(*press);
}

void WebHost::handle(const PageEvent& event) {
    if (event.kind == "keydown") {
        handleKeyDown(event);
    } else if (event.kind == "keyup") {
        if (event.code == resumingKey) resumingKey.clear();
    } else if (event.kind == "hidden" || event.kind == "blur") {
        if (options.pauseOnFocusLoss || event.kind == "hidden") pause(event.kind.c_str());
    } else if (event.kind == "save" || event.kind == "ask-state") {
        if (screen().version != shownVersion || paused != shownPaused) present(steady_clock::now());
        if (asked) asked(event.kind);
    } else {
        const PadInput input = pads.handle(event, gamePhase());
        // A button ends a pause and is not the game's.
        if (paused) {
            if (event.kind == "pad" && event.code.starts_with("button") && event.value >= 0.5) resume();
            return;
        }
        if (input.pause) pause("pad");
        for (const KeyPress& press : input.keys) type(press);
    }
}

// The game's time stands still: no turn, no tune, no drawing goes on, and the
// page shows the frozen picture under the PAUSED mark.
void WebHost::pause(const char* why) {
    if (paused || replayOver) return;
    paused = true;
    clock.hold();
    holdPageSound(true);
    tellPage("paused", why);
}

void WebHost::resume() {
    paused = false;
    clock.resume(steady_clock::now());
    holdPageSound(false);
    tellPage("resumed", "");
}

void WebHost::present(SteadyTime at) {
    lastPresent = at;
    const Screen& s = screen();
    shownVersion = s.version;
    shownPaused = paused;
    const auto count = static_cast<std::size_t>(s.width * s.height);
    picture.assign(s.pixels.begin(), s.pixels.begin() + static_cast<std::ptrdiff_t>(count));
    if (paused) stampPausedMark(picture, s.width, s.height);
    rgba.resize(count * 4);
    const auto& palette = defaultPalette();
    for (std::size_t i = 0; i < count; ++i) {
        const Rgb& c = palette[picture[i]];
        rgba[i * 4] = c.r;
        rgba[i * 4 + 1] = c.g;
        rgba[i * 4 + 2] = c.b;
        rgba[i * 4 + 3] = 255;
    }
    showOnPage(rgba, s.width, s.height);
}

nanoseconds WebHost::presentPeriod() const {
    return screen().mode == MODE_LORES ? LORES_PRESENT_PERIOD : FRAME_PERIOD;
}

void WebHost::presentIfDue(SteadyTime at) {
    const bool stale = screen().version != shownVersion || paused != shownPaused;
    if (!stale || at - lastPresent < presentPeriod()) return;
    if (drawing && at - drawingSince < FRAME_PERIOD) return;
    present(at);
}

void WebHost::handleEvents() {
    PageEvent event;
    while (nextPageEvent(event)) handle(event);
    presentIfDue(steady_clock::now());
}

// Waits first and handles after, as an event handled here changes what the
// caller waits for.
void WebHost::waitWall(std::optional<SteadyTime> until) {
    std::optional<SteadyTime> wake = until;
    if (screen().version != shownVersion || paused != shownPaused) {
        const SteadyTime due = lastPresent + presentPeriod();
        if (!wake || due < *wake) wake = due;
    }
    waitForPage(wake ? millisecondsFrom(steady_clock::now(), *wake) : -1.0);
    handleEvents();
}

HostTime WebHost::now() {
    clock.deliverDueKeys();
    return clock.present();
}

void WebHost::pollEvents() {
    handleEvents();
    clock.deliverDueKeys();
}

void WebHost::sleepUntil(HostTime deadline, bool wakeOnKey) {
    drawing = false;
    clock.runUntil(*this, deadline, wakeOnKey);
}

// The picture is finished when the game waits for a key: it is shown at once.
void WebHost::waitForKeyEvent() {
    drawing = false;
    if (screen().version != shownVersion || paused != shownPaused) present(steady_clock::now());
    tellPage("key-wait", "");
    clock.runUntilKeys(*this);
}

// The page's speakers play the tune while the game's time runs through it.
void WebHost::playTones(std::span<const Tone> tones) {
    drawing = false;
    const HostTime end = clock.present() + (tones.empty() ? 0 : toneBoundaries(tones).back());
    if (!tones.empty()) soundOnPage(tones, options.mute ? 0 : options.volume);
    clock.runUntil(*this, end, false);
}

void WebHost::drew() {
    while (paused) waitWall(std::nullopt);
    const SteadyTime t = steady_clock::now();
    if (screen().mode == MODE_LORES) {
        // The game's time stands still while the drawing sleeps, as drawing takes none.
        if (const std::optional<SteadyTime> until = drawingPace.operation(t, FRAME_PERIOD)) {
            clock.holdForDrawing();
            drawing = false;
            while (steady_clock::now() < *until) waitWall(*until);
            return;
        }
    }
    if (!drawing) {
        drawing = true;
        drawingSince = t;
    }
    if (t - lastPresent < presentPeriod() || t - drawingSince < FRAME_PERIOD) return;
    // Long drawing: keep the page alive and show how far the drawing has got.
    waitForPage(0);
    handleEvents();
}
