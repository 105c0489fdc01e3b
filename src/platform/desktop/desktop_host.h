// The desktop host: the game's paced time, a window, the keyboard and the
// sound card, on SDL2.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "platform/desktop/ending_signals.h"
#include "platform/desktop/gamepads.h"
#include "platform/desktop/key_map.h"
#include "platform/desktop/speaker.h"
#include "platform/desktop/trace.h"
#include "platform/desktop/window.h"
#include "platform/host/host.h"
#include "platform/host/key_queue.h"
#include "platform/host/tick_gate.h"
#include "platform/paced/drawing_pace.h"
#include "platform/paced/paced_clock.h"

// Thrown out of the game from a host call when the game must end before its
// own end: the window was closed, the desktop asked the program to quit, or a
// replay was ended. The game's time has then run on to the end of the tick in
// progress, so that a recording replays to this very state.
struct GameInterrupted {
    int signal = 0;  // SIGINT, SIGTERM or SIGHUP when a signal asked the program to end
};

// The marks over a paused picture: this machine's pause, and the other's.
inline constexpr const char* PAUSE_MARK = "PAUSED";
inline constexpr const char* OTHER_PAUSE_MARK = "PAUSED BY THE OTHER PLAYER";

struct DesktopOptions {
    WindowOptions window;
    bool mute = false;
    // The game's time at the start; without it, the local time of day.
    std::optional<HostTime> startTime;
    int volume = ToneSynth::DEFAULT_VOLUME;  // 0 to 100
    bool pauseOnFocusLoss = true;
    KeyBindings keys = DEFAULT_KEY_BINDINGS;
    PadChoices pads{};
    std::string padMappingsFile;  // SDL gamepad mappings added to SDL's own; "" for none
};

// What a game in lockstep with another machine needs of the link beside its
// gate: pauses told both ways, and the link kept alive while this machine's
// time stands still (false once the game must end).
struct LinkCare {
    std::function<void(bool paused)> tellPause;
    std::function<bool()> otherPaused;
    std::function<bool(std::chrono::milliseconds wait)> keepInTouch;
};

// The longest a wait for SDL's events lasts: SDL notices a pad plugged in
// only as it takes events. An ending signal wakes a wait by itself.
inline constexpr std::chrono::milliseconds EVENT_LOOK_PERIOD{250};

class DesktopHost final : public Host, private WallClock {
public:
    // False, with the reason, when there is no display to play on. Without a
    // sound device (or muted) the tunes are silent but take their time.
    bool open(const DesktopOptions& options, std::string& error);
    void close();

    // The display gone under the game: the program says so. Found by the
    // game's thread amid its work, or in lockstep, the game ends as for a
    // closed window (displayWentAway() then tells it), where the display
    // library lets the program go on. Otherwise (or where a second
    // connection is lost after that) the handler finishes the files, unless
    // they are finished already, and the program ends with status 1: on
    // another thread once the game's thread stands in a wait of its clock,
    // between its ticks' work, or has finished the files itself (a few
    // seconds at most).
    void whenDisplayLost(std::function<void()> handler);
    bool displayWentAway() const { return displayGone; }
    // The game's thread has finished the files: a display lost from now on
    // waits for nothing, and ends the program at once.
    void filesFinished();

    // Told every group of keys as it reaches the game (a recorder).
    void watchKeys(PacedClock::Delivery watcher) { keysWatcher = std::move(watcher); }

    // Where the game stands, as the pads need it; the program reads it from
    // the game, which the host does not know. Without it: never in play.
    void watchGame(std::function<GamePhase()> phase) { gamePhase = std::move(phase); }

    // Play the keys instead of the players': the keyboard keeps only the
    // window keys, and Escape ends the replay. At the end moment the game's
    // time stands still on the last picture until Escape or the window's close.
    void replay(std::span<const TimedKey> keys, HostTime end);

