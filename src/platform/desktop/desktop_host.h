// The desktop host: real time, a window, the keyboard and the sound card, on SDL2.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/desktop/speaker.h"
#include "platform/desktop/trace.h"
#include "platform/desktop/window.h"
#include "platform/host/host.h"
#include "platform/host/key_queue.h"

// Thrown out of the game from any host call when the player has closed the
// window: the program then ends at once.
struct WindowClosed {};

struct DesktopOptions {
    WindowOptions window;
    bool mute = false;
};

class DesktopHost final : public Host {
public:
    // False, with the reason, when there is no display to play on. Without a
    // sound device (or muted) the tunes are silent but take their time.
    bool open(const DesktopOptions& options, std::string& error);
    void close();

    HostTime now() override;
    void pollEvents() override;
    void sleepUntil(HostTime deadline, bool wakeOnKey) override;
    void waitForKeyEvent() override;
    void playTones(std::span<const Tone> tones) override;
    void drew() override;

private:
    void handle(const SDL_Event& event);
    void handlePendingEvents();
    void deliver(KeyPress key);
    void present(SteadyTime at);
    void presentIfDue(SteadyTime at);

    // Handles events and presents until the moment (none: no end) or until
    // done() holds, sleeping in between.
    template <typename Done>
    void waitUntil(std::optional<SteadyTime> until, Done done);

    SteadyTime steadyAt(HostTime t) const;

    Window window;
    Speaker speaker;
    Trace trace;
    SteadyTime startedAt;
    HostTime startOfDay = 0;  // host time at startedAt: the local time of day
    std::chrono::nanoseconds framePeriod{16'666'667};
    SteadyTime lastPresent;
    // Drawing since the last wait: a picture still being drawn is shown only
    // once the drawing has gone on for a frame.
    bool drawing = false;
    SteadyTime drawingSince;
    SteadyTime paceDeadline;  // how far the drawing on the 320 x 200 screen may run ahead
    uint64_t keysDelivered = 0;
};
