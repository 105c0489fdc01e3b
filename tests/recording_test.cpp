// A recording as the recorder writes it: the first comment, the start line
// with the exact start moment, the keys at their ticks, the end; and read back
// for a replay, the same keys at the same moments.
#include "recording/recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/keyboard.h"

#include "recording/replay.h"
#include "test_support.h"

namespace {

// Starting inside a tick makes the checks on startTime fail if the time of day is rounded to whole
// ticks on its way through the file.
constexpr HostTime START = 30000 * TIMER_HZ + 777;  // mid-tick

HostTime tickFromStart(int64_t n) { return afterTicks(START, n); }

// A game that starts at START, at the level and with the computer playing the right side as given.
RunSettings startingAtStart(int16_t level = 1, PlayerKind right = PlayerKind::HUMAN) {
    RunSettings settings;
    settings.startTime = START;
    settings.firstLevel = level;
    settings.players[RIGHT_PLAYER] = right;
    return settings;
}

// Follows one recording from the recorder to the file and back through loadReplay. The keys arrive
// in three batches, and each batch becomes a ticks line with the wait since the one before,
// followed by a key line.
TEST(Recording, WritesEachLineAsTheKeysReachTheGameAndReadsBackTheSameKeysAtTheSameMoments) {
    const std::filesystem::path path = scratchDir() / "game.script";
    Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path));
    ASSERT_TRUE(recorder.start(startingAtStart(7, PlayerKind::HUNTER)));
    const KeyPress first[] = {{' ', 0}};
    // Three keys at the same moment, which must share one key line. Up has no character, so its
    // code is 0 and only the scan code 0x48 identifies it; that is the 0 in the expected list
    // below.
    const KeyPress second[] = {{'d', 0}, {0, 0x48}, {'+', 0}};
    const KeyPress third[] = {{27, 0x01}};
    recorder.keys(tickFromStart(40), first);
    recorder.keys(tickFromStart(41), second);
    // Read before finish is called: the lines of a batch must already be in the file by then, not
    // held back until the recording ends.
    const std::string soFar = fileBytes(path);
    EXPECT_NE(soFar.find("ticks 1\nkey d Up +\n"), std::string::npos) << soFar;
    recorder.keys(tickFromStart(100), third);
    ASSERT_TRUE(recorder.finish(tickFromStart(120)));

    // The waits are differences between moments: 40, then 41 - 40 = 1, 100 - 41 = 59 and 120 - 100
    // = 20. They add up to 120, the moment given to finish.
    EXPECT_EQ(fileBytes(path), "# vok-tirn " VOK_TIRN_VERSION
                               ", a game recorded on the desktop; vok-tirn-headless replays it\n"
                               "start --time-of-day " + timeOfDayValue(START) + " --level 7 --right hunter\n"
                               "ticks 40\nkey Space\nticks 1\nkey d Up +\nticks 59\nkey Escape\nticks 20\n");

    const std::optional<Replay> replay = loadReplay(path, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->settings.startTime, START);
    EXPECT_EQ(replay->settings.firstLevel, 7);
    EXPECT_EQ(replay->settings.players[RIGHT_PLAYER], PlayerKind::HUNTER);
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

// A wait of 2 * MAX_TICKS + 5 becomes two lines of MAX_TICKS and one of 5. The key must still come
// back at the full sum, which shows that the replay adds consecutive ticks lines together.
TEST(Recording, AWaitLongerThanATicksLineMayHoldIsSplitAndReplaysToTheSameMoment) {
    const std::filesystem::path path = scratchDir() / "idle.script";
    Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path));
    ASSERT_TRUE(recorder.start(startingAtStart()));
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

// What the game reads of its key queue, the keys in it taken out.
std::string drainedKeys() {
    std::string keys;
    // The bar after each key keeps neighbouring keys apart in the joined text and lets the caller
    // count keys by counting bars.
    for (std::string key = readKey(); !key.empty(); key = readKey()) keys += key + "|";
    return keys;
}

