// The computer players: their choices in small fixture mazes, and whole games
// of the runner played by them alone.
#include <string>
#include <vector>

#include "computer/mind.h"
#include "platform/random.h"
#include "play_fixture.h"
#include "runner_output.h"
#include "test_support.h"
#include "view/depth_tables.h"

namespace {

// A fresh mind of the kind for the player, at the start of the fixture's
// level, that has taken in what its screen shows there.
Mind mindOf(PlayerKind kind, int16_t player) {
    Mind mind;
    mind.kind = kind;
    mind.player = player;
    mind.beginLevel();
    mind.see(true, 0);
    mind.takeIn(100);
    return mind;
}

struct Situation {
    const char* what;
    PlayerKind kind;
    std::vector<std::string_view> maze;
    PlayerState me, other;  // x, y, heading
    PlayerCommand expected;
};

PlayerState at(int16_t x, int16_t y, Heading heading) { return {x, y, heading, CMD_NONE, INITIAL_LIVES, 0}; }

// The left player is the computer player; the right one the other.
PlayerCommand choiceIn(const Situation& s) {
    setMaze(s.maze);
    game.players[LEFT_PLAYER] = s.me;
    game.players[RIGHT_PLAYER] = s.other;
    game.currentPlayer = LEFT_PLAYER;
    Mind mind = mindOf(s.kind, LEFT_PLAYER);
    return chooseCommand(mind);
}

// A corridor east along the top row with a side passage south at (2,0),
// and a ball at its end.
const std::vector<std::string_view> BALL_ROUND_THE_CORNER = {
    "+--+--+--+--+",
    "|           |",
    "+--+--+  +--+",
    "|  |  |o |  |",
    "+--+--+--+--+",
    "|  |  |  |  |",
    "+--+--+--+--+",
    "|  |  |  |  |",
    "+--+--+--+--+",
};

// One corridor along the top row; the rest is walled off.
const std::vector<std::string_view> CORRIDOR = {
    "+--+--+--+--+",
    "|         o |",
    "+--+--+--+--+",
    "|  |  |  |  |",
    "+--+--+--+--+",
    "|  |  |  |  |",
    "+--+--+--+--+",
    "|  |  |  |  |",
    "+--+--+--+--+",
};

// A dead end east of (1,0): (2,0) and (3,0) hold balls; the way out is west.
const std::vector<std::string_view> DEAD_END = {
    "+--+--+--+--+",
    "|      o  o |",
    "+  +--+--+--+",
    "|         o |",
    "+--+--+--+--+",
    "|  |  |  |  |",
    "+--+--+--+--+",
    "|  |  |  |  |",
    "+--+--+--+--+",
};

// A corridor along the top row with one ball in it, (1,0); and the same with
// another ball at its far end.
const std::vector<std::string_view> LAST_BALL = {
    "+--+--+--+--+",
    "|   o       |",
    "+--+--+--+--+",
    "|  |  |  |  |",
    "+--+--+--+--+",
    "|  |  |  |  |",
    "+--+--+--+--+",
    "|  |  |  |  |",
    "+--+--+--+--+",
};
const std::vector<std::string_view> LAST_BALL_BUT_ONE = {
    "+--+--+--+--+",
    "|   o     o |",
    "+--+--+--+--+",
    "|  |  |  |  |",
    "+--+--+--+--+",
    "|  |  |  |  |",
    "+--+--+--+--+",
    "|  |  |  |  |",
    "+--+--+--+--+",
};

// A corridor east along the top row and down the east side to a dead end
// at (3,2), which holds the one ball; the rest is walled off.
const std::vector<std::string_view> BALL_DOWN_THE_BEND = {
    "+--+--+--+--+",
    "|           |",
    "+--+--+--+  +",
    "|  |  |  |  |",
    "+--+--+--+  +",
    "|  |  |  |o |",
    "+--+--+--+--+",
    "|  |  |  |  |",
    "+--+--+--+--+",
};

// A corridor east along the top row and down the east side to the right
// player's start cell, and on west from it; balls at (1,0) and (3,2).
const std::vector<std::string_view> DOWN_TO_HIS_START = {
    "+--+--+--+--+",
    "|   o       |",
    "+--+--+--+  +",
    "|  |  |  |  |",
    "+--+--+--+  +",
    "|  |  |  |o |",
    "+--+--+--+  +",
    "|  |  |     |",
    "+--+--+--+--+",
};

TEST(ComputerPlayers, ChooseAsTheSituationAsks) {
    const Situation situations[] = {
        {"the eater walks on to the corner", PlayerKind::EATER, BALL_ROUND_THE_CORNER, at(1, 0, HEADING_EAST),
         at(3, 3, HEADING_WEST), CMD_NONE},
        {"the eater turns toward the ball at the corner", PlayerKind::EATER, BALL_ROUND_THE_CORNER,
         at(2, 0, HEADING_EAST), at(3, 3, HEADING_WEST), CMD_TURN_RIGHT},
        {"the hunter turns toward the ball at the corner", PlayerKind::HUNTER, BALL_ROUND_THE_CORNER,
         at(2, 0, HEADING_EAST), at(3, 3, HEADING_WEST), CMD_TURN_RIGHT},
        {"the eater bites the other right ahead", PlayerKind::EATER, CORRIDOR, at(1, 0, HEADING_EAST),
         at(2, 0, HEADING_EAST), CMD_BITE},
        {"the hunter bites the other right ahead", PlayerKind::HUNTER, CORRIDOR, at(1, 0, HEADING_EAST),
         at(2, 0, HEADING_WEST), CMD_BITE},
        {"the wanderer bites the other right ahead", PlayerKind::WANDERER, CORRIDOR, at(1, 0, HEADING_EAST),
         at(2, 0, HEADING_EAST), CMD_BITE},
        {"the hunter bites the other at the dead end's mouth", PlayerKind::HUNTER, DEAD_END,
         at(1, 0, HEADING_WEST), at(0, 0, HEADING_EAST), CMD_BITE},
        {"the hunter waits rather than walk into the dead end", PlayerKind::HUNTER, DEAD_END,
         at(1, 0, HEADING_EAST), at(0, 0, HEADING_SOUTH), CMD_TURN_BACK},
        {"the eater walks into the dead end for its balls, him out of its reach", PlayerKind::EATER, DEAD_END,
         at(1, 0, HEADING_EAST), at(3, 1, HEADING_WEST), CMD_NONE},
        {"the eater turns to him right behind it, facing away, to bite him", PlayerKind::EATER, DEAD_END,
         at(1, 0, HEADING_EAST), at(0, 0, HEADING_SOUTH), CMD_TURN_BACK},
        {"the grazer turns to him right behind it, facing away, to bite him", PlayerKind::GRAZER, DEAD_END,
         at(1, 0, HEADING_EAST), at(0, 0, HEADING_SOUTH), CMD_TURN_BACK},
        {"the hunter walks on to the last ball, a bite ready, though he faces it from beyond", PlayerKind::HUNTER,
         LAST_BALL, at(0, 0, HEADING_EAST), at(2, 0, HEADING_WEST), CMD_BITE},
        {"the hunter keeps out of his reach when balls are left", PlayerKind::HUNTER, LAST_BALL_BUT_ONE,
         at(0, 0, HEADING_EAST), at(2, 0, HEADING_WEST), CMD_TURN_BACK},
        {"the hunter steps up beside him on his start cell, him facing away", PlayerKind::HUNTER, DOWN_TO_HIS_START,
         at(3, 1, HEADING_SOUTH), at(3, 3, HEADING_WEST), CMD_NONE},
        {"the master keeps out of the cell beside him where he could turn and bite it first", PlayerKind::MASTER,
         DOWN_TO_HIS_START, at(3, 1, HEADING_SOUTH), at(3, 3, HEADING_WEST), CMD_TURN_BACK},
    };
    for (const Situation& s : situations) EXPECT_EQ(choiceIn(s), s.expected) << s.what;
}

// With the corridor seen whole, the one ball lies beyond him: the grazer
// walks on toward him, to bite him out of its way, where it would turn back.
TEST(ComputerPlayers, TheGrazerWalksUpToHimWithEveryBallBeyondHim) {
    buildPerspectiveTables();
    const Situation s{"", PlayerKind::GRAZER, BALL_DOWN_THE_BEND, at(0, 0, HEADING_EAST), at(3, 1, HEADING_SOUTH),
                      CMD_NONE};
    EXPECT_EQ(choiceIn(s), s.expected);
}

// The other player steps up behind it in the corridor, the ball between them:
// the grazer, who cannot tell the way he faces, turns back for the ball; the
// eater and the hunter, who saw him step, walk on toward the junction ahead,
// the hunter with a bite ready for him.
TEST(ComputerPlayers, WhoSawTheOtherStepUpBehindKeepsOutOfHisMouth) {
    const std::vector<std::string_view> corridor = {
        "+--+--+--+--+--+",
        "|      o       |",
        "+--+--+--+--+  +",
        "|  |  |  |     |",
        "+--+--+--+--+  +",
        "|  |  |  |  |  |",
        "+--+--+--+--+--+",
        "|  |  |  |  |  |",
        "+--+--+--+--+--+",
        "|  |  |  |  |  |",
        "+--+--+--+--+--+",
    };
    for (const PlayerKind kind : {PlayerKind::GRAZER, PlayerKind::EATER, PlayerKind::HUNTER}) {
        setMaze(corridor);
        game.players[LEFT_PLAYER] = at(3, 0, HEADING_EAST);
        game.players[RIGHT_PLAYER] = at(0, 0, HEADING_EAST);
        Mind mind = mindOf(kind, LEFT_PLAYER);
        chooseCommand(mind);
        game.players[RIGHT_PLAYER].x = 1;  // his step, two cells behind it
        mind.see(false, 1);
        mind.takeIn(100);
        const PlayerCommand choice = chooseCommand(mind);
        const PlayerCommand expected = kind == PlayerKind::GRAZER  ? CMD_TURN_BACK
                                       : kind == PlayerKind::EATER ? CMD_NONE
                                                                   : CMD_BITE;
        EXPECT_EQ(choice, expected) << playerKindName(kind);
    }
}

// An open grid of level+1 cells a side, balls where given.
void openGrid(int16_t level, std::initializer_list<Cell> balls) {
    game = GameState{};
    game.level = level;
    for (int16_t x = 0; x <= level; ++x) {
        for (int16_t y = 0; y <= level; ++y) {
            int16_t cell = 0;
            if (x < level) cell |= OPEN_EAST;
            if (y < level) cell |= OPEN_SOUTH;
            if (x > 0) cell |= OPEN_WEST;
            if (y > 0) cell |= OPEN_NORTH;
            game.maze[x][y] = cell;
        }
    }
    for (const Cell ball : balls) game.maze[ball.x][ball.y] |= CELL_BALL;
}

// A memory that knows every side and ball of the level.
KnownMaze knowingAll() {
    KnownMaze maze;
    maze.begin(game.level);
    for (int16_t x = 0; x <= game.level; ++x) {
        for (int16_t y = 0; y <= game.level; ++y) {
            for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h)
                maze.learnSide({x, y}, h, (game.maze[x][y] & (1 << (h - 1))) != 0);
            maze.learnBall({x, y}, (game.maze[x][y] & CELL_BALL) != 0);
        }
    }
    return maze;
}

