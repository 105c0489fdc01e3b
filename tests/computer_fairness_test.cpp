// The computer players know only what their screen has shown them, and take
// it in only after their kind's reaction time.
#include <functional>
#include <string>
#include <vector>

#include "computer/mind.h"
#include "play_fixture.h"
#include "test_support.h"
#include "view/depth_tables.h"

namespace {

constexpr PlayerKind KINDS[] = {PlayerKind::WANDERER, PlayerKind::GRAZER, PlayerKind::EATER, PlayerKind::HUNTER,
                                PlayerKind::MASTER};
constexpr int16_t COMB_LEVEL = 40;

// A comb: one corridor along the top row and one down every column from it,
// a ball in every cell but the start cells. The left player stands in his
// start cell looking east along the top row; the other on his start cell.
void growComb() {
    game = GameState{};
    game.level = COMB_LEVEL;
    for (int16_t x = 0; x <= COMB_LEVEL; ++x) {
        for (int16_t y = 0; y <= COMB_LEVEL; ++y) {
            int16_t cell = CELL_BALL;
            if (y == 0 && x < COMB_LEVEL) cell |= OPEN_EAST;
            if (y == 0 && x > 0) cell |= OPEN_WEST;
            if (y < COMB_LEVEL) cell |= OPEN_SOUTH;
            if (y > 0) cell |= OPEN_NORTH;
            game.maze[x][y] = cell;
        }
    }
    game.maze[0][0] &= ~CELL_BALL;
    game.maze[COMB_LEVEL][COMB_LEVEL] &= ~CELL_BALL;
    game.ballsLeft = (COMB_LEVEL + 1) * (COMB_LEVEL + 1) - 2;
    placePlayer(LEFT_PLAYER, 0, 0, HEADING_EAST);
    placePlayer(RIGHT_PLAYER, COMB_LEVEL, COMB_LEVEL, HEADING_NORTH);
    game.players[LEFT_PLAYER].lives = game.players[RIGHT_PLAYER].lives = INITIAL_LIVES;
    game.currentPlayer = LEFT_PLAYER;
}

void closeBetween(int16_t x, int16_t y, Heading h) {
    const GridStep step = stepToward(h);
    game.maze[x][y] &= static_cast<int16_t>(~(1 << (h - 1)));
    game.maze[x + step.x][y + step.y] &= static_cast<int16_t>(~(1 << (backOf(h) - 1)));
}

// Everything the mind holds of the level, as text, so two can be compared.
std::string memoryOf(const Mind& mind) {
    std::string text;
    for (std::size_t i = 0; i < mind.maze.cellCount(); ++i) {
        const Cell c = mind.maze.cellAt(i);
        for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h)
            text += !mind.maze.sideKnown(c, h) ? '?' : mind.maze.knownOpen(c, h) ? 'o' : '#';
        text += static_cast<char>('0' + static_cast<int>(mind.maze.ball(c)));
    }
    text += " other at " + std::to_string(mind.otherCell.x) + "," + std::to_string(mind.otherCell.y);
    text += " facing " + (mind.otherHeading ? std::to_string(*mind.otherHeading) : std::string("?"));
    text += " balls " + std::to_string(mind.ballsLeft);
    return text;
}

struct Seen {
    std::string memory;
    PlayerCommand choice;
};

// The level begins in the world the change makes and the left player's view
// is drawn: the mind takes it all in and chooses.
Seen seenAfter(PlayerKind kind, const std::function<void()>& change) {
    growComb();
    change();
    Mind mind;
    mind.kind = kind;
    mind.beginLevel();
    mind.see(true, 0);
    mind.takeIn(1000);
    Seen seen{memoryOf(mind), CMD_NONE};
    seen.choice = chooseCommand(mind);
    return seen;
}

struct Change {
    const char* what;
    std::function<void()> apply;
    bool shown;                       // whether the screen shows the change
    std::vector<PlayerKind> kinds;    // the kinds to which that holds
};

class Information : public ::testing::Test {
protected:
    void SetUp() override { buildPerspectiveTables(); }
};

