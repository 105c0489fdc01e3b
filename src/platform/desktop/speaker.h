// The speaker on the sound card: a square wave made on SDL's audio callback
// from a queue of timed tone events.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>

#include "platform/music.h"

using SteadyTime = std::chrono::steady_clock::time_point;

class Speaker {
public:
    // Opens the default audio device; false when there is none.
    bool open();
    void close();
    bool isOpen() const { return device != 0; }

    // Starts sounding the tones at once, dropping whatever was still queued.
    void start(std::span<const Tone> tones);

    // Whether the device has been handed the last sample of the tune begun by
    // the latest start; endsAt is then the moment the device will have played it.
    bool tuneHandedOver(SteadyTime& endsAt) const;

    // Silences the speaker and forgets the queue.
    void stop();

    // The SDL event type the callback pushes when a tune has been handed over,
    // to wake a waiting main loop.
    uint32_t tuneDoneEvent() const { return doneEvent; }

private:
    // A stretch of the tune at one frequency (0: silence), ending at a sample
    // counted from the start of the tune.
    struct Segment {
        double frequencyHz;
        int64_t endSample;
    };

    static void callback(void* self, Uint8* stream, int length);
    void render(float* out, int count);

    SDL_AudioDeviceID device = 0;
    int sampleRate = 0;
    int blockSamples = 0;
    uint32_t doneEvent = 0;

    // The callback's state, touched by the main thread only under the device lock.
    std::array<Segment, 2 * MAX_TUNE_TONES> segments{};
    int segmentCount = 0;
    int nextSegment = 0;
    int64_t tuneSample = 0;  // samples of the tune made so far
    uint64_t tuneSerial = 0;
    double phase = 0.0;      // of the square wave, in cycles: carried across notes
    double amplitude = 0.0;  // the envelope that softens every edge of a note
    double smoothed = 0.0;   // the low-pass filter's output

    std::atomic<uint64_t> handedOverSerial{0};
    std::atomic<int64_t> handedOverEndNs{0};  // steady-clock nanoseconds
};
