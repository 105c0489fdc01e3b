// The computer players: their choices in small fixture mazes, and whole games
// of the runner played by them alone.
#include <string>
#include <vector>

#include "computer/mind.h"
#include "play_fixture.h"
#include "platform/random.h"
#include "runner_output.h"
#include "test_support.h"

namespace {

// A fresh mind of the kind for the player, at the start of the fixture's level.
Mind mindOf(PlayerKind kind, int16_t player) {
    Mind mind;
    mind.kind = kind;
    mind.player = player;
    mind.beginLevel();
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
        {"the wanderer never bites: it turns away", PlayerKind::WANDERER, CORRIDOR, at(1, 0, HEADING_EAST),
         at(2, 0, HEADING_EAST), CMD_TURN_BACK},
        {"the hunter bites the other at the dead end's mouth", PlayerKind::HUNTER, DEAD_END,
         at(1, 0, HEADING_WEST), at(0, 0, HEADING_EAST), CMD_BITE},
        {"the hunter waits rather than walk into the dead end", PlayerKind::HUNTER, DEAD_END,
         at(1, 0, HEADING_EAST), at(0, 0, HEADING_SOUTH), CMD_TURN_BACK},
        {"the eater walks into the dead end for its balls", PlayerKind::EATER, DEAD_END, at(1, 0, HEADING_EAST),
         at(0, 0, HEADING_SOUTH), CMD_NONE},
        {"the hunter takes the last ball, though he faces it from beyond", PlayerKind::HUNTER, LAST_BALL,
         at(0, 0, HEADING_EAST), at(2, 0, HEADING_WEST), CMD_NONE},
        {"the hunter keeps out of his reach when balls are left", PlayerKind::HUNTER, LAST_BALL_BUT_ONE,
         at(0, 0, HEADING_EAST), at(2, 0, HEADING_WEST), CMD_TURN_BACK},
    };
    for (const Situation& s : situations) EXPECT_EQ(choiceIn(s), s.expected) << s.what;
}

// The other player steps up behind it in the corridor, the ball between them:
// the eater turns back for the ball; the hunter, who saw him step, walks on
// toward the junction ahead.
TEST(ComputerPlayers, TheHunterFleesTheOtherComingUpBehindIt) {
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
    for (const PlayerKind kind : {PlayerKind::EATER, PlayerKind::HUNTER}) {
        setMaze(corridor);
        game.players[LEFT_PLAYER] = at(3, 0, HEADING_EAST);
        game.players[RIGHT_PLAYER] = at(0, 0, HEADING_EAST);
        Mind mind = mindOf(kind, LEFT_PLAYER);
        chooseCommand(mind);
        game.players[RIGHT_PLAYER].x = 1;  // his step, two cells behind it
        const PlayerCommand choice = chooseCommand(mind);
        EXPECT_EQ(choice, kind == PlayerKind::HUNTER ? CMD_NONE : CMD_TURN_BACK) << playerKindName(kind);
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
    for (const PlayerKind kind : {PlayerKind::WANDERER, PlayerKind::EATER, PlayerKind::HUNTER}) {
        Mind mind = mindOf(kind, LEFT_PLAYER);
        for (int turn = 0; turn < 20; ++turn) chooseCommand(mind);
    }
    EXPECT_EQ(randomUnit(), first);
}

TEST(ComputerPlayers, KnowTheirKindsByName) {
    for (const PlayerKind kind : {PlayerKind::HUMAN, PlayerKind::WANDERER, PlayerKind::EATER, PlayerKind::HUNTER})
        EXPECT_EQ(playerKindNamed(playerKindName(kind)), kind);
    for (const char* bad : {"", "Hunter", "robot", "hunter "}) EXPECT_FALSE(playerKindNamed(bad)) << bad;
    EXPECT_EQ(playerKindNames(), "human, wanderer, eater or hunter");
}

// The title screen and the first maze screen each end at a key.
constexpr const char* TO_PLAY = "idle\nkey Space\nidle\nkey Space\n";

TEST(ComputerGames, TwoOfEachKindClearTheFirstLevelAlone) {
    for (const char* kind : {"wanderer", "eater", "hunter"}) {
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

TEST(ComputerGames, AHunterTakesAllNineLivesOfAPlayerWhoTypesNothing) {
    std::string script = TO_PLAY;
    for (int screen = 0; screen < 40; ++screen) script += "idle\nkey Space\n";
    const RunnerResult result = runRunner("--right hunter", script + "state s.json\n");
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    const nlohmann::json state = readState(scratchDir() / "s.json");
    EXPECT_EQ(state.value("quitState", -1), QUIT_STATE_OVER);
    ASSERT_TRUE(state.contains("players")) << state;
    EXPECT_EQ(state["players"][LEFT_PLAYER].value("lives", -1), 0);
    EXPECT_EQ(state["players"][RIGHT_PLAYER].value("lives", -1), INITIAL_LIVES);
}

}  // namespace
