// The speaker on the sound card: the tone synthesiser run by SDL's audio
// callback, which also tells when a tune has been played.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/desktop/tone_synth.h"
#include "platform/paced/wall_time.h"

class Speaker {
public:
    // Opens the default audio device at the volume (0 to 100); false when there is none.
    bool open(int volume);
    void close();
    bool isOpen() const { return device != 0; }

    // Starts sounding the tones at once, dropping whatever was still queued.
    void start(std::span<const Tone> tones);

    // Whether the device has been handed the last sample of the tune begun by
    // the latest start; endsAt is then the moment the device will have played it.
    bool tuneHandedOver(SteadyTime& endsAt) const;

    // Holds the tune where it is, or lets it go on.
    void hold(bool held);

    // Silences the speaker and forgets the queue.
    void stop();

private:
    static void callback(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID device = 0;
    int sampleRate = 0;
    int blockSamples = 0;
    uint32_t wakeEvent = 0;  // pushed to wake the main loop when a tune is handed over

    // Touched by the main thread only under the device lock.
    std::optional<ToneSynth> synth;
    uint64_t tuneSerial = 0;

    std::atomic<uint64_t> handedOverSerial{0};
    std::atomic<int64_t> handedOverEndNs{0};  // steady-clock nanoseconds
};