    // While the link to the other machine is made: the lines the window
    // shows, and whether the player gave up (Escape, the window closed, a
    // signal); the keyboard is not the game's yet.
    void showLinkNote(std::vector<std::string> lines);
    bool linkWaitCancelled();
    // The game's time starts again, from the moment, as the link is made.
    void startAt(HostTime start);
    // Play in lockstep through the gate: a pause here pauses the other
    // machine too, and the other's pause holds the game here under its own
    // mark. The gate's stop ends the game at that tick start.
    void playInLockstep(TickGate& gate, LinkCare care);
    // Called while the gate waits for the other machine: the window answers
    // (a game that ends waits unseen, a second at most).
    void whileGateWaits();
    // The status with which the gate stopped the game, if it did.
    std::optional<int> gateStatus() const { return gateStopStatus; }
    // The link ended the game, or no game began: the window keeps its last
    // picture with the link's note beside it for the time, or until a key, a
    // pad's button, the window's close or a signal.
    void holdLinkNote(std::chrono::nanoseconds time);

    // A line of the program's own for the trace, if one is written.
    void noteInTrace(const std::string& line) { trace.note("%s", line.c_str()); }

    HostTime startMoment() const { return startTime; }
    HostTime presentMoment() const { return clock->present(); }
    int64_t ticksSinceStart() const;

    HostTime now() override;
    void pollEvents() override;
    void sleepUntil(HostTime deadline, bool wakeOnKey) override;
    void waitForKeyEvent() override;
    void waitForKeyEventUntil(HostTime deadline) override;
    void playTones(std::span<const Tone> tones) override;
    void drew() override;

private:
    SteadyTime wallNow() override;
    void handleEvents() override;
    // The clock's waits, between the game's work: the game's thread lets go
    // of `acting` while it waits there.
    void waitWall(std::optional<SteadyTime> until) override;
    void waitForEvents(std::optional<SteadyTime> until);

    void makeClock(HostTime start, SteadyTime at);
    void showOtherPause();
    void handle(const SDL_Event& event);
    void handleKeyDown(const SDL_KeyboardEvent& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handlePadEvent(const SDL_Event& event);
    void updateNote(SteadyTime at);
    void pause(const char* why);
    void resume();
    void type(KeyPress key);
    void requestEnd(int signal);
    void leaveLockstep();
    void reachedEnd();
    void deliver(HostTime moment, std::span<const KeyPress> keys);
    void present(SteadyTime at);
    void presentIfDue(SteadyTime at);
    void beginWait();
    // The least time between two presents of the screen as it is now.
    std::chrono::nanoseconds presentPeriod() const;

    Window window;
    Speaker speaker;
    Trace trace;
    std::optional<PacedClock> clock;
    HostTime startTime = 0;
    KeyReader keyReader;
    Gamepads gamepads;
    EndingSignalWaker signalWaker;
    std::vector<std::string> padNews;  // shown until padNewsUntil
    SteadyTime padNewsUntil;
    bool pauseOnFocusLoss = true;
    bool paused = false;
    SDL_Scancode resumingKey = SDL_SCANCODE_UNKNOWN;  // held down since it ended a pause
    std::chrono::nanoseconds framePeriod{16'666'667};
    SteadyTime lastPresent;
    // Drawing since the last wait: a picture still being drawn is shown only
    // once the drawing has gone on for a frame.
    bool drawing = false;
    SteadyTime drawingSince;
    // When the game finished a drawing that is not shown yet (for the trace).
    std::optional<SteadyTime> drawnAt;
    DrawingPace drawingPace{SteadyTime{}};
    PacedClock::Delivery keysWatcher;
    std::function<GamePhase()> gamePhase = [] { return GamePhase{}; };
    bool replaying = false;
    bool endRequested = false;
    bool displayGone = false;
    // Held by the game's thread while it acts on the game (all but the
    // clock's waits) until its files are finished.
    std::recursive_timed_mutex acting;
    bool actingHeld = false;
    std::atomic<bool> filesComplete{false};
    bool lettingGo = false;  // the game's thread in a wait of its clock
    std::thread::id gameThread;
    int endSignal = 0;
    std::vector<std::string> linkNote;  // shown above the pads' news
    std::optional<LinkCare> link;
    TickGate* gate = nullptr;
    SteadyTime leaveGivenUpAt;  // a game that ends in lockstep stops here where it stands
    bool otherPauseShown = false;
    std::optional<int> gateStopStatus;
};
