// With computer players on both sides, the screens that wait for a key end by
// themselves a few seconds into the wait; with a person on either side they
// wait for him as ever, and a key typed ends them at once.
#include <string>

#include "computer/unattended_screens.h"
#include "runner_output.h"
#include "test_support.h"

namespace {

struct TitleCase {
    const char* options;
    const char* script;  // from the moment the title screen begins to wait
    const char* mode;    // the title's "hires", or the maze screen's "lores"
    int keysQueued;
};

TEST(UnattendedScreens, TheTitleEndsByItselfOnlyWithNoOneAtTheKeyboard) {
    const std::string justBefore = "ticks " + std::to_string(UNATTENDED_WAIT_TICKS - 1) + "\n";
    const std::string justAfter = "ticks " + std::to_string(UNATTENDED_WAIT_TICKS + 1) + "\n";
    const TitleCase cases[] = {
        {"--left hunter --right eater", justBefore.c_str(), "hires", 0},
        // Space, typed by the computer players, is left queued, as any key that ends the screen.
        {"--left hunter --right eater", justAfter.c_str(), "lores", 1},
        {"--left wanderer --right wanderer", justAfter.c_str(), "lores", 1},
        // A key still ends the screen at once.
        {"--left hunter --right eater", "key Space\nticks 1\n", "lores", 1},
        // A person on either side: the screen waits for him.
        {"--right hunter", "ticks 1000\n", "hires", 0},
        {"--left eater", "ticks 1000\n", "hires", 0},
        {"", "ticks 1000\n", "hires", 0},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.options << ": " << c.script);
        const RunnerResult result = runRunner(c.options, std::string("idle\n") + c.script + "state s.json\n");
        ASSERT_EQ(result.exitStatus, 0) << result.output;
        const nlohmann::json state = readState(scratchDir() / "s.json");
        EXPECT_EQ(state.value("mode", ""), c.mode);
        EXPECT_EQ(state.value("keysQueued", -1), c.keysQueued);
    }
}

// From the title through levels 98 and 99 to the last screen, the game ends
// by itself with no key in the script.
TEST(UnattendedScreens, TwoComputerPlayersPlayThroughTheLastTwoLevelsToTheEndWithNoKeyTyped) {
    const RunnerResult result = runRunner("--level 98 --left hunter --right eater", "ticks 1000000\nstate s.json\n");
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    const nlohmann::json state = readState(scratchDir() / "s.json");
    EXPECT_EQ(state.value("level", 0), MAX_LEVEL + 1);
    EXPECT_EQ(state.value("ballsLeft", -1), 0);
    // The program ended before the script did: the state is the one written at its end.
    EXPECT_LT(state.value("tick", 1 << 30), 1000000);
}

}  // namespace
