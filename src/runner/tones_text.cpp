/*
 * Formats tones as text with three decimals, turning seconds into milliseconds: a sounding time of
 * 0.055 s reads 55.000.
 */
#include "runner/tones_text.h"

#include <cstdio>

std::string tonesText(std::span<const Tone> tones) {
    std::string text;
    char line[80];
    for (const Tone& tone : tones) {
        std::snprintf(line, sizeof line, "%.3f %.3f %.3f\n", tone.frequencyHz, tone.soundingSeconds * 1000.0,
                      tone.silentSeconds * 1000.0);
        text += line;
    }
    return text;
}
