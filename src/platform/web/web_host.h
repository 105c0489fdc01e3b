// The web host: the game's paced time in a browser page, its canvas, its
// keyboard, gamepads and speakers, through the page's link.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/paced/drawing_pace.h"
#include "platform/paced/paced_clock.h"
#include "platform/host/host.h"
#include "platform/host/key_queue.h"
#include "platform/web/page_link.h"
#include "platform/web/page_pads.h"

struct WebOptions {
    HostTime startTime = 0;
    int volume = 50;  // 0 to 100
    bool mute = false;
    bool pauseOnFocusLoss = true;
};

class WebHost final : public Host, private WallClock {
public:
    explicit WebHost(const WebOptions& options);

    // Told every group of keys as it reaches the game (a recorder).
    void watchKeys(PacedClock::Delivery watcher) { keysWatcher = std::move(watcher); }
    // Where the game stands, as the pads need it.
    void watchGame(std::function<GamePhase()> phase) { gamePhase = std::move(phase); }
    // Called when the page asks for the game so far ("save") or for the game
    // state ("ask-state"), with the picture as it stands shown.
    void onAsked(std::function<void(const std::string& what)> answer) { asked = std::move(answer); }
    // The side the computer plays takes no pad.
    void keepPadFrom(int16_t player) { pads.keepFrom(player); }

    // Play the keys instead of the players': the keyboard keeps only the
    // pause keys, and Escape ends the replay. At the end moment the game's
    // time stands still on the last picture; either way the page is told
    // "replay-ended" and the game waits on, never to return.
    void replay(std::span<const TimedKey> keys, HostTime end);

    HostTime startMoment() const { return startTime; }
    HostTime presentMoment() const { return clock.present(); }
    int64_t ticksSinceStart() const;

    HostTime now() override;
    void pollEvents() override;
    void sleepUntil(HostTime deadline, bool wakeOnKey) override;
    void waitForKeyEvent() override;
    void playTones(std::span<const Tone> tones) override;
    void drew() override;

private:
    SteadyTime wallNow() override;
    void handleEvents() override;
    void waitWall(std::optional<SteadyTime> until) override;

    void handle(const PageEvent& event);
    void handleKeyDown(const PageEvent& event);
    void pause(const char* why);
    void resume();
    void type(KeyPress key);
    void deliver(HostTime moment, std::span<const KeyPress> keys);
    void endReplay();
    void present(SteadyTime at);
    void presentIfDue(SteadyTime at);
    std::chrono::nanoseconds presentPeriod() const;

    WebOptions options;
    HostTime startTime;
    PacedClock clock;
    PagePads pads;
    bool paused = false;
    std::string resumingKey;  // held down since it ended a pause
    SteadyTime lastPresent;
    uint64_t shownVersion = 0;
    bool shownPaused = false;
    bool drawing = false;  // drawing since the last wait, from this moment
    SteadyTime drawingSince;
    DrawingPace drawingPace;
    std::vector<uint8_t> picture;  // the screen's copy, as shown
    std::vector<uint8_t> rgba;
    PacedClock::Delivery keysWatcher;
    std::function<GamePhase()> gamePhase = [] { return GamePhase{}; };
    std::function<void(const std::string&)> asked;
    bool replaying = false;
    bool replayOver = false;
};
