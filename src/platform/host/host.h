// The narrow seam beneath the platform services. The services keep the
// framebuffers, the text state, the key queue and the tune parser; a host
// supplies only time, waiting, key events, presenting pixels and sounding tones.
// Hosts and tests include the headers of this folder; the game never does.
#pragma once

#include <span>
#include <vector>

#include "platform/host/host_time.h"
#include "platform/music.h"

class Host {
public:
    virtual ~Host() = default;

    virtual HostTime now() = 0;

    // Deliver key events that have arrived (through pressKey) without waiting.
    virtual void pollEvents() = 0;

    // Let time pass until the deadline; with wakeOnKey, return as soon as a key
    // event has been delivered. The host presents what the game drew meanwhile.
    virtual void sleepUntil(HostTime deadline, bool wakeOnKey) = 0;

    // Let time pass until the next key event has been delivered.
    virtual void waitForKeyEvent() = 0;

    // The same wait, given up at the deadline: for a wait that a key typed by
    // the program itself ends then.
    virtual void waitForKeyEventUntil(HostTime deadline) { sleepUntil(deadline, true); }

    // Sound the tones in order; return when they have sounded.
    virtual void playTones(std::span<const Tone> tones) = 0;

    // The framebuffer has just changed (called by every drawing operation).
    virtual void drew() {}
};

// Where each part of a tune ends, from its start: the sounding part of each
// tone, then its silence. Rounded from the start, so no rounding adds up and
// the tune takes exactly its length.
std::vector<HostTime> toneBoundaries(std::span<const Tone> tones);

// The host the services run on; set once before the game starts.
void useHost(Host& host);
Host& host();
