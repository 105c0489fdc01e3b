// Whole games of the real program, played by two autopilot players who read
// the game state and type their keys whenever the game reads the keyboard.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "actions/actions.h"
#include "actions/bite.h"
#include "containers/signed_index_array.h"
#include "flow/banner_blocks.h"
#include "flow/main_sequence.h"
#include "flow/play_loop.h"
#include "maze/game_state.h"
#include "maze/heading.h"
#include "platform/host/host.h"
#include "platform/host/key_queue.h"
#include "platform/host/screen_pixels.h"
#include "play_fixture.h"
#include "test_keys.h"
#include "test_support.h"

namespace {

struct Cell {
    int16_t x, y;
    bool operator==(const Cell&) const = default;
};

Cell stepFrom(Cell c, Heading h) {
    const GridStep step = stepToward(h);
    return {static_cast<int16_t>(c.x + step.x), static_cast<int16_t>(c.y + step.y)};
}

Cell cellOf(const PlayerState& player) { return {player.x, player.y}; }

// The heading of the first step of a shortest way through open passages from
// `from` to the nearest other cell that `goal` accepts, never entering a
// blocked cell; nothing when there is no such way.
std::optional<Heading> firstStepToward(Cell from, const std::function<bool(Cell)>& goal,
                                       const std::vector<Cell>& blocked) {
    const int side = game.level + 1;
    const auto cells = static_cast<std::size_t>(side * side);
    std::vector<Heading> firstStep(cells, 0);
    auto index = [side](Cell c) { return static_cast<std::size_t>(c.x * side + c.y); };
    std::deque<Cell> queue;
    std::vector<bool> seen(cells, false);
    seen[index(from)] = true;
    queue.push_back(from);
    while (!queue.empty()) {
        const Cell c = queue.front();
        queue.pop_front();
        for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
            if ((game.maze[c.x][c.y] & openBitToward(h)) == 0) continue;
            const Cell next = stepFrom(c, h);
            if (seen[index(next)] || std::find(blocked.begin(), blocked.end(), next) != blocked.end()) continue;
            seen[index(next)] = true;
            firstStep[index(next)] = c == from ? h : firstStep[index(c)];
            if (goal(next)) return firstStep[index(next)];
            queue.push_back(next);
        }
    }
    return std::nullopt;
}

// The command that makes a player facing `facing` face `wanted`.
PlayerCommand commandToFace(Heading facing, Heading wanted) {
    if (wanted == facing) return CMD_NONE;
    if (wanted == rightOf(facing)) return CMD_TURN_RIGHT;
    if (wanted == leftOf(facing)) return CMD_TURN_LEFT;
    return CMD_TURN_BACK;
}

using Pilot = std::function<PlayerCommand(int16_t p)>;

bool hasBall(Cell c) { return (game.maze[c.x][c.y] & CELL_BALL) != 0; }

Cell cellAhead(const PlayerState& player) { return stepFrom(cellOf(player), player.heading); }

// To the nearest ball, around the other player (and, if he is `wary`, the cell
// the other player faces). When no way is left, the left player waits behind
// the other and the right one steps aside.
PlayerCommand walkToBalls(int16_t p, bool wary) {
    const PlayerState& me = game.players[p];
    const PlayerState& them = game.players[1 - p];
    std::vector<Cell> avoid = {cellOf(them)};
    if (wary) avoid.push_back(cellAhead(them));
    std::optional<Heading> way = firstStepToward(cellOf(me), hasBall, avoid);
    if (!way && p == LEFT_PLAYER) way = firstStepToward(cellOf(me), hasBall, {});
    if (!way) {
        for (const Heading h : {me.heading, rightOf(me.heading), leftOf(me.heading), backOf(me.heading)}) {
            const Cell next = stepFrom(cellOf(me), h);
            if ((game.maze[me.x][me.y] & openBitToward(h)) != 0 &&
                std::find(avoid.begin(), avoid.end(), next) == avoid.end()) {
                way = h;
                break;
            }
        }
    }
    return way ? commandToFace(me.heading, *way) : CMD_NONE;
}

