#include "platform/desktop/tone_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double VOLUME = 0.2;               // of full scale: a moderate level
constexpr double EDGE_SECONDS = 0.002;       // the envelope's rise and fall
constexpr double LOW_PASS_CUTOFF_HZ = 6000;  // takes the edge off the square's corners
}  // namespace

void ToneSynth::start(std::span<const Tone> tones) {
    // Boundaries are rounded from the start of the tune, so the rounding of
    // one note never adds up over the notes after it.
    double elapsed = 0.0;
    segmentCount = 0;
    for (const Tone& tone : tones) {
        elapsed += tone.soundingSeconds;
        segments[segmentCount++] = {tone.frequencyHz, std::llround(elapsed * sampleRate)};
        elapsed += tone.silentSeconds;
        segments[segmentCount++] = {0.0, std::llround(elapsed * sampleRate)};
    }
    nextSegment = 0;
    tuneSample = 0;
}

void ToneSynth::stop() {
    segmentCount = nextSegment = 0;
    tuneSample = 0;
}

int ToneSynth::render(float* out, int count) {
    const int64_t samplesLeft = tuneLength() - tuneSample;
    const double edgeStep = VOLUME / (EDGE_SECONDS * sampleRate);
    const double lowPass = 1.0 - std::exp(-2.0 * std::numbers::pi * LOW_PASS_CUTOFF_HZ / sampleRate);
    for (int i = 0; i < count; ++i) {
        while (nextSegment < segmentCount && tuneSample >= segments[nextSegment].endSample) ++nextSegment;
        double frequency = 0.0;
        if (nextSegment < segmentCount) {
            frequency = segments[nextSegment].frequencyHz;
            ++tuneSample;
        }
        const double target = frequency > 0.0 ? VOLUME : 0.0;
        amplitude = amplitude < target ? std::min(target, amplitude + edgeStep)
                                       : std::max(target, amplitude - edgeStep);
        if (frequency > 0.0) {
            phase += frequency / sampleRate;
            phase -= std::floor(phase);
        }
        const double square = phase < 0.5 ? 1.0 : -1.0;
        smoothed += lowPass * (square * amplitude - smoothed);
        out[i] = static_cast<float>(smoothed);
    }
    return samplesLeft > 0 && samplesLeft <= count ? static_cast<int>(samplesLeft) : -1;
}
