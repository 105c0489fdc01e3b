// Shared set-up for tests that run game code in-process on the headless host.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "maze/game_state.h"
#include "platform/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/host/key_queue.h"
#include "platform/host/screen_pixels.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "script/script.h"

// Every piece of run state as a run begins: the services, the game state and
// the play loop's pace wait. The host stays as it is.
void resetRunState();

// The script's text as the headless host's timeline; a test fails on a bad script.
Timeline timelineOfText(std::string_view scriptText, const HeadlessHost& host);

// Hands every call on to the headless host beneath it; a test looks at the
// game through the hooks, called just before the host lets time pass.
class WatchingHost final : public Host {
public:
    explicit WatchingHost(HeadlessHost& beneath) : inner(beneath) {}

    std::function<void()> beforeSleep;    // the game lets the clock run on
    std::function<void()> beforeKeyWait;  // the game waits for a key press

    HostTime now() override { return inner.now(); }
    void pollEvents() override { inner.pollEvents(); }
    void sleepUntil(HostTime deadline, bool wakeOnKey) override {
        if (beforeSleep) beforeSleep();
        inner.sleepUntil(deadline, wakeOnKey);
    }
    void waitForKeyEvent() override {
        if (beforeKeyWait) beforeKeyWait();
        inner.waitForKeyEvent();
    }
    void waitForKeyEventUntil(HostTime deadline) override {
        if (beforeKeyWait) beforeKeyWait();
        inner.waitForKeyEventUntil(deadline);
    }
    void playTones(std::span<const Tone> tones) override { inner.playTones(tones); }
    void drew() override { inner.drew(); }

private:
    HeadlessHost& inner;
};

// A fresh headless host, all run state reset, and the 640 x 480 screen; the
// script, if any, runs as the game waits and time goes on past it.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { startRun(""); }

    // With stopAtEnd the run stops (RunStopped{0}) once the script's last line
    // has run, as the runner's does; without, time simply goes on.
    void startRun(std::string_view scriptText, HostTime start = 36000 * TIMER_HZ, bool stopAtEnd = false) {
        testHost = std::make_unique<HeadlessHost>(start);
        testHost->setTimeline(timelineOfText(scriptText, *testHost), stopAtEnd);
        useHost(*testHost);
        resetRunState();
        setScreenMode(MODE_HIRES);
    }

    HeadlessHost& hostUnderTest() { return *testHost; }

    std::unique_ptr<HeadlessHost> testHost;
};

// Whether the screen shows the text at (row, column) in the colour: the text is
// printed over the same cells, and the picture must not change. The pixels and
// the text colour are put back afterwards; the cursor is not.
bool showsText(int16_t row, int16_t column, std::string_view text, int16_t colour);

// The colour of a screen pixel, and how many pixels of the box (corners
// included) have the colour.
inline int16_t at(int x, int y) { return getPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)); }

inline int count(int x1, int y1, int x2, int y2, int16_t colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += at(x, y) == colour;
    return n;
}

// The runner's result: exit status, and where its files went.
struct RunnerResult {
    int exitStatus;
    std::string output;  // what it printed, stdout and stderr together
};

// Run vok-tirn-headless with the arguments and a script, in a fresh scratch
// directory named after the test; files the script names land there.
inline std::filesystem::path scratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(TEST_SCRATCH_DIR) /
                                (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::create_directories(dir);
    return dir;
}

// The wrapper, if any, is a command that runs the runner (as another user, say).
RunnerResult runRunner(const std::string& arguments, std::string_view scriptText, const std::string& wrapper = "");

// A filesystem of a few kilobytes mounted at a new folder of the path for the
// object's life, to fill (tmpfs; root only): mounted() or why not.
class SmallFilesystem {
public:
    SmallFilesystem(const std::filesystem::path& at, const char* size);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;
    bool mounted() const { return why.empty(); }
    const std::string& whyNot() const { return why; }

private:
    std::filesystem::path place;
    std::string why;
};

// A file's whole content.
std::string fileBytes(const std::filesystem::path& path);
