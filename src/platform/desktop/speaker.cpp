#include "platform/desktop/speaker.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SAMPLE_RATE = 48000;
// 720 samples are 15 ms: short enough that a tune ends on time, long enough
// that the callback is not called needlessly often.
constexpr int BLOCK_SAMPLES = 720;

constexpr double VOLUME = 0.2;               // of full scale: a moderate level
constexpr double EDGE_SECONDS = 0.002;       // the envelope's rise and fall
constexpr double LOW_PASS_CUTOFF_HZ = 6000;  // takes the edge off the square's corners

int64_t steadyNanoseconds(SteadyTime t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

}  // namespace

bool Speaker::open() {
    doneEvent = SDL_RegisterEvents(1);
    if (doneEvent == static_cast<uint32_t>(-1)) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = SAMPLE_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = BLOCK_SAMPLES;
    wanted.callback = &Speaker::callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // SDL converts to whatever the device takes, keeping rate and block size.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) return false;
    sampleRate = obtained.freq;
    blockSamples = obtained.samples;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void Speaker::close() {
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
}

void Speaker::start(std::span<const Tone> tones) {
    SDL_LockAudioDevice(device);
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
    ++tuneSerial;
    if (segmentCount == 0 || segments[segmentCount - 1].endSample == 0) {
        handedOverEndNs = steadyNanoseconds(std::chrono::steady_clock::now());
        handedOverSerial = tuneSerial;
    }
    SDL_UnlockAudioDevice(device);
}

bool Speaker::tuneHandedOver(SteadyTime& endsAt) const {
    if (handedOverSerial.load() != tuneSerial) return false;
    endsAt = SteadyTime(std::chrono::nanoseconds(handedOverEndNs.load()));
    return true;
}

void Speaker::stop() {
    SDL_LockAudioDevice(device);
    segmentCount = nextSegment = 0;
    tuneSample = 0;
    SDL_UnlockAudioDevice(device);
}

void Speaker::callback(void* self, Uint8* stream, int length) {
    static_cast<Speaker*>(self)->render(reinterpret_cast<float*>(stream),
                                        length / static_cast<int>(sizeof(float)));
}

void Speaker::render(float* out, int count) {
    const SteadyTime calledAt = std::chrono::steady_clock::now();
    const bool tuneRunning = segmentCount > 0 && tuneSample < segments[segmentCount - 1].endSample;
    const int64_t samplesLeft = tuneRunning ? segments[segmentCount - 1].endSample - tuneSample : 0;

    const double edgeStep = VOLUME / (EDGE_SECONDS * sampleRate);
    const double lowPass = 1.0 - std::exp(-2.0 * M_PI * LOW_PASS_CUTOFF_HZ / sampleRate);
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

    if (tuneRunning && samplesLeft <= count) {
        // This block starts to sound when the one now playing is done.
        const auto untilPlayed = std::chrono::nanoseconds((blockSamples + samplesLeft) * 1'000'000'000 / sampleRate);
        handedOverEndNs = steadyNanoseconds(calledAt + untilPlayed);
        handedOverSerial = tuneSerial;
        SDL_Event done{};
        done.type = doneEvent;
        SDL_PushEvent(&done);
    }
}
