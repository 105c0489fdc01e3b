// A long random key storm through the runner, at the first and the last
// level: both players' keys, + and -, Escape and the dialog's answers, odd
// characters and the extended keys. After every burst the state file must
// still describe a sound game.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "maze/game_state.h"
#include "runner_output.h"
#include "test_support.h"

namespace {

constexpr int BURSTS = 1000;

// A key of the storm: mostly the players' keys, now and then the pace keys,
// odd characters, other extended keys, and Escape with an answer that plays
// on; the keys that quit (y, Y and Enter) come only at the storm's end.
std::string stormKey(std::mt19937& random) {
    static const char* const PLAYERS[] = {"d", "a", "s", "w", "Up", "Down", "Left", "Right"};
    static const char* const PLAYING_ON[] = {"n", "N", "Escape"};
    static const char* const EXTENDED[] = {"Home", "End", "PageUp", "Delete", "F1", "F10"};
    const int pick = std::uniform_int_distribution(0, 99)(random);
    if (pick < 70) return PLAYERS[std::uniform_int_distribution(0, 7)(random)];
    if (pick < 80) return pick % 2 ? "+" : "-";
    if (pick < 90) {
        int code = 0;
        while (code == 0 || code == 'y' || code == 'Y' || code == 13)
            code = std::uniform_int_distribution(1, 255)(random);
        return "#" + std::to_string(code);
    }
    if (pick < 94) return pick % 2 ? "Space" : "H";  // a printable character that is also an arrow's scan code
    if (pick < 97) return EXTENDED[std::uniform_int_distribution(0, 5)(random)];
    if (pick < 99) return "Escape";
    return PLAYING_ON[std::uniform_int_distribution(0, 2)(random)];
}

std::string stormScript(unsigned seed) {
    std::mt19937 random(seed);
    std::string script;
    for (int burst = 0; burst < BURSTS; ++burst) {
        script += "key";
        const int keys = std::uniform_int_distribution(1, 40)(random);
        for (int i = 0; i < keys; ++i) script += " " + stormKey(random);
        if (burst == BURSTS - 1) script += " Escape n Escape y";  // quits, whether the dialog is open or not
        script += "\nticks " + std::to_string(std::uniform_int_distribution(0, 60)(random)) + "\n";
        script += "state burst-" + std::to_string(burst) + ".json\n";
    }
    return script;
}

// What holds of the game state at any moment the runner can see.
void checkSound(const nlohmann::json& state) {
    ASSERT_FALSE(state.is_discarded());
    const int level = state.at("level");
    const int last = std::min<int>(level, MAZE_SIZE - 1);
    EXPECT_GE(state.at("stepDelay").get<int>(), 0);
    for (const auto& player : state.at("players")) {
        EXPECT_GE(player.at("lives").get<int>(), 0);
        EXPECT_LE(player.at("lives").get<int>(), INITIAL_LIVES);
        for (const char* axis : {"x", "y"}) {
            EXPECT_GE(player.at(axis).get<int>(), 0) << axis;
            EXPECT_LE(player.at(axis).get<int>(), last) << axis;
        }
    }
    const auto& rows = state.at("maze");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(last + 1));
    auto cell = [&](int x, int y) {
        return rows.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x)).get<int>();
    };
    auto open = [&](int x, int y, int side) { return (cell(x, y) & side) != 0; };
    int balls = 0;
    int unmatched = 0;
    for (int y = 0; y <= last; ++y) {
        for (int x = 0; x <= last; ++x) {
            balls += open(x, y, CELL_BALL);
            unmatched += open(x, y, OPEN_EAST) != (x < last && open(x + 1, y, OPEN_WEST));
            unmatched += open(x, y, OPEN_SOUTH) != (y < last && open(x, y + 1, OPEN_NORTH));
            unmatched += open(x, y, OPEN_WEST) && x == 0;
            unmatched += open(x, y, OPEN_NORTH) && y == 0;
        }
    }
    EXPECT_EQ(unmatched, 0) << "passages open on one side only";
    EXPECT_EQ(balls, state.at("ballsLeft").get<int>());
}

TEST(Soak, AKeyStormLeavesTheGameSoundAtTheFirstAndTheLastLevel) {
    for (const int level : {1, 99}) {
        for (const unsigned seed : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", storm " << seed);
            const RunnerResult result =
                runRunner("--level " + std::to_string(level) + " --time-of-day " + std::to_string(3000 * seed),
                          stormScript(seed));
            ASSERT_EQ(result.exitStatus, 0) << result.output;
            int highest = 0;
            for (int burst = 0; burst < BURSTS; ++burst) {
                SCOPED_TRACE(testing::Message() << "after burst " << burst);
                const nlohmann::json state = readState(scratchDir() / ("burst-" + std::to_string(burst) + ".json"));
                checkSound(state);
                if (HasFailure()) return;
                highest = std::max(highest, state.at("level").get<int>());
            }
            RecordProperty("highest level " + std::to_string(level) + "/" + std::to_string(seed), highest);
        }
    }
}

}  // namespace
