// Fuzzes the music-string reader with any bytes, read as two strings one
// after the other as a tune's parts are: the settings stay in their ranges and
// every tone can be played.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "platform/music.h"

namespace {

// Holds after each string read, so the second call sees the settings and tones that both strings
// together have left.
void checkTune(const Tune& tune, const MusicSettings& settings) {
    require(settings.tempo >= 32 && settings.tempo <= 255, "the tempo stays from 32 to 255");
    require(settings.length >= 1 && settings.length <= 64, "the note length stays from 1 to 64");
    // Seven octaves, 0 to 6, are what the bounds of note numbers below rest on.
    require(settings.octave >= 0 && settings.octave <= 6, "the octave stays from 0 to 6");
    require(tune.count <= MAX_TUNE_TONES, "a tune holds at most its room");
    for (std::size_t i = 0; i < tune.count; ++i) {
        const Tone& tone = tune.tones[i];
        require(std::isfinite(tone.frequencyHz) && std::isfinite(tone.soundingSeconds) &&
                    std::isfinite(tone.silentSeconds),
                "a tone's numbers are finite");
        // A frequency of 0 is a rest. Seven octaves of 12 notes are numbered 0 to 83, and a flat
        // or a sharp can step one past either end: C flat of octave 0 is -1, B sharp of octave 6
        // is 84.
        require(tone.frequencyHz == 0.0 ||
                    (tone.frequencyHz >= noteFrequency(-1) && tone.frequencyHz <= noteFrequency(84)),
                "a note sounds from the C flat of octave 0 to the B sharp of octave 6");
        require(tone.soundingSeconds >= 0.0 && tone.silentSeconds >= 0.0, "no tone lasts less than nothing");
        require(tone.soundingSeconds + tone.silentSeconds > 0.0 && tone.soundingSeconds + tone.silentSeconds <= 8.0,
                "every tone takes some time, at most a slow whole note");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view music(reinterpret_cast<const char*>(data), size);
    // Only the first bar splits; later ones stay in the second string as input. With no bar, split
    // is npos and substr(0, npos) takes everything.
    const std::size_t split = music.find('|');
    MusicSettings settings;
    Tune tune;
    parseMusic(music.substr(0, split), settings, tune);
    checkTune(tune, settings);
    if (split != std::string_view::npos) {
        // The same settings go in again, so the second string starts from what the first left. A
        // bar as the last byte gives an empty second string, since substr may start right at the
        // end.
        parseMusic(music.substr(split + 1), settings, tune);
        checkTune(tune, settings);
    }
    return 0;
}
