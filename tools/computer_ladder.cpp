// vok-tirn-ladder: the computer players' strength ladder. Plays seeded games
// between pairs of computer players on the headless host at full speed, each
// seed twice, once with each kind on either side, and prints each pairing's
// win rate at each maze size with its 95 % interval, draws, stalls and the
// side bias.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "match/match.h"
#include "options/option_table.h"

namespace {

// A size of game: whole games from a level, or one level alone.
struct Size {
    std::string_view name;
    int16_t level;
    int levels;  // levels played at most
};

// Whole games run until a side loses his last life, or for this many levels.
constexpr int WHOLE_GAME_LEVELS = 10;

constexpr Size SIZES[] = {
    {"from-1", 1, WHOLE_GAME_LEVELS},  {"from-5", 5, WHOLE_GAME_LEVELS}, {"from-20", 20, WHOLE_GAME_LEVELS},
    {"level-1", 1, 1},                 {"level-3", 3, 1},                {"level-10", 10, 1},
    {"level-30", 30, 1},               {"level-60", 60, 1},              {"level-99", 99, 1},
};

// The seeds follow from the time of day a game starts at. The players were
// tuned on the first set; the ladder measures on the second, which tuning
// never used.
struct SeedSet {
    std::string_view name;
    double first, spacing;
};
constexpr SeedSet TUNING_SEEDS{"tuning", 1000.0, 37.25};
constexpr SeedSet MEASURING_SEEDS{"measuring", 43200.0, 29.75};

struct Tally {
    int games = 0, won = 0, drawn = 0, stalled = 0;
    int decided = 0, leftWon = 0;  // games with a winner, and those the left side won
    double bites = 0, bitten = 0;  // lives the first kind took, and lost
};

// One game of `first` on the side given against `second`, into the tally.
void playOne(PlayerKind first, PlayerKind second, int16_t firstSide, const Size& size, double timeOfDay,
             Tally& t) {
    const bool firstLeft = firstSide == LEFT_PLAYER;
    const Outcome o =
        play({firstLeft ? first : second, firstLeft ? second : first, size.level, size.levels, timeOfDay});
    ++t.games;
    if (o == Outcome::STALLED) {
        ++t.stalled;
        std::fprintf(stderr, "stalled: %s on the %s against %s, time of day %.2f, level %d\n",
                     std::string(playerKindName(first)).c_str(), firstLeft ? "left" : "right",
                     std::string(playerKindName(second)).c_str(), timeOfDay, game.level);
        return;
    }
    t.bites += INITIAL_LIVES - game.players[1 - firstSide].lives;
    t.bitten += INITIAL_LIVES - game.players[firstSide].lives;
    if (o == Outcome::DRAWN) {
        ++t.drawn;
        return;
    }
    ++t.decided;
    t.leftWon += o == Outcome::LEFT_WON;
    t.won += (o == Outcome::LEFT_WON) == firstLeft;
}

// Wilson's score interval at 95 %.
void interval(int won, int games, double& low, double& high) {
    const double z = 1.959964, n = games, p = games > 0 ? won / n : 0.0;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    low = games > 0 ? centre - half : 0.0;
    high = games > 0 ? centre + half : 1.0;
}

void printRow(PlayerKind first, PlayerKind second, const Size& size, const Tally& t) {
    double low = 0, high = 0;
    interval(t.won, t.games, low, high);
    std::printf("| %s vs %s | %s | %d | %.1f %% | %.1f–%.1f %% | %.1f %% | %d | %.1f %% | %.2f : %.2f |\n",
                std::string(playerKindName(first)).c_str(), std::string(playerKindName(second)).c_str(),
                std::string(size.name).c_str(), t.games, 100.0 * t.won / t.games, 100.0 * low, 100.0 * high,
                100.0 * t.drawn / t.games, t.stalled, t.decided > 0 ? 100.0 * t.leftWon / t.decided : 0.0,
                t.bites / t.games, t.bitten / t.games);
    std::fflush(stdout);
}

constexpr const char* USAGE =
    "usage: vok-tirn-ladder [--help] [--tuning] [--seeds N] [--size NAME]... KIND:KIND...\n"
    "  plays N seeds (default 50), each twice with the kinds on either side, for\n"
    "  each pairing at each size (default every size: from-1, from-5, from-20,\n"
    "  level-1, level-3, level-10, level-30, level-60, level-99), on the measuring\n"
    "  seeds or with --tuning on the tuning seeds, and prints how often the first\n"
    "  kind wins\n";

std::optional<PlayerKind> computerKind(std::string_view name) {
    const std::optional<PlayerKind> kind = playerKindNamed(name);
    if (kind == PlayerKind::HUMAN) return std::nullopt;
    return kind;
}

}  // namespace

int main(int argc, char** argv) {
    const SeedSet* seeds = &MEASURING_SEEDS;
    long seedCount = 50;
    std::vector<const Size*> sizes;
    std::vector<std::pair<PlayerKind, PlayerKind>> pairings;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (arg == "--tuning") {
            seeds = &TUNING_SEEDS;
        } else if (arg == "--seeds" && i + 1 < argc) {
            const std::optional<long> n = wholeNumberIn(argv[++i], 1, 100000);
            if (!n) {
                std::fprintf(stderr, "vok-tirn-ladder: --seeds needs a whole number from 1 to 100000\n%s", USAGE);
                return 2;
            }
            seedCount = *n;
        } else if (arg == "--size" && i + 1 < argc) {
            const std::string_view name = argv[++i];
            const Size* found = nullptr;
            for (const Size& size : SIZES)
                if (size.name == name) found = &size;
            if (!found) {
                std::fprintf(stderr, "vok-tirn-ladder: unknown size \"%s\"\n%s", argv[i], USAGE);
                return 2;
            }
            sizes.push_back(found);
        } else if (const std::size_t colon = arg.find(':'); colon != std::string_view::npos) {
            const std::optional<PlayerKind> first = computerKind(arg.substr(0, colon));
            const std::optional<PlayerKind> second = computerKind(arg.substr(colon + 1));
            if (!first || !second) {
                std::fprintf(stderr, "vok-tirn-ladder: \"%s\" is not two computer kinds\n%s", argv[i], USAGE);
                return 2;
            }
            pairings.emplace_back(*first, *second);
        } else {
            std::fprintf(stderr, "vok-tirn-ladder: unknown argument \"%s\"\n%s", argv[i], USAGE);
            return 2;
        }
    }
    if (pairings.empty()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    if (sizes.empty())
        for (const Size& size : SIZES) sizes.push_back(&size);
    std::printf("%ld %s seeds, each played with the kinds on either side\n\n", seedCount,
                std::string(seeds->name).c_str());
    std::printf("| pairing | size | games | first won | 95 %% interval | drawn | stalled | left side won | bites |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const auto& [first, second] : pairings) {
        for (const Size* size : sizes) {
            Tally t;
            for (long s = 0; s < seedCount; ++s) {
                const double timeOfDay = seeds->first + seeds->spacing * static_cast<double>(s);
                for (const int16_t side : {LEFT_PLAYER, RIGHT_PLAYER})
                    playOne(first, second, side, *size, timeOfDay, t);
            }
            printRow(first, second, *size, t);
        }
    }
    return 0;
}