// Cells the screens never showed, changed, leave all it knows and its choice
// as they were; a change the screen does show is taken in.
TEST_F(Information, WhatTheScreenNeverShowedChangesNothing) {
    const std::vector<PlayerKind> all(std::begin(KINDS), std::end(KINDS));
    // The top row is seen as far as the view tells one cell from the next,
    // and the ball map's disc reaches ten cells.
    const auto beyondSight = static_cast<int16_t>(sightDepth() + 2);
    ASSERT_LT(beyondSight, COMB_LEVEL);
    const Change changes[] = {
        {"a ball behind the walls, beyond the ball map", [] { game.maze[5][25] &= ~CELL_BALL; }, false, all},
        {"a ball down the corridor beyond where the view tells cells apart",
         [&] { game.maze[beyondSight][0] &= ~CELL_BALL; }, false, all},
        {"a wall down the corridor beyond the view, for who did not keep it from the maze screen",
         [&] { closeBetween(beyondSight, 0, HEADING_EAST); }, false,
         {PlayerKind::WANDERER, PlayerKind::GRAZER, PlayerKind::EATER}},
        {"the way the other faces, out of sight round a corner",
         [] { placePlayer(RIGHT_PLAYER, 3, 6, HEADING_SOUTH); }, false, all},
        {"a ball on the ball map, for who reads it", [] { game.maze[3][4] &= ~CELL_BALL; }, true,
         {PlayerKind::GRAZER, PlayerKind::EATER, PlayerKind::HUNTER, PlayerKind::MASTER}},
        {"a ball on the ball map, for who minds only his corridor", [] { game.maze[3][4] &= ~CELL_BALL; }, false,
         {PlayerKind::WANDERER}},
        {"a wall the maze screen showed, for who kept it", [&] { closeBetween(beyondSight, 0, HEADING_EAST); },
         true, {PlayerKind::HUNTER, PlayerKind::MASTER}},
        {"the way the other faces, down the corridor", [] { placePlayer(RIGHT_PLAYER, 5, 0, HEADING_NORTH); }, true,
         all},
    };
    for (const Change& change : changes) {
        for (const PlayerKind kind : change.kinds) {
            SCOPED_TRACE(testing::Message() << change.what << ", " << playerKindName(kind));
            // The same cells as the change, left as they were; the other player
            // in the same cell facing another way.
            const Seen before = seenAfter(kind, [&] {
                if (std::string(change.what).find("other faces") == std::string::npos) return;
                change.apply();
                game.players[RIGHT_PLAYER].heading = HEADING_WEST;
            });
            const Seen after = seenAfter(kind, change.apply);
            if (change.shown) {
                EXPECT_NE(after.memory, before.memory);
            } else {
                EXPECT_EQ(after.memory, before.memory);
                EXPECT_EQ(after.choice, before.choice);
            }
        }
    }
}

// The other player steps right ahead of it: each kind bites exactly its
// reaction time after the screen showed him there, and not a tick before.
TEST_F(Information, EachKindActsOnWhatItSawItsReactionTimeAgo) {
    const std::vector<std::string_view> corridor = {
        "+--+--+--+--+", "|           |", "+--+--+--+--+", "|  |  |  |  |", "+--+--+--+--+",
        "|  |  |  |  |", "+--+--+--+--+", "|  |  |  |  |", "+--+--+--+--+",
    };
    constexpr int64_t STEP_TICK = 100;
    for (const PlayerKind kind : KINDS) {
        SCOPED_TRACE(playerKindName(kind));
        setMaze(corridor);
        placePlayer(LEFT_PLAYER, 1, 0, HEADING_EAST);
        placePlayer(RIGHT_PLAYER, 3, 0, HEADING_WEST);
        game.players[LEFT_PLAYER].lives = game.players[RIGHT_PLAYER].lives = INITIAL_LIVES;
        Mind mind;
        mind.kind = kind;
        mind.beginLevel();
        mind.see(true, 0);
        game.players[RIGHT_PLAYER].x = 2;
        mind.see(false, STEP_TICK);
        const int64_t reaction = mind.perception().reactionTicks;
        mind.takeIn(STEP_TICK + reaction - 1);
        EXPECT_NE(chooseCommand(mind), CMD_BITE);
        mind.takeIn(STEP_TICK + reaction);
        EXPECT_EQ(chooseCommand(mind), CMD_BITE);
    }
}

// Each kind reacts sooner than the one below it and keeps at least as much of
// the maze screen.
TEST(Perceptions, GrowWithTheKindsStrength) {
    for (std::size_t i = 1; i < std::size(KINDS); ++i) {
        const Perception& lower = perceptionOf(KINDS[i - 1]);
        const Perception& higher = perceptionOf(KINDS[i]);
        EXPECT_LT(higher.reactionTicks, lower.reactionTicks) << playerKindName(KINDS[i]);
        EXPECT_GE(higher.keptRadius, lower.keptRadius) << playerKindName(KINDS[i]);
    }
}

}  // namespace
