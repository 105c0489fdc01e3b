// The desktop host's events: keys, text, the window's news and the pads', as
// they come in and while the host waits for the wall clock.
#include <algorithm>

#include "platform/desktop/desktop_host.h"
#include "platform/desktop/ending_signals.h"
#include "platform/desktop/key_map.h"

namespace {

using std::chrono::nanoseconds;
using std::chrono::steady_clock;

// How long the note of a pad attached or lost stays beside the picture.
constexpr nanoseconds PAD_NEWS_TIME{4'000'000'000};
// The note beside the quit dialog while a player holds a pad.
constexpr const char* PAD_DIALOG_HINT = "PAD: Y (NORTH) QUITS, B (EAST) OR START PLAYS ON";

// How often held time in lockstep looks at the link.
constexpr nanoseconds LINK_LOOK_PERIOD{50'000'000};

int timeoutMilliseconds(SteadyTime from, SteadyTime to) {
    const int64_t ns = (to - from).count();
    if (ns <= 0) return 0;
    return static_cast<int>(std::min<int64_t>((ns + 999'999) / 1'000'000, 1'000'000));
}

}  // namespace

// A key the players typed, on the keyboard or a pad; a replay plays its own.
void DesktopHost::type(KeyPress key) {
    if (!replaying) clock->keyTyped(key, steady_clock::now());
}

void DesktopHost::handleKeyDown(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& key = event.keysym;
    const bool enter = isEnterKey(key.scancode);
    if (key.scancode == SDL_SCANCODE_F11 || (enter && (key.mod & KMOD_ALT))) {
        keyReader.keyTaken();
        if (!event.repeat) window.toggleFullscreen();
        return;
    }
    // The key that ends a pause is not the game's, nor are its repeats.
    if (paused || (event.repeat && key.scancode == resumingKey)) {
        keyReader.keyTaken();
        if (paused && !isModifier(key.scancode)) {
            resumingKey = key.scancode;
            resume();
        }
        return;
    }
    if (isPauseKey(key.scancode)) {
        keyReader.keyTaken();
        if (!event.repeat) pause(SDL_GetScancodeName(key.scancode));
        return;
    }
    if (replaying) {
        keyReader.keyTaken();
        if (key.scancode == SDL_SCANCODE_ESCAPE) requestEnd(0);
        return;
    }
    if (auto press = keyReader.keyDown(key)) type(*press);
}

void DesktopHost::handleWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_CLOSE) requestEnd(0);
    const bool toBackground = event.event == SDL_WINDOWEVENT_FOCUS_LOST || event.event == SDL_WINDOWEVENT_MINIMIZED;
    if (toBackground && pauseOnFocusLoss) pause(event.event == SDL_WINDOWEVENT_MINIMIZED ? "minimised" : "focus");
    window.handle(event);
}

void DesktopHost::handlePadEvent(const SDL_Event& event) {
    const PadInput input = gamepads.handle(event, gamePhase());
    // A button ends a pause and is not the game's.
    if (paused && event.type == SDL_CONTROLLERBUTTONDOWN) {
        resume();
        return;
    }
    if (paused && event.type == SDL_CONTROLLERAXISMOTION) return;
    if (input.pause) pause("pad");
    for (const KeyPress& press : input.keys) type(press);
}

// The pads' news stays beside the picture for a few seconds; while the quit
// dialog is open and a player holds a pad, the note says which buttons answer.
void DesktopHost::updateNote(SteadyTime at) {
    if (std::vector<std::string> news = gamepads.takeNews(); !news.empty()) {
        padNews = std::move(news);
        padNewsUntil = at + PAD_NEWS_TIME;
        for (const std::string& line : padNews) trace.note("pad %s", line.c_str());
    }
    if (!padNews.empty() && at >= padNewsUntil) padNews.clear();
    std::vector<std::string> lines = linkNote;
    lines.insert(lines.end(), padNews.begin(), padNews.end());
    if (gamePhase().quitDialogOpen && gamepads.anyHeld()) lines.emplace_back(PAD_DIALOG_HINT);
    window.showNote(lines);
}

void DesktopHost::handle(const SDL_Event& event) {
    // An ending signal's wake: the events' handling honours the signal.
    if (event.type == signalWaker.eventType()) return;
    if (event.type != SDL_KEYDOWN && event.type != SDL_TEXTINPUT) keyReader.otherEvent();
    switch (event.type) {
    case SDL_QUIT: requestEnd(endingSignal()); break;
    case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
    case SDL_MOUSEMOTION: window.pointerAt(event.motion.x, event.motion.y); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: window.lostTextures(); break;
    case SDL_KEYDOWN: handleKeyDown(event.key); break;
    case SDL_KEYUP:
        if (event.key.keysym.scancode == resumingKey) resumingKey = SDL_SCANCODE_UNKNOWN;
        break;
    case SDL_TEXTINPUT:
        for (const KeyPress& press : keyReader.text(event.text.text)) type(press);
        break;
    default: handlePadEvent(event); break;
    }
}

void DesktopHost::handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    if (endingSignal() != 0) requestEnd(endingSignal());
    const SteadyTime at = steady_clock::now();
    updateNote(at);
    // A game that draws on through waits already over is still shown at the
    // display's rate.
    presentIfDue(at);
}

void DesktopHost::waitWall(std::optional<SteadyTime> until) {
    if (!actingHeld) {
        waitForEvents(until);
        return;
    }
    // Let go for the wait, taken back after it, also when it throws.
    struct LetGo {
        DesktopHost& host;
        explicit LetGo(DesktopHost& h) : host(h) {
            host.lettingGo = true;
            host.acting.unlock();
        }
        ~LetGo() {
            host.acting.lock();
            host.lettingGo = false;
        }
        LetGo(const LetGo&) = delete;
        LetGo& operator=(const LetGo&) = delete;
    } letGo(*this);
    waitForEvents(until);
}

// Waits first and handles after: an event handled here (a key typed, a pause
// ended) changes what the caller waits for, so the call returns on it rather
// than wait on for the next. SDL's wait returns at once for events already
// queued.
void DesktopHost::waitForEvents(std::optional<SteadyTime> until) {
    std::optional<SteadyTime> wake = until;
    // Held time in lockstep: the link lives on while nothing else moves.
    if (link && clock->held()) {
        const SteadyTime next = steady_clock::now() + LINK_LOOK_PERIOD;
        if (!wake || next < *wake) wake = next;
        // The link ended while this machine stood still: its pause ends, and
        // the game runs on to the tick start where the gate tells why.
        if (!link->keepInTouch(std::chrono::milliseconds{0}) && paused) resume();
        showOtherPause();
    }
    if (!padNews.empty() && (!wake || padNewsUntil < *wake)) wake = padNewsUntil;
    if (window.stale()) {
        const SteadyTime due = lastPresent + presentPeriod();
        if (!wake || due < *wake) wake = due;
    }
    const SteadyTime t = steady_clock::now();
    if (!wake || *wake > t + EVENT_LOOK_PERIOD) wake = t + EVENT_LOOK_PERIOD;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMilliseconds(t, *wake))) handle(event);
    handleEvents();
}
