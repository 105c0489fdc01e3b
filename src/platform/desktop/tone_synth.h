// The speaker's voice: a square wave made sample by sample from a queue of
// timed tones, with no clicks between them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/music.h"

class ToneSynth {
public:
    // The volume runs from 0 (silent) to 100; the default, 50, is a fifth of
    // full scale: a moderate level.
    static constexpr int DEFAULT_VOLUME = 50;
    explicit ToneSynth(int samplesPerSecond, int volume = DEFAULT_VOLUME);

    // Starts a tune at the next sample, dropping whatever was still queued.
    void start(std::span<const Tone> tones);
    void stop();

    // The tune's length in samples.
    int64_t tuneLength() const { return segmentCount ? segments[segmentCount - 1].endSample : 0; }

    // Fills the block. Returns the offset in the block at which the tune
    // ended, or -1 when no tune ended in it.
    int render(float* out, int count);

private:
    // A stretch of the tune at one frequency (0: silence), ending at a sample
    // counted from the start of the tune.
    struct Segment {
        double frequencyHz;
        int64_t endSample;
    };

    int sampleRate;
    double level;  // the square wave's height, of full scale
    std::array<Segment, 2 * MAX_TUNE_TONES> segments{};
    std::size_t segmentCount = 0;
    std::size_t nextSegment = 0;
    int64_t tuneSample = 0;  // samples of the tune made so far
    double phase = 0.0;      // of the square wave, in cycles: carried across notes
    double amplitude = 0.0;  // the envelope that softens every edge of a note
    double smoothed = 0.0;   // the low-pass filter's output
};
