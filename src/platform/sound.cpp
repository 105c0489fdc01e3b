#include "platform/sound.h"

#include "platform/host/host.h"
#include "platform/internal/resets.h"
#include "platform/music.h"

namespace {
MusicSettings settings;  // carried from one tune to the next
Tune tune;
}  // namespace

void playMusic(std::string_view music) {
    parseMusic(music, settings, tune);
    host().playTones(std::span<const Tone>(tune.tones.data(), tune.count));
}

void resetSound() { settings = MusicSettings{}; }