using RecordingReplay = HeadlessTest;

// Compares two paths into the key queue: the burst pressed directly, and the same burst recorded,
// written over several key lines and replayed. Both must leave the same keys in the queue.
TEST_F(RecordingReplay, MoreKeysAtAMomentThanALineHoldsGoOnSeveralLinesAndReachTheGameAsOnTheDesktop) {
    const std::filesystem::path path = scratchDir() / "burst.script";
    Recorder recorder;
    ASSERT_TRUE(recorder.open(path));
    ASSERT_TRUE(recorder.start(startingAtStart()));
    std::vector<KeyPress> burst;
    for (int i = 0; i < 300; ++i)
        burst.push_back(i % 3 == 0 ? KeyPress{0, 0x48} : KeyPress{static_cast<uint8_t>('a' + i % 26), 0});
    recorder.keys(tickFromStart(7), burst);
    ASSERT_TRUE(recorder.finish(tickFromStart(8)));

    const std::string text = fileBytes(path);
    std::string error;
    const std::optional<Script> script = parseScript(text, error);
    ASSERT_TRUE(script) << error;
    std::size_t keysWritten = 0;
    // No line may exceed the limit, and the total must still be 300, so splitting neither drops
    // nor repeats a key.
    for (const ScriptLine& line : *script) {
        if (line.kind != ScriptLine::KEY) continue;
        EXPECT_LE(line.keys.size(), MAX_KEYS_PER_LINE);
        keysWritten += line.keys.size();
    }
    EXPECT_EQ(keysWritten, burst.size());
    const std::optional<Replay> replay = loadReplay(path, error);
    ASSERT_TRUE(replay) << error;
    ASSERT_EQ(replay->keys.size(), burst.size());
    for (std::size_t i = 0; i < burst.size(); ++i) {
        EXPECT_EQ(replay->keys[i].moment, tickFromStart(7)) << i;
        EXPECT_EQ(replay->keys[i].key.code, burst[i].code) << i;
        EXPECT_EQ(replay->keys[i].key.scan, burst[i].scan) << i;
    }

    // The desktop handed the game all the keys at once, and the key queue
    // kept what it could hold; the runner's replay of the lines does the same.
    for (KeyPress key : burst) pressKey(key);
    // Draining also empties the queue, so the replay below does not find the direct presses still
    // in it.
    const std::string onTheDesktop = drainedKeys();
    // The count equals the capacity only if the burst overfills the queue; a capacity above 300
    // would need a longer burst here.
    EXPECT_EQ(std::count(onTheDesktop.begin(), onTheDesktop.end(), '|'), static_cast<long>(KEY_QUEUE_CAPACITY));
    startRun(text, START);
    // The keys are due at tick 7 and the recording ends at tick 8, so eight ticks play all of it.
    hostUnderTest().runTicks(8);
    EXPECT_EQ(drainedKeys(), onTheDesktop);
}