PlayerCommand eatBalls(int16_t p) { return walkToBalls(p, false); }
PlayerCommand eatBallsWarily(int16_t p) { return walkToBalls(p, true); }

// Eats balls, and bites the other player whenever he stands in the open cell ahead.
PlayerCommand eatAndBite(int16_t p) {
    const PlayerState& me = game.players[p];
    const bool wayOpen = (game.maze[me.x][me.y] & openBitToward(me.heading)) != 0;
    if (wayOpen && cellAhead(me) == cellOf(game.players[1 - p])) return CMD_BITE;
    return eatBalls(p);
}


struct LevelEnd {
    int16_t level;
    int16_t ballsLeft;
    int ballsInMaze;
    int32_t scores[2];
    int16_t lives[2];
    int16_t stepDelay;
    int16_t nextMover;
    Cell cells[2];
};

struct GameStopped {};

bool sameTune(std::span<const Tone> tones, const char* music) {
    MusicSettings settings;
    Tune tune;
    parseMusic(music, settings, tune);
    return tones.size() == tune.count && timesPlayed(tones, music) == 1;
}

// Virtual time as on the headless host. During play the pilots type their
// keys as the game reads the keyboard; every other key wait gets a Space.
class AutopilotHost final : public Host {
public:
    AutopilotHost(Pilot left, Pilot right) : pilots{std::move(left), std::move(right)} {}

    HostTime now() override {
        if (present > giveUpAt) {
            ADD_FAILURE() << "the game has not ended in " << (giveUpAt - startTime) / TIMER_HZ << " s";
            throw GameStopped{};
        }
        return present;
    }

    void pollEvents() override {
        if (screen().mode != MODE_HIRES || game.quitState != QUIT_STATE_PLAYING || game.ballsLeft == 0) return;
        checkInvariants();
        if (game.level != levelSeen) {
            levelSeen = game.level;
            firstMovers.push_back(game.currentPlayer);
        }
        // One key, then a read that finds the queue empty: a key that the game
        // does not take as meant cannot keep the key handling going forever.
        const int16_t p = game.currentPlayer;
        const PlayerCommand wanted = pilots[p](p);
        typedLastPoll = !typedLastPoll && wanted != CMD_NONE && game.players[p].command != wanted &&
                        keysQueued() == 0;
        if (typedLastPoll) pressKey(commandKey(p, wanted));
    }

    // Keys come only from the pilots, as the game reads the keyboard.
    void sleepUntil(HostTime deadline, bool) override { present = std::max(present, deadline); }

    void waitForKeyEvent() override {
        if (stopAtLevel && game.level >= stopAtLevel) throw GameStopped{};
        present = nextTickStart(present);
        pressKey({' ', 0});
    }

    void playTones(std::span<const Tone> tones) override {
        if (sameTune(tones, LEVEL_CLEAR_TUNE)) levelEnds.push_back(levelEnd());
        if (sameTune(tones, BITE_TUNE)) bites.push_back(levelEnd());
        tonesBegun.insert(tonesBegun.end(), tones.begin(), tones.end());
        double seconds = 0;
        for (const Tone& tone : tones) seconds += tone.soundingSeconds + tone.silentSeconds;
        present += std::llround(seconds * TIMER_HZ);
    }

    // Keeps the lives row as it was last drawn before the screen was cleared
    // for the closing screen.
    void drew() override {
        if (game.quitState != QUIT_STATE_OVER || screen().mode != MODE_HIRES || closingScreen) return;
        const auto& pixels = screen().pixels;
        if (std::all_of(pixels.begin(), pixels.begin() + 640 * 480, [](uint8_t c) { return c == 0; })) {
            closingScreen = true;
            return;
        }
        std::copy(pixels.begin(), pixels.begin() + 640 * 480, lastPlayScreen.begin());
    }