// The small searches from a cell give what one search from every ball gives,
// near the balls and far from them, around a blocked cell and on it.
TEST(DistanceMaps, StepsToTheNearestBallAsOneSearchFromEveryBallGives) {
    struct Case {
        const char* what;
        int16_t level;
        std::initializer_list<Cell> balls;
        Cell blocked;
    } cases[] = {
        {"balls all around", 5, {{0, 0}, {2, 3}, {5, 5}, {4, 1}}, {2, 2}},
        {"one ball in the far corner", 19, {{19, 0}}, {18, 0}},
        {"the ball on the blocked cell", 19, {{0, 19}, {10, 10}}, {10, 10}},
    };
    for (const Case& c : cases) {
        openGrid(c.level, c.balls);
        const KnownMaze maze = knowingAll();
        const std::vector<Cell> balls(c.balls);
        DistanceMap everyBall, small;
        everyBall.measure(maze, balls, c.blocked);
        for (int16_t x = 0; x <= c.level; ++x) {
            for (int16_t y = 0; y <= c.level; ++y) {
                const Cell cell{x, y};
                small.measureToBalls(maze, BallsSought::SEEN, std::span(&cell, 1), c.blocked);
                EXPECT_EQ(small.at(cell), everyBall.at(cell)) << c.what << " at " << x << ", " << y;
            }
        }
    }
}

