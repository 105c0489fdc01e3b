/*
 * Opens a mono float output and lets SDL's callback pull blocks from the synthesiser on the audio
 * thread, while the main thread starts, holds and stops tunes. Both sides reach the synthesiser
 * under the device lock. A tune's end comes back through two atomics, matched by serial number,
 * and an event that wakes the main loop.
 */
#include "platform/desktop/speaker.h"

namespace {

constexpr int SAMPLE_RATE = 48000;
// 720 samples are 15 ms: short enough that a tune ends on time, long enough
// that the callback is not called needlessly often.
constexpr int BLOCK_SAMPLES = 720;

int64_t steadyNanoseconds(SteadyTime t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

}  // namespace

bool Speaker::open(int volume) {
    wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent == static_cast<uint32_t>(-1)) return false;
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
    // The device opens paused, so the synthesiser exists before the first callback uses it.
    synth.emplace(sampleRate, volume);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void Speaker::close() {
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
}

void Speaker::start(std::span<const Tone> tones) {
    SDL_LockAudioDevice(device);
    synth->start(tones);
    ++tuneSerial;
    // An empty tune has no last sample for render to report, so its end is announced here.
    if (synth->tuneLength() == 0) {
        handedOverEndNs = steadyNanoseconds(std::chrono::steady_clock::now());
        handedOverSerial = tuneSerial;
    }
    SDL_UnlockAudioDevice(device);
}

bool Speaker::tuneHandedOver(SteadyTime& endsAt) const {
    // The serial of an earlier tune does not match, so its end is not taken for this one's.
    if (handedOverSerial.load() != tuneSerial) return false;
    endsAt = SteadyTime(std::chrono::nanoseconds(handedOverEndNs.load()));
    return true;
}

void Speaker::hold(bool held) {
    if (device != 0) SDL_PauseAudioDevice(device, held ? 1 : 0);
}

void Speaker::stop() {
    SDL_LockAudioDevice(device);
    synth->stop();
    SDL_UnlockAudioDevice(device);
}

void Speaker::callback(void* self, Uint8* stream, int length) {
    Speaker& speaker = *static_cast<Speaker*>(self);
    const SteadyTime calledAt = std::chrono::steady_clock::now();
    const int endOffset =
        speaker.synth->render(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
    if (endOffset < 0) return;
    // This block starts to sound when the one now playing is done.
    const auto untilPlayed =
        std::chrono::nanoseconds((speaker.blockSamples + endOffset) * int64_t{1'000'000'000} / speaker.sampleRate);
    // The moment is stored before the serial, so a reader that sees the serial match also finds
    // its moment. With 720-sample blocks at 48000 Hz and an end at offset 240, it lies 960
    // samples, or 20 ms, after the call.
    speaker.handedOverEndNs = steadyNanoseconds(calledAt + untilPlayed);
    speaker.handedOverSerial = speaker.tuneSerial;
    SDL_Event wake{};
    wake.type = speaker.wakeEvent;
    SDL_PushEvent(&wake);
}
