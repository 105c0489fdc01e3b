#include "platform/desktop/desktop_host.h"

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <ctime>

#include "platform/desktop/key_map.h"
#include "platform/host/screen_pixels.h"

namespace {

using std::chrono::nanoseconds;
using std::chrono::steady_clock;

// The 320 x 200 screen shows the maze growing. A level-99 maze takes about
// 31000 drawing operations, three for each of its cells, so at this pace its
// screen is drawn in about four seconds, and a smaller maze in proportion.
constexpr nanoseconds DRAW_OPERATION_PACE{130'000};

// While the 320 x 200 screen is drawn, at most 30 presents a second: the maze
// grows as smoothly to the eye, for a fraction of the cost of presenting it.
// The 640 x 480 screens show each change within a frame.
constexpr nanoseconds LORES_PRESENT_PERIOD{33'333'333};

// A tune that the sound card has not finished this long after it should have
// is given up, so that a stalled device cannot hold the game.
constexpr nanoseconds TUNE_GRACE{1'000'000'000};
constexpr nanoseconds OVERDUE_TUNE_POLL{5'000'000};
// How long the note of a pad attached or lost stays beside the picture.
constexpr nanoseconds PAD_NEWS_TIME{4'000'000'000};
// The note beside the quit dialog while a player holds a pad.
constexpr const char* PAD_DIALOG_HINT = "PAD: Y (NORTH) QUITS, B (EAST) OR START PLAYS ON";

// SDL turns SIGINT and SIGTERM into a quit event, where they are not ignored
// (as a shell ignores SIGINT for a program it starts in the background); its
// handlers are chained behind ones that note which signal it was, for the
// exit status.
volatile std::sig_atomic_t caughtSignal = 0;
constexpr int ENDING_SIGNALS[2] = {SIGINT, SIGTERM};
void (*sdlHandlers[2])(int) = {nullptr, nullptr};

void noteSignal(int signal) {
    caughtSignal = signal;
    for (int i = 0; i < 2; ++i)
        if (ENDING_SIGNALS[i] == signal) sdlHandlers[i](signal);
}

void noteEndingSignals() {
    for (int i = 0; i < 2; ++i) {
        struct sigaction sdl {};
        sigaction(ENDING_SIGNALS[i], nullptr, &sdl);
        if ((sdl.sa_flags & SA_SIGINFO) || sdl.sa_handler == SIG_DFL || sdl.sa_handler == SIG_IGN) continue;
        sdlHandlers[i] = sdl.sa_handler;
        struct sigaction noting = sdl;
        noting.sa_handler = noteSignal;
        sigaction(ENDING_SIGNALS[i], &noting, nullptr);
    }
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
    const SteadyTime startedAt = steady_clock::now();
    startTime = options.startTime.value_or(localTimeOfDay(std::chrono::system_clock::now()));
    clock.emplace(
        startTime, startedAt, [this](HostTime moment, std::span<const KeyPress> keys) { deliver(moment, keys); },
        [this] { reachedEnd(); });
    keyReader = KeyReader(options.keys);
    pauseOnFocusLoss = options.pauseOnFocusLoss;
    trace.note("start");
    if (!window.open(options.window, error)) return false;
    noteEndingSignals();
    framePeriod = std::chrono::round<nanoseconds>(std::chrono::duration<double>(window.framePeriod()));
    trace.note("window %s %s %.3f", SDL_GetCurrentVideoDriver(), window.presenterName().c_str(),
               window.framePeriod() * 1000);
    const PresentationChoice& presentation = window.presentation();
    trace.note("presentation %s: %s", presentation.path == Presentation::software ? "software" : "gpu",
               presentation.reason.c_str());
    lastPresent = paceDeadline = startedAt;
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
    // The wall moment the game's time starts from: the window is up.
    clock->resume(steady_clock::now());
    return true;
}

void DesktopHost::close() {
    gamepads.close();
    speaker.close();
    window.close();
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
// game runs on at once, unseen and silent, to the end of the tick in progress.
void DesktopHost::requestEnd(int signal) {
    if (endRequested) return;
    endRequested = true;
    endSignal = signal;
    trace.note("end");
    if (speaker.isOpen()) speaker.stop();
    clock->dropPendingKeys();
    clock->endAt(nextTickStart(clock->present()), true);
}

void DesktopHost::reachedEnd() {
    if (!endRequested) {
        // A replay's last moment: its last picture stays until it is put away.
        trace.note("replay-end");
        clock->hold();
        while (!endRequested) waitWall(std::nullopt);
    }
    throw GameInterrupted{endSignal};
}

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
    std::vector<std::string> lines = padNews;
    if (gamePhase().quitDialogOpen && gamepads.anyHeld()) lines.emplace_back(PAD_DIALOG_HINT);
    window.showNote(lines);
}

// The game's time stands still: no turn, no tune, no drawing goes on, and the
// window shows the frozen picture under the PAUSED mark.
void DesktopHost::pause(const char* why) {
    if (paused || endRequested) return;
    paused = true;
    clock->hold();
    speaker.hold(true);
    window.showPausedMark(true);
    trace.note("pause %s %lld", why, static_cast<long long>(clock->present()));
}

void DesktopHost::resume() {
    paused = false;
    clock->resume(steady_clock::now());
    speaker.hold(false);
    window.showPausedMark(false);
    trace.note("resume %lld", static_cast<long long>(clock->present()));
}

void DesktopHost::handle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_TEXTINPUT) keyReader.otherEvent();
    switch (event.type) {
    case SDL_QUIT: requestEnd(caughtSignal); break;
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

void DesktopHost::present(SteadyTime at) {
    lastPresent = at;
    updateNote(at);
    const bool shown = window.present();
    // The host's own share of a key's way to the screen: from the game's
    // finishing the drawing to the picture handed to the display.
    const auto shownAfter = drawnAt ? steady_clock::now() - *drawnAt : nanoseconds{0};
    drawnAt.reset();
    if (!shown || !trace.on()) return;
    trace.note("present %llu %016llx %lld", static_cast<unsigned long long>(screen().version),
               static_cast<unsigned long long>(pictureHash()),
               static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(shownAfter).count()));
}

nanoseconds DesktopHost::presentPeriod() const {
    return screen().mode == MODE_LORES ? std::max(framePeriod, LORES_PRESENT_PERIOD) : framePeriod;
}

void DesktopHost::presentIfDue(SteadyTime at) {
    if (!window.stale() || at - lastPresent < presentPeriod()) return;
    if (drawing && at - drawingSince < framePeriod) return;
    present(at);
}

void DesktopHost::handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    const SteadyTime at = steady_clock::now();
    updateNote(at);
    // A game that draws on through waits already over is still shown at the
    // display's rate.
    presentIfDue(at);
}

// Waits first and handles after: an event handled here (a key typed, a pause
// ended) changes what the caller waits for, so the call returns on it rather
// than wait on for the next. SDL's wait returns at once for events already
// queued.
void DesktopHost::waitWall(std::optional<SteadyTime> until) {
    std::optional<SteadyTime> wake = until;
    if (!padNews.empty() && (!wake || padNewsUntil < *wake)) wake = padNewsUntil;
    if (window.stale()) {
        const SteadyTime due = lastPresent + presentPeriod();
        if (!wake || due < *wake) wake = due;
    }
    SDL_Event event;
    const bool got = wake ? SDL_WaitEventTimeout(&event, timeoutMilliseconds(steady_clock::now(), *wake))
                          : SDL_WaitEvent(&event);
    if (got) handle(event);
    handleEvents();
}

HostTime DesktopHost::now() {
    clock->deliverDueKeys();
    return clock->present();
}

void DesktopHost::pollEvents() {
    if (!endRequested) handleEvents();
    clock->deliverDueKeys();
}

void DesktopHost::beginWait() {
    if (trace.on() && drawing && !drawnAt && window.stale()) drawnAt = steady_clock::now();
    drawing = false;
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
            waitWall(std::nullopt);
            continue;
        }
        // Counted from the tune's end, or from the end of a pause after it.
        const SteadyTime giveUp = clock->wallAt(end) + TUNE_GRACE;
        const SteadyTime t = steady_clock::now();
        if (t >= giveUp) {
            speaker.stop();
            return;
        }
        waitWall(t + OVERDUE_TUNE_POLL);
    }
    while (!endRequested && steady_clock::now() < playedAt) waitWall(playedAt);
}

void DesktopHost::drew() {
    if (endRequested) return;
    while (paused && !endRequested) waitWall(std::nullopt);
    const SteadyTime t = steady_clock::now();
    if (screen().mode == MODE_LORES) {
        // Drawing earns a time debt per operation, slept off a frame at a time;
        // time already spent drawing counts as paid, and no credit is saved up.
        // The game's time stands still meanwhile, as drawing takes none.
        paceDeadline = std::max(paceDeadline, t) + DRAW_OPERATION_PACE;
        if (paceDeadline - t >= framePeriod) {
            clock->holdForDrawing();
            drawing = false;
            while (!endRequested && steady_clock::now() < paceDeadline) waitWall(paceDeadline);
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