// Its choices draw on a stream of its own: the game's sequence goes on as if
// no computer player had chosen anything.
TEST(ComputerPlayers, LeaveTheGamesRandomNumbersAlone) {
    seedRandom(1234.5f);
    const float first = randomUnit();
    seedRandom(1234.5f);
    setMaze(BALL_ROUND_THE_CORNER);
    game.players[LEFT_PLAYER] = at(0, 0, HEADING_EAST);
    game.players[RIGHT_PLAYER] = at(3, 3, HEADING_WEST);
    for (const PlayerKind kind : {PlayerKind::WANDERER, PlayerKind::GRAZER, PlayerKind::EATER, PlayerKind::HUNTER,
                                  PlayerKind::MASTER}) {
        Mind mind = mindOf(kind, LEFT_PLAYER);
        for (int turn = 0; turn < 20; ++turn) chooseCommand(mind);
    }
    EXPECT_EQ(randomUnit(), first);
}

TEST(ComputerPlayers, KnowTheirKindsByName) {
    for (const PlayerKind kind : {PlayerKind::HUMAN, PlayerKind::WANDERER, PlayerKind::GRAZER, PlayerKind::EATER,
                                  PlayerKind::HUNTER, PlayerKind::MASTER})
        EXPECT_EQ(playerKindNamed(playerKindName(kind)), kind);
    for (const char* bad : {"", "Hunter", "robot", "hunter "}) EXPECT_FALSE(playerKindNamed(bad)) << bad;
    EXPECT_EQ(wordList(PLAYER_KIND_NAMES), "human, wanderer, grazer, eater, hunter or master");
}