    int16_t stopAtLevel = 0;
    bool playersMayShareACell = false;
    std::vector<LevelEnd> levelEnds;
    std::vector<LevelEnd> bites;  // as each bite's tune begins
    std::vector<int16_t> firstMovers;
    std::vector<Tone> tonesBegun;
    std::array<uint8_t, 640 * 480> lastPlayScreen{};

private:
    LevelEnd levelEnd() const {
        return {game.level,
                game.ballsLeft,
                countBalls(),
                {game.players[0].score, game.players[1].score},
                {game.players[0].lives, game.players[1].lives},
                game.stepDelay,
                game.currentPlayer,
                {cellOf(game.players[0]), cellOf(game.players[1])}};
    }

    void checkInvariants() {
        if (faultSeen) return;
        for (const PlayerState& player : game.players) {
            if (player.x < 0 || player.x > game.level || player.y < 0 || player.y > game.level) {
                ADD_FAILURE() << "a player outside the maze at " << player.x << ", " << player.y;
                faultSeen = true;
            }
        }
        if (countBalls() != game.ballsLeft) {
            ADD_FAILURE() << countBalls() << " balls in the maze, ballsLeft " << game.ballsLeft;
            faultSeen = true;
        }
        if (!playersMayShareACell && cellOf(game.players[0]) == cellOf(game.players[1])) {
            ADD_FAILURE() << "both players in one cell without a bite";
            faultSeen = true;
        }
    }

    SignedIndexArray<Pilot, 2> pilots;
    static constexpr HostTime startTime = 36000 * TIMER_HZ;
    HostTime present = startTime;

public:
    // Well past the time the longest of these games takes.
    HostTime giveUpAt = startTime + 3600 * TIMER_HZ;

private:
    int16_t levelSeen = 0;
    bool faultSeen = false;
    bool closingScreen = false;
    bool typedLastPoll = false;
};

class WholeGame : public ::testing::Test {
protected:
    void start(AutopilotHost& host) {
        useHost(host);
        resetRunState();
    }
};

int32_t ballsOfLevels(int16_t upTo) {
    int32_t balls = 0;
    for (int16_t level = 1; level <= upTo; ++level) balls += (level + 1) * (level + 1) - 2;
    return balls;
}

TEST_F(WholeGame, TwoBallEatersClearTheFirstFiveLevels) {
    AutopilotHost host(eatBalls, eatBalls);
    host.stopAtLevel = 6;
    start(host);
    EXPECT_THROW(gameMain(), GameStopped);

    ASSERT_EQ(host.levelEnds.size(), 5u);
    for (int16_t level = 1; level <= 5; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const LevelEnd& end = host.levelEnds[static_cast<std::size_t>(level - 1)];
        EXPECT_EQ(end.level, level);
        EXPECT_EQ(end.ballsLeft, 0);
        EXPECT_EQ(end.ballsInMaze, 0);
        EXPECT_EQ(end.scores[0] + end.scores[1], ballsOfLevels(level));
        EXPECT_EQ(end.stepDelay, INITIAL_STEP_DELAY - level);  // the last ball of each level
        EXPECT_EQ(end.lives[0], INITIAL_LIVES);
        EXPECT_EQ(end.lives[1], INITIAL_LIVES);
    }
    // Whoever did not eat the last ball moves first in the next level.
    ASSERT_EQ(host.firstMovers.size(), 5u);
    for (int16_t level = 2; level <= 5; ++level)
        EXPECT_EQ(host.firstMovers[static_cast<std::size_t>(level - 1)],
                  host.levelEnds[static_cast<std::size_t>(level - 2)].nextMover) << "level " << level;
    EXPECT_GT(host.levelEnds[4].scores[0], 0);
    EXPECT_GT(host.levelEnds[4].scores[1], 0);
    EXPECT_EQ(timesPlayed(host.tonesBegun, SPEED_UP_TUNE), 5);
    EXPECT_EQ(timesPlayed(host.tonesBegun, BALL_TUNE), ballsOfLevels(5) - 5);
    EXPECT_EQ(timesPlayed(host.tonesBegun, BITE_TUNE), 0);
}

