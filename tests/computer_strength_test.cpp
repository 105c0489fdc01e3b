// Whole games of the computer players on the headless host: no pairing, and
// no kind against a player who types nothing, freezes a level, and each kind
// beats the one below it.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "match/match.h"
#include "test_support.h"

namespace {

constexpr PlayerKind KINDS[] = {PlayerKind::WANDERER, PlayerKind::GRAZER, PlayerKind::EATER, PlayerKind::HUNTER,
                                PlayerKind::MASTER};

// Every pairing of two kinds, and every kind against a player who types
// nothing (a human side), who walks on from his start cell to the first wall.
std::vector<std::pair<PlayerKind, PlayerKind>> everyPairing() {
    std::vector<std::pair<PlayerKind, PlayerKind>> pairings;
    for (std::size_t i = 0; i < std::size(KINDS); ++i) {
        pairings.emplace_back(PlayerKind::HUMAN, KINDS[i]);
        for (std::size_t j = i; j < std::size(KINDS); ++j) pairings.emplace_back(KINDS[i], KINDS[j]);
    }
    return pairings;
}

struct LevelAndPairing {
    int16_t level;
    std::pair<PlayerKind, PlayerKind> pairing;
};

class NoStall : public ::testing::TestWithParam<LevelAndPairing> {};

// The level ends, by its last ball or a last life, well within the host's
// limit of a level's length: the game goes on to the next level's maze
// screen, the title screen after the last level, or the game-over screen.
TEST_P(NoStall, TheLevelEnds) {
    const auto [level, pairing] = GetParam();
    const Outcome outcome = play({pairing.first, pairing.second, level, 1, 51234.5});
    EXPECT_NE(outcome, Outcome::STALLED);
    EXPECT_EQ(game.level, level + 1);
}

std::vector<LevelAndPairing> levelsAndPairings() {
    std::vector<LevelAndPairing> cases;
    for (const int16_t level : {int16_t{1}, int16_t{50}, int16_t{99}})
        for (const auto& pairing : everyPairing()) cases.push_back({level, pairing});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<LevelAndPairing>& info) {
    return "level" + std::to_string(info.param.level) + "_" + std::string(playerKindName(info.param.pairing.first)) +
           "_" + std::string(playerKindName(info.param.pairing.second));
}

INSTANTIATE_TEST_SUITE_P(Computer, NoStall, ::testing::ValuesIn(levelsAndPairings()), caseName);

class StrengthOrder : public ::testing::TestWithParam<std::size_t> {};

// Whole games of up to ten levels from level 1, and single games of level 10,
// where one bite decides most games, on seeds of their own, which no tuning
// used, each played with either kind on either side. In each, the stronger
// kind wins so many more of the games with a winner than it loses that the
// lower end of the 99.9 % interval of its share lies above one half.
TEST_P(StrengthOrder, EachKindBeatsTheOneBelow) {
    const PlayerKind weaker = KINDS[GetParam() - 1];
    const PlayerKind stronger = KINDS[GetParam()];
    struct Size {
        int16_t firstLevel;
        int levels;
    };
    constexpr Size SIZES[] = {{1, 10}, {10, 1}};
    constexpr int SEEDS = 40;
    for (const Size size : SIZES) {
        int won = 0, lost = 0;
        for (int seed = 0; seed < SEEDS; ++seed) {
            const double timeOfDay = 64800.0 + 31.5 * seed;
            for (const bool strongerLeft : {true, false}) {
                const Outcome o = play({strongerLeft ? stronger : weaker, strongerLeft ? weaker : stronger,
                                        size.firstLevel, size.levels, timeOfDay});
                ASSERT_NE(o, Outcome::STALLED) << "time of day " << timeOfDay;
                if (o == Outcome::DRAWN) continue;
                ((o == Outcome::LEFT_WON) == strongerLeft ? won : lost) += 1;
            }
        }
        const double n = won + lost, p = won / n, z = 3.2905;
        const double lowest =
            (p + z * z / (2 * n) - z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n))) / (1 + z * z / n);
        EXPECT_GT(lowest, 0.5) << playerKindName(stronger) << " won " << won << ", lost " << lost << " against "
                               << playerKindName(weaker) << " from level " << size.firstLevel;
    }
}

std::string pairName(const ::testing::TestParamInfo<std::size_t>& step) {
    return std::string(playerKindName(KINDS[step.param])) + "_over_" + std::string(playerKindName(KINDS[step.param - 1]));
}

INSTANTIATE_TEST_SUITE_P(Computer, StrengthOrder, ::testing::Range<std::size_t>(1, std::size(KINDS)), pairName);

}  // namespace