// The title screen and the first maze screen each end at a key.
constexpr const char* TO_PLAY = "idle\nkey Space\nidle\nkey Space\n";

TEST(ComputerGames, TwoOfEachKindClearTheFirstLevelAlone) {
    for (const char* kind : {"wanderer", "grazer", "eater", "hunter", "master"}) {
        for (const char* timeOfDay : {"100", "36000", "50000"}) {
            SCOPED_TRACE(testing::Message() << kind << " at " << timeOfDay);
            const RunnerResult result =
                runRunner(std::string("--time-of-day ") + timeOfDay + " --left " + kind + " --right " + kind,
                          std::string(TO_PLAY) + "idle\nstate s.json\n");
            ASSERT_EQ(result.exitStatus, 0) << result.output;
            const nlohmann::json state = readState(scratchDir() / "s.json");
            // Waiting at the second level's maze screen, nobody bitten out.
            EXPECT_EQ(state.value("level", 0), 2);
            EXPECT_EQ(state.value("quitState", -1), QUIT_STATE_PLAYING);
            EXPECT_LT(state.value("tick", 1 << 30), 2000);
        }
    }
}

// With both sides computers, + still quickens the pace and Escape still asks
// whether to quit; y ends the game.
TEST(ComputerGames, PeoplesKeysStillActWhileTheGamePlaysItself) {
    const std::string script = std::string(TO_PLAY) +
                               "ticks 5\nkey +\nticks 30\nstate faster.json\n"
                               "key Escape\nticks 30\nstate asking.json\n"
                               "key y\nidle\nstate over.json\n";
    const RunnerResult result = runRunner("--left hunter --right eater", script);
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(readState(scratchDir() / "faster.json").value("stepDelay", -1), INITIAL_STEP_DELAY - 1);
    EXPECT_EQ(readState(scratchDir() / "asking.json").value("quitState", -1), QUIT_STATE_ASKING);
    EXPECT_EQ(readState(scratchDir() / "over.json").value("quitState", -1), QUIT_STATE_OVER);
}

TEST(ComputerGames, TheSameSeedGivesTheSameGame) {
    const std::string script = std::string(TO_PLAY) + "ticks 300\nstate s.json\nscreenshot s.png\n";
    auto run = [&](const char* options) {
        const RunnerResult result = runRunner(options, script);
        EXPECT_EQ(result.exitStatus, 0) << result.output;
        return fileBytes(scratchDir() / "s.json") + fileBytes(scratchDir() / "s.png");
    };
    const std::string first = run("--level 9 --left eater --right hunter");
    EXPECT_TRUE(run("--level 9 --left eater --right hunter") == first);
    EXPECT_FALSE(run("--level 9 --left wanderer --right hunter") == first);
}

}  // namespace
