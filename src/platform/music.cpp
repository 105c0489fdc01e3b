#include "platform/music.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Semitones of the letters A to G above the C of their octave.
constexpr int LETTER_SEMITONES[7] = {9, 11, 0, 2, 4, 5, 7};

// A whole note at tempo t lasts 4 quarter notes of 60 / t seconds.
double noteSeconds(const MusicSettings& settings, int length) {
    return 240.0 / (static_cast<double>(settings.tempo) * length);
}

void addTone(Tune& tune, Tone tone) {
    if (tune.count < tune.tones.size()) tune.tones[tune.count++] = tone;
}

// A note sounds for 7/8 of its length; the last eighth is silent.
void addNote(Tune& tune, const MusicSettings& settings, int semitonesAboveC0) {
    const double seconds = noteSeconds(settings, settings.length);
    addTone(tune, {noteFrequency(semitonesAboveC0), seconds * 7.0 / 8.0, seconds / 8.0});
}

void addRest(Tune& tune, const MusicSettings& settings, int length) {
    addTone(tune, {0.0, 0.0, noteSeconds(settings, length)});
}

}  // namespace

double noteFrequency(int semitonesAboveC0) {
    constexpr int A_OF_OCTAVE_6 = 6 * 12 + 9;  // sounds at 7040 Hz
    return 7040.0 * std::pow(2.0, (semitonesAboveC0 - A_OF_OCTAVE_6) / 12.0);
}

void parseMusic(std::string_view music, MusicSettings& settings, Tune& tune) {
    tune.count = 0;
    std::size_t i = 0;
    auto readNumber = [&](int fallback) {
        if (i >= music.size() || !std::isdigit(static_cast<unsigned char>(music[i]))) return fallback;
        int value = 0;
        while (i < music.size() && std::isdigit(static_cast<unsigned char>(music[i])))
            value = std::min(value * 10 + (music[i++] - '0'), 100000);
        return value;
    };
    while (i < music.size()) {
        const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(music[i++])));
        switch (command) {
        case 'T': settings.tempo = std::clamp(readNumber(settings.tempo), 32, 255); break;
        case 'L': settings.length = std::clamp(readNumber(settings.length), 1, 64); break;
        case 'O': settings.octave = std::clamp(readNumber(settings.octave), 0, 6); break;
        case 'N': {
            // Note n is n - 1 semitones above the C of octave 0; note 0 rests.
            const int note = std::clamp(readNumber(0), 0, 84);
            if (note == 0)
                addRest(tune, settings, settings.length);
            else
                addNote(tune, settings, note - 1);
            break;
        }
        case 'P': addRest(tune, settings, std::clamp(readNumber(settings.length), 1, 64)); break;
        case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'G': {
            int semitone = settings.octave * 12 + LETTER_SEMITONES[command - 'A'];
            if (i < music.size() && (music[i] == '+' || music[i] == '#')) {
                ++semitone;
                ++i;
            } else if (i < music.size() && music[i] == '-') {
                --semitone;
                ++i;
            }
            addNote(tune, settings, semitone);
            break;
        }
        default: break;  // blanks and anything unknown are skipped
        }
    }
}
