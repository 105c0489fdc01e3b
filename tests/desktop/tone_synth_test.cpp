// The speaker's voice: exact tune lengths, a phase that runs on across notes,
// soft edges, a moderate level, the right pitch.
#include "platform/desktop/tone_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int RATE = 48000;
constexpr int BLOCK = 720;

// Renders until the tune has ended and a tail of silence after it; returns the
// samples, and where in them the synthesiser said the tune ended.
std::vector<float> renderTune(ToneSynth& synth, int64_t& endedAt, int tailBlocks = 2) {
    std::vector<float> samples;
    endedAt = -1;
    for (int block = 0; block < 100000 && tailBlocks > 0; ++block) {
        float out[BLOCK];
        const int end = synth.render(out, BLOCK);
        if (end >= 0) endedAt = static_cast<int64_t>(samples.size()) + end;
        samples.insert(samples.end(), out, out + BLOCK);
        if (endedAt >= 0) --tailBlocks;
    }
    return samples;
}

std::vector<float> play(std::vector<Tone> tones, int64_t& endedAt) {
    ToneSynth synth(RATE);
    synth.start(tones);
    return renderTune(synth, endedAt);
}

int upwardZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += s[i - 1] < 0 && s[i] >= 0;
    return n;
}

}  // namespace

TEST(ToneSynth, ALongTuneOfOddLengthsEndsOnTheSampleItsTotalLengthGives) {
    // Rounded note by note, these lengths would drift by up to half a sample
    // per boundary, over 500 boundaries.
    std::vector<Tone> tones(MAX_TUNE_TONES, Tone{523.25, 0.0123457, 0.0017637});
    double total = 0;
    for (const Tone& t : tones) total += t.soundingSeconds + t.silentSeconds;
    int64_t endedAt;
    play(tones, endedAt);
    EXPECT_EQ(endedAt, std::llround(total * RATE));
}

TEST(ToneSynth, ANoteSplitInTwoSoundsExactlyAsOneNote) {
    // The phase runs on across the boundary (44.57 cycles in), and the
    // envelope does not dip.
    int64_t endedSplit, endedWhole;
    const auto split = play({{440.0, 0.1013, 0.0}, {440.0, 0.1487, 0.0}}, endedSplit);
    const auto whole = play({{440.0, 0.25, 0.0}}, endedWhole);
    ASSERT_EQ(endedSplit, endedWhole);
    for (std::size_t i = 0; i < static_cast<std::size_t>(endedWhole); ++i)
        ASSERT_FLOAT_EQ(split[i], whole[i]) << "sample " << i;
}

TEST(ToneSynth, SoundsAtTheTonesPitchAndAModerateLevel) {
    int64_t endedAt;
    const auto s = play({{440.0, 1.0, 0.0}}, endedAt);
    EXPECT_NEAR(upwardZeroCrossings(s, 0, RATE), 440, 1);
    const float peak = *std::max_element(s.begin(), s.begin() + RATE);
    EXPECT_GT(peak, 0.1f);
    EXPECT_LT(peak, 0.3f);
}

TEST(ToneSynth, TheVolumeScalesTheLevelFromSilenceToTwiceTheDefault) {
    const std::pair<int, float> cases[] = {{0, 0.0f}, {25, 0.1f}, {50, 0.2f}, {100, 0.4f}};
    for (const auto& [volume, level] : cases) {
        ToneSynth synth(RATE, volume);
        synth.start(std::vector<Tone>{{440.0, 0.5, 0.0}});
        int64_t endedAt;
        const auto s = renderTune(synth, endedAt);
        const float peak = *std::max_element(s.begin(), s.end());
        EXPECT_NEAR(peak, level, 0.01f) << "volume " << volume;
    }
}

TEST(ToneSynth, NotesRiseAndFallSoftlyAndSilenceIsSilent) {
    int64_t endedAt;
    const auto s = play({{880.0, 0.05, 0.05}, {0.0, 0.0, 0.05}, {660.0, 0.05, 0.0}}, endedAt);
    // The first samples of a note are far below its level: no click.
    for (std::size_t i = 0; i < 10; ++i) EXPECT_LT(std::fabs(s[i]), 0.05f) << "sample " << i;
    // 10 ms into the silence after a note, nothing sounds.
    const auto silentFrom = static_cast<std::size_t>(0.06 * RATE), silentTo = static_cast<std::size_t>(0.15 * RATE);
    for (std::size_t i = silentFrom; i < silentTo; ++i) ASSERT_LT(std::fabs(s[i]), 1e-3f) << "sample " << i;
    // The last note fades out after the end of the tune.
    for (std::size_t i = static_cast<std::size_t>(endedAt + RATE / 100); i < s.size(); ++i) ASSERT_LT(std::fabs(s[i]), 1e-3f);
}

TEST(ToneSynth, AnEmptyTuneEndsAtOnceAndAStoppedOneNever) {
    ToneSynth synth(RATE);
    synth.start({});
    EXPECT_EQ(synth.tuneLength(), 0);
    float out[BLOCK];
    EXPECT_EQ(synth.render(out, BLOCK), -1);

    const std::vector<Tone> tune{{440.0, 0.5, 0.0}};
    synth.start(tune);
    EXPECT_EQ(synth.render(out, BLOCK), -1);
    synth.stop();
    for (int block = 0; block < 100; ++block) ASSERT_EQ(synth.render(out, BLOCK), -1);
}
