/*
 * Feeds short music strings to parseMusic and compares the tones it stores with hand-worked
 * frequencies and durations. Each test starts from fresh settings; parse hands them on by
 * reference, so one string's tempo, length and octave can reach the next, while every call fills a
 * new Tune.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "flow/main_sequence.h"
#include "platform/music.h"

namespace {

Tune parse(const char* music, MusicSettings& settings) {
    Tune tune;
    parseMusic(music, settings, tune);
    return tune;
}

double totalSeconds(const Tune& tune) {
    double total = 0;
    for (std::size_t i = 0; i < tune.count; ++i)
        total += tune.tones[i].soundingSeconds + tune.tones[i].silentSeconds;
    return total;
}

// Octaves count from c and o4a equals n58: 4 * 12 semitones, then a as the tenth of its octave.
// The c- of octave 0 lies a semitone below n1.
TEST(Music, PitchFollowsEqualTemperamentFromTheAOfOctaveSix) {
    struct Case {
        const char* music;
        double hz;
    } cases[] = {
        {"o6a", 7040.0},   {"o4a", 1760.0},  {"o6c", 4186.009}, {"o6b", 7902.133},
        {"o2c+", 277.183}, {"o2d-", 277.183}, {"O3C#", 554.365}, {"n1", 65.406},
        {"n58", 1760.0},   {"o0c-", 61.735},
    };
    for (const Case& c : cases) {
        MusicSettings settings;
        const Tune tune = parse(c.music, settings);
        ASSERT_EQ(tune.count, 1u) << c.music;
        EXPECT_NEAR(tune.tones[0].frequencyHz, c.hz, 0.01) << c.music;
    }
}

TEST(Music, NotesSoundForSevenEighthsOfTheirLength) {
    MusicSettings settings;
    const Tune tune = parse("t120l4c", settings);  // a quarter note at 120 is 0.5 s
    ASSERT_EQ(tune.count, 1u);
    EXPECT_DOUBLE_EQ(tune.tones[0].soundingSeconds, 0.4375);
    EXPECT_DOUBLE_EQ(tune.tones[0].silentSeconds, 0.0625);
}

TEST(Music, PausesAndNoteZeroAreSilent) {
    MusicSettings settings;
    // The pause's own 2 sets its length, not l8: 240 / (60 * 2) = 2 s, against 240 / (60 * 8) =
    // 0.5 s for n0.
    const Tune tune = parse("t60l8n0p2", settings);
    ASSERT_EQ(tune.count, 2u);
    EXPECT_EQ(tune.tones[0].frequencyHz, 0.0);
    EXPECT_DOUBLE_EQ(tune.tones[0].silentSeconds, 0.5);  // an eighth at 60
    EXPECT_DOUBLE_EQ(tune.tones[1].silentSeconds, 2.0);  // a half at 60
    EXPECT_EQ(tune.tones[1].soundingSeconds, 0.0);
}

TEST(Music, TempoLengthAndOctaveCarryOverToTheNextString) {
    MusicSettings settings;
    // The tune is dropped here; only what the call leaves in settings matters.
    parse("t200l16o2", settings);
    const Tune tune = parse("a", settings);
    ASSERT_EQ(tune.count, 1u);
    EXPECT_NEAR(tune.tones[0].frequencyHz, 440.0, 1e-6);
    EXPECT_DOUBLE_EQ(tune.tones[0].soundingSeconds + tune.tones[0].silentSeconds, 240.0 / (200 * 16));
}

TEST(Music, TheGameTunesHaveTheirLengths) {
    struct Case {
        const char* music;
        std::size_t tones;
        double seconds;
    } cases[] = {
        // 12 notes and 2 pauses of 1/64 and 1/16 at tempo 100
        {LEVEL_START_TUNE, 14, 12 * 240.0 / 6400 + 2 * 240.0 / 1600},
        {LEVEL_CLEAR_TUNE, 8,
         240.0 / 100 * (1.0 / 8 + 1.0 / 4 + 1.0 / 3 + 1.0 / 4 + 1.0 / 8 + 1.0 / 4 + 1.0 / 3 + 1.0 / 4)},
    };
    for (const Case& c : cases) {
        MusicSettings settings;
        const Tune tune = parse(c.music, settings);
        EXPECT_EQ(tune.count, c.tones) << c.music;
        EXPECT_NEAR(totalSeconds(tune), c.seconds, 1e-9) << c.music;
    }
}

}  // namespace
