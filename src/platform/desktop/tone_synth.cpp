/*
 * Turns a tune into segments that end at absolute sample counts, then walks them sample by sample
 * in render. Starting or stopping replaces only the queue and the position; phase, envelope and
 * filter state live on, so the wave continues without a jump. Nothing here locks, so calls from
 * different threads need the caller's lock.
 */
#include "platform/desktop/tone_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double LEVEL_PER_VOLUME = 0.004;  // of full scale: volume 50 is 0.2
constexpr double EDGE_SECONDS = 0.002;       // the envelope's rise and fall
constexpr double LOW_PASS_CUTOFF_HZ = 6000;  // takes the edge off the square's corners
}  // namespace

ToneSynth::ToneSynth(int samplesPerSecond, int volume)
    : sampleRate(samplesPerSecond), level(volume * LEVEL_PER_VOLUME) {}

void ToneSynth::start(std::span<const Tone> tones) {
    // Boundaries are rounded from the start of the tune, so the rounding of
    // one note never adds up over the notes after it.
    double elapsed = 0.0;
    segmentCount = 0;
    for (const Tone& tone : tones) {
        elapsed += tone.soundingSeconds;
        // With tones of 480.48 samples and no gaps, the ends fall at 480, 961 and 1441, where
        // adding rounded lengths would give 1440.
        segments[segmentCount++] = {tone.frequencyHz, std::llround(elapsed * sampleRate)};
        elapsed += tone.silentSeconds;
        segments[segmentCount++] = {0.0, std::llround(elapsed * sampleRate)};
    }
    nextSegment = 0;
    tuneSample = 0;
}

void ToneSynth::stop() {
    // With no segments left the envelope's target is zero, so the sound fades out rather than
    // being cut.
    segmentCount = nextSegment = 0;
    tuneSample = 0;
}

int ToneSynth::render(float* out, int count) {
    const int64_t samplesLeft = tuneLength() - tuneSample;
    const double edgeStep = level / (EDGE_SECONDS * sampleRate);
    const double lowPass = 1.0 - std::exp(-2.0 * std::numbers::pi * LOW_PASS_CUTOFF_HZ / sampleRate);
    for (int i = 0; i < count; ++i) {
        while (nextSegment < segmentCount && tuneSample >= segments[nextSegment].endSample) ++nextSegment;
        double frequency = 0.0;
        if (nextSegment < segmentCount) {
            frequency = segments[nextSegment].frequencyHz;
            ++tuneSample;
        }
        const double target = frequency > 0.0 ? level : 0.0;
        amplitude = amplitude < target ? std::min(target, amplitude + edgeStep)
                                       : std::max(target, amplitude - edgeStep);
        // In silence the phase stands still, so the wave keeps its sign while it fades.
        if (frequency > 0.0) {
            phase += frequency / sampleRate;
            phase -= std::floor(phase);
        }
        const double square = phase < 0.5 ? 1.0 : -1.0;
        smoothed += lowPass * (square * amplitude - smoothed);
        out[i] = static_cast<float>(smoothed);
    }
    // A tune of 1000 samples in blocks of 720 gives -1, then 280, then -1 again, as the position
    // stops at the tune's end.
    return samplesLeft > 0 && samplesLeft <= count ? static_cast<int>(samplesLeft) : -1;
}
