// Music strings: the subset of the music macro language that the game's tunes use.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// One note or pause; a pause has frequency 0 and sounds for 0 seconds.
struct Tone {
    double frequencyHz;
    double soundingSeconds;
    double silentSeconds;
};

// Tempo, note length and octave carry over from one string to the next.
struct MusicSettings {
    int tempo = 120;  // quarter notes per minute
    int length = 4;   // notes are 1/length of a whole note
    int octave = 4;
};

constexpr std::size_t MAX_TUNE_TONES = 256;

struct Tune {
    std::array<Tone, MAX_TUNE_TONES> tones;
    std::size_t count = 0;
};

// Turn a music string into tones, updating the settings it changes.
void parseMusic(std::string_view music, MusicSettings& settings, Tune& tune);

// The equal-tempered frequency of the note this many semitones above the C of
// octave 0 (4186 / 64 Hz).
double noteFrequency(int semitonesAboveC0);