// Gives two recorders identical input, one on an 8k filesystem and one with room to spare. The
// roomy file shows what the full one would have held, so the cut can be checked byte for byte.
TEST(Recording, AFullDiskCutsTheRecordingBackToItsLastWholeLine) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to mount a small filesystem to fill";
    const SmallFilesystem small(scratchDir() / "small", "8k");
    if (!small.mounted()) GTEST_SKIP() << small.whyNot();
    const std::filesystem::path full = scratchDir() / "small/game.script";
    const std::filesystem::path roomy = scratchDir() / "reference.script";
    Recorder onFull, onRoomy;
    ASSERT_TRUE(onFull.open(full));
    ASSERT_TRUE(onRoomy.open(roomy));
    // Capture spans the loop and both finish calls, so the comparison below also proves that the
    // message appears once, although keys keep coming after the disk is full.
    testing::internal::CaptureStderr();
    for (Recorder* recorder : {&onFull, &onRoomy}) {
        recorder->start(startingAtStart());
        // Waits of one to three digits and keys between them, until well past the room.
        int64_t tick = 0;
        for (int i = 0; i < 3000; ++i) {
            // Waits run from 1 to 150 ticks: 1 for i = 0, 38 for i = 1, 149 for i = 4. Over 3000
            // keys they add up to 226,500, well before the 1,000,000 at which finish is called.
            tick += 1 + (i * 37) % 150;
            const KeyPress key[] = {{static_cast<uint8_t>('a' + i % 26), 0}};
            recorder->keys(tickFromStart(tick), key);
        }
    }
    EXPECT_FALSE(onFull.finish(tickFromStart(1'000'000)));
    EXPECT_TRUE(onRoomy.finish(tickFromStart(1'000'000)));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vok-tirn: cannot write " + full.string() + ": No space left on device; the recording ends here\n");

    const std::string cut = fileBytes(full);
    const std::string whole = fileBytes(roomy);
    // If the reference were no larger than the small filesystem, the disk might not fill and the
    // checks on the cut would prove nothing.
    ASSERT_GT(whole.size(), 8192u);
    // Every line written whole, up to the room there was: a recording that
    // replays what was played up to that point.
    EXPECT_GT(cut.size(), 8192u - 64);
    EXPECT_LT(cut.size(), 8192u);
    EXPECT_EQ(cut.back(), '\n');
    // Together with the newline at the end, this shows that the cut falls on a line boundary and
    // that nothing before it was changed.
    EXPECT_EQ(whole.substr(0, cut.size()), cut);
    std::string error;
    EXPECT_TRUE(loadReplay(full, error)) << error;
}

// /dev/full can be opened but refuses every write with "No space left on device", so open succeeds
// and start is the first call to fail. The later keys and finish must not repeat the message.
TEST(Recording, AFullDiskIsToldAtOnceAndEndsTheRecording) {
    Recorder recorder;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(recorder.open("/dev/full"));
    EXPECT_FALSE(recorder.start(startingAtStart()));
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
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before loadReplay opens it.
        std::ofstream(path) << c.text;
        std::string error;
        EXPECT_FALSE(loadReplay(path, error)) << c.text;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix check. The expected texts may therefore stop before the end of the message.
        EXPECT_EQ(error.rfind(path.string() + ": " + c.error, 0), 0u) << error;
    }
    // What is no file to read is told, and never waited on or read without end.
    const std::string pipe = (scratchDir() / "pipe").string();
    // mkfifo fails if the name already exists, so a pipe left by an earlier run is removed first.
    std::filesystem::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe that has no writer normally blocks, and /dev/zero has no end, so a loader
    // that simply read its file would hang on these two instead of reporting a reason.
    const std::pair<std::string, std::string> unreadable[] = {
        {(scratchDir() / "missing.script").string(), "No such file or directory"},
        {scratchDir().string(), "Is a directory"},
        {"/dev/zero", "not a regular file"},
        {pipe, "not a regular file"},
    };
    std::string error;
    for (const auto& [file, reason] : unreadable) {
        EXPECT_FALSE(loadReplay(file, error)) << file;
        EXPECT_EQ(error, "cannot read the recording " + file + ": " + reason);
    }

    // Without a start line, a script replays as the runner runs it with no options.
    const std::filesystem::path plain = scratchDir() / "plain.script";
    // With ticks 0 the key falls exactly on the start moment, and the end comes 0 + 3 ticks after
    // it.
    std::ofstream(plain) << "ticks 0\nkey a\nticks 3\n";
    const std::optional<Replay> replay = loadReplay(plain, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->settings.startTime, RunSettings{}.startTime);
    EXPECT_EQ(replay->keys.front().moment, RunSettings{}.startTime);
    EXPECT_EQ(replay->end, afterTicks(RunSettings{}.startTime, 3));
}

}  // namespace
