// A recording as the recorder writes it: the first comment, the start line
// with the exact start moment, the keys at their ticks, the end; and read back
// for a replay, the same keys at the same moments.
#include "recording/recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "options/runner_options.h"
#include "recording/replay.h"
#include "test_support.h"

namespace {

constexpr HostTime START = 30000 * TIMER_HZ + 777;  // mid-tick

HostTime tickFromStart(int64_t n) { return afterTicks(START, n); }

TEST(Recording, WritesEachLineAsTheKeysReachTheGameAndReadsBackTheSameKeysAtTheSameMoments) {
    const std::filesystem::path path = scratchDir() / "game.script";
    Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path));
    ASSERT_TRUE(recorder.start(START, {{&LEVEL_OPTION, "7"}}));
    const KeyPress first[] = {{' ', 0}};
    const KeyPress second[] = {{'d', 0}, {0, 0x48}, {'+', 0}};
    const KeyPress third[] = {{27, 0x01}};
    recorder.keys(tickFromStart(40), first);
    recorder.keys(tickFromStart(41), second);
    const std::string soFar = fileBytes(path);
    EXPECT_NE(soFar.find("ticks 1\nkey d Up +\n"), std::string::npos) << soFar;
    recorder.keys(tickFromStart(100), third);
    ASSERT_TRUE(recorder.finish(tickFromStart(120)));

    EXPECT_EQ(fileBytes(path), "# vok-tirn " VOK_TIRN_VERSION
                               ", a game recorded on the desktop; vok-tirn-headless replays it\n"
                               "start --time-of-day " + timeOfDayValue(START) + " --level 7\n"
                               "ticks 40\nkey Space\nticks 1\nkey d Up +\nticks 59\nkey Escape\nticks 20\n");

    const std::optional<Replay> replay = loadReplay(path, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->settings.startTime, START);
    EXPECT_EQ(replay->settings.firstLevel, 7);
    EXPECT_EQ(replay->end, tickFromStart(120));
    const std::vector<std::pair<HostTime, int>> expected = {
        {tickFromStart(40), ' '}, {tickFromStart(41), 'd'}, {tickFromStart(41), 0},
        {tickFromStart(41), '+'}, {tickFromStart(100), 27},
    };
    ASSERT_EQ(replay->keys.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(replay->keys[i].moment, expected[i].first) << i;
        EXPECT_EQ(replay->keys[i].key.code, expected[i].second) << i;
    }
}

TEST(Recording, AWaitLongerThanATicksLineMayHoldIsSplitAndReplaysToTheSameMoment) {
    const std::filesystem::path path = scratchDir() / "idle.script";
    Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path));
    ASSERT_TRUE(recorder.start(START, {}));
    const KeyPress key[] = {{'+', 0}};
    recorder.keys(tickFromStart(2 * MAX_TICKS + 5), key);
    ASSERT_TRUE(recorder.finish(tickFromStart(2 * MAX_TICKS + 6)));
    const std::string max = std::to_string(MAX_TICKS);
    EXPECT_NE(fileBytes(path).find("ticks " + max + "\nticks " + max + "\nticks 5\nkey +\nticks 1\n"),
              std::string::npos)
        << fileBytes(path);
    const std::optional<Replay> replay = loadReplay(path, error);
    ASSERT_TRUE(replay) << error;
    ASSERT_EQ(replay->keys.size(), 1u);
    EXPECT_EQ(replay->keys[0].moment, tickFromStart(2 * MAX_TICKS + 5));
    EXPECT_EQ(replay->end, tickFromStart(2 * MAX_TICKS + 6));
}

TEST(Recording, AFullDiskIsToldAtOnceAndEndsTheRecording) {
    Recorder recorder;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(recorder.open("/dev/full"));
    EXPECT_FALSE(recorder.start(START, {}));
    const KeyPress key[] = {{'a', 0}};
    recorder.keys(tickFromStart(3), key);
    EXPECT_FALSE(recorder.finish(tickFromStart(5)));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vok-tirn: cannot write /dev/full: No space left on device; the recording ends here\n");
}

TEST(Recording, AReplayIsCheckedWholeAndPlaysOnlyWhatARecordingHolds) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"ticks 5\nkey Uup\n", "line 2: unknown key 'Uup'"},
        {"ticks 5\nidle\n", "line 2: a replay plays start, ticks and key lines only, as a recording holds"},
        {"key d\nscreenshot end.png\n", "line 2: a replay plays start"},
        {"start --tones t\n", "line 1: start takes the options that decide the game"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path path = scratchDir() / "bad.script";
        std::ofstream(path) << c.text;
        std::string error;
        EXPECT_FALSE(loadReplay(path, error)) << c.text;
        EXPECT_EQ(error.rfind(path.string() + ": " + c.error, 0), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(loadReplay((scratchDir() / "missing.script").string(), error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(loadReplay(scratchDir().string(), error));
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;

    // Without a start line, a script replays as the runner runs it with no options.
    const std::filesystem::path plain = scratchDir() / "plain.script";
    std::ofstream(plain) << "ticks 0\nkey a\nticks 3\n";
    const std::optional<Replay> replay = loadReplay(plain, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->settings.startTime, RunSettings{}.startTime);
    EXPECT_EQ(replay->keys.front().moment, RunSettings{}.startTime);
    EXPECT_EQ(replay->end, afterTicks(RunSettings{}.startTime, 3));
}

}  // namespace