TEST_F(WholeGame, ClearingTheLastLevelEndsOnTheTitleScreenWithItsTune) {
    AutopilotHost host(eatBalls, eatBalls);
    host.giveUpAt += 4 * 3600 * TIMER_HZ;  // 9998 balls at the game's starting pace
    start(host);
    gameMain(MAX_LEVEL);

    ASSERT_EQ(host.levelEnds.size(), 1u);
    EXPECT_EQ(host.levelEnds[0].ballsInMaze, 0);
    EXPECT_EQ(host.levelEnds[0].scores[0] + host.levelEnds[0].scores[1], 100 * 100 - 2);
    EXPECT_EQ(host.levelEnds[0].stepDelay, 0);  // ten speed-ups, the last ball's among them
    EXPECT_EQ(game.level, MAX_LEVEL + 1);
    EXPECT_EQ(game.quitState, QUIT_STATE_PLAYING);
    EXPECT_EQ(timesPlayed(host.tonesBegun, SPEED_UP_TUNE), INITIAL_STEP_DELAY);
    // The title tune opens the game and closes it, after the level's end.
    EXPECT_EQ(timesPlayed(host.tonesBegun, TITLE_TUNE), 2);
    EXPECT_EQ(timesPlayed(host.tonesBegun, GAME_OVER_TUNE), 0);
    EXPECT_EQ(screen().mode, MODE_TEXT);
}

TEST_F(WholeGame, ABiterTakesAllNineLivesOfAWaryBallEaterAndTheGameIsOver) {
    AutopilotHost host(eatAndBite, eatBallsWarily);
    host.playersMayShareACell = true;
    start(host);
    gameMain();

    EXPECT_EQ(game.quitState, QUIT_STATE_OVER);
    EXPECT_EQ(game.players[RIGHT_PLAYER].lives, 0);
    EXPECT_EQ(game.players[LEFT_PLAYER].lives, INITIAL_LIVES);
    ASSERT_EQ(host.bites.size(), 9u);
    for (std::size_t i = 0; i < host.bites.size(); ++i) {
        const LevelEnd& bite = host.bites[i];
        SCOPED_TRACE(testing::Message() << "bite " << i << " in level " << bite.level);
        EXPECT_EQ(bite.lives[RIGHT_PLAYER], INITIAL_LIVES - 1 - static_cast<int>(i));
        EXPECT_EQ(bite.cells[RIGHT_PLAYER], (Cell{bite.level, bite.level}));  // back on his start cell
    }
    // The game ended in the level of the last bite, which was not cleared.
    const int16_t lastLevel = host.bites.back().level;
    EXPECT_EQ(game.level, lastLevel + 1);
    ASSERT_EQ(host.levelEnds.size(), static_cast<std::size_t>(lastLevel - 1));
    for (std::size_t i = 0; i < host.levelEnds.size(); ++i) {
        const LevelEnd& end = host.levelEnds[i];
        SCOPED_TRACE(testing::Message() << "level " << end.level);
        EXPECT_EQ(end.level, static_cast<int16_t>(i + 1));
        EXPECT_EQ(end.ballsLeft, 0);
        EXPECT_EQ(end.scores[0] + end.scores[1], ballsOfLevels(end.level));
        EXPECT_EQ(end.stepDelay, std::max(0, INITIAL_STEP_DELAY - end.level));
        const auto bitesSoFar = std::count_if(host.bites.begin(), host.bites.end(),
                                              [&](const LevelEnd& bite) { return bite.level <= end.level; });
        EXPECT_EQ(end.lives[RIGHT_PLAYER], INITIAL_LIVES - bitesSoFar);
    }

    // The last play screen: nine lost lives on the right, nine left on the
    // left, and the red box of the last bite still over the right view.
    const uint8_t* shown = host.lastPlayScreen.data();
    for (int16_t i = 1; i <= 9; ++i) {
        EXPECT_EQ(faceOf(RIGHT_PLAYER, i, shown), Face::FROWNING) << "right figure " << i;
        EXPECT_EQ(faceOf(LEFT_PLAYER, i, shown), Face::SMILING) << "left figure " << i;
    }
    int red = 0;
    for (int y = 80; y <= 399; ++y)
        for (int x = 320; x <= 639; ++x) red += shown[y * 640 + x] == 4;
    EXPECT_EQ(red, 320 * 320);
}

}  // namespace
