#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "maze/generate_maze.h"
#include "maze/grow.h"
#include "platform/random.h"
#include "platform/text.h"
#include "runner_output.h"
#include "test_support.h"

namespace {

constexpr int16_t ALL_CELL_BITS = OPEN_EAST | OPEN_SOUTH | OPEN_WEST | OPEN_NORTH | CELL_BALL;

// What is wrong with a finished maze of the level, one fault a line; empty
// when it is sound: stray bits, balls, passages out of the square or open on
// one side only, cells that cannot be reached from (0, 0).
std::string mazeFaults(const MazeGrid& maze, int level) {
    std::ostringstream faults;
    for (int x = 0; x <= level; ++x) {
        for (int y = 0; y <= level; ++y) {
            const int16_t cell = maze[x][y];
            const auto where = [&] { return "(" + std::to_string(x) + ", " + std::to_string(y) + ") "; };
            if (cell & ~ALL_CELL_BITS) faults << where() << "has stray bits " << cell << "\n";
            const bool startCell = (x == 0 && y == 0) || (x == level && y == level);
            if (((cell & CELL_BALL) != 0) == startCell) faults << where() << "ball wrong\n";
            if ((x == level && (cell & OPEN_EAST)) || (y == level && (cell & OPEN_SOUTH)) ||
                (x == 0 && (cell & OPEN_WEST)) || (y == 0 && (cell & OPEN_NORTH)))
                faults << where() << "opens out of the square\n";
            if (x < level && ((cell & OPEN_EAST) != 0) != ((maze[x + 1][y] & OPEN_WEST) != 0))
                faults << where() << "east passage one-sided\n";
            if (y < level && ((cell & OPEN_SOUTH) != 0) != ((maze[x][y + 1] & OPEN_NORTH) != 0))
                faults << where() << "south passage one-sided\n";
        }
    }
    // With every passage two-sided, reaching all cells from one cell means
    // every cell reaches every other.
    std::vector<std::array<int, 2>> frontier{{0, 0}};
    const auto index = [level](int x, int y) { return static_cast<std::size_t>(x * (level + 1) + y); };
    std::vector<bool> reached(index(level + 1, 0), false);
    reached[0] = true;
    int reachedCount = 1;
    constexpr int steps[4][3] = {{OPEN_EAST, 1, 0}, {OPEN_SOUTH, 0, 1}, {OPEN_WEST, -1, 0}, {OPEN_NORTH, 0, -1}};
    while (!frontier.empty()) {
        const auto [x, y] = frontier.back();
        frontier.pop_back();
        for (const auto& [bit, dx, dy] : steps) {
            const int nx = x + dx, ny = y + dy;
            if (!(maze[x][y] & bit) || nx < 0 || ny < 0 || nx > level || ny > level) continue;
            if (reached[index(nx, ny)]) continue;
            reached[index(nx, ny)] = true;
            ++reachedCount;
            frontier.push_back({nx, ny});
        }
    }
    if (reachedCount != (level + 1) * (level + 1))
        faults << "only " << reachedCount << " cells reachable from (0, 0)\n";
    return faults.str();
}

// A finished maze as text, as the play tests write their fixtures: wall rows
// "+--+--+" and cell rows "|o    |", a blank for an open passage, an "o" for a ball.
std::vector<std::string> mazeArt(const MazeGrid& maze, int level) {
    std::vector<std::string> art;
    std::string border = "+";
    for (int x = 0; x <= level; ++x) border += "--+";
    art.push_back(border);
    for (int y = 0; y <= level; ++y) {
        std::string cells = "|", below = "+";
        for (int x = 0; x <= level; ++x) {
            cells += (maze[x][y] & CELL_BALL) != 0 ? "o " : "  ";
            cells += (maze[x][y] & OPEN_EAST) != 0 ? ' ' : '|';
            below += (maze[x][y] & OPEN_SOUTH) != 0 ? "  +" : "--+";
        }
        art.push_back(cells);
        art.push_back(below);
    }
    return art;
}

// Open passages, each counted once.
int passageCount(const MazeGrid& maze, int level) {
    int passages = 0;
    for (int x = 0; x <= level; ++x)
        for (int y = 0; y <= level; ++y)
            passages += ((maze[x][y] & OPEN_EAST) != 0) + ((maze[x][y] & OPEN_SOUTH) != 0);
    return passages;
}

// Passages beyond those a tree of all cells needs: each closes one loop.
int loopCount(const MazeGrid& maze, int level) { return passageCount(maze, level) - ((level + 1) * (level + 1) - 1); }

// What is wrong with the finished maze's picture on the 320 x 200 screen: every
// cell pixel light grey, a white pixel between two cells exactly where their
// passage is open, nothing where both coordinates are odd.
std::string pictureFaults(const ScreenMode mode, int width, const uint8_t* pixels, const MazeGrid& maze,
                          int level) {
    if (mode != MODE_LORES) return "not the 320 x 200 screen\n";
    std::ostringstream faults;
    const auto at = [&](int x, int y) { return static_cast<int>(pixels[y * width + x]); };
    for (int x = 0; x <= level; ++x) {
        for (int y = 0; y <= level; ++y) {
            const auto where = [&] { return "(" + std::to_string(x) + ", " + std::to_string(y) + ") "; };
            if (at(2 * x, 2 * y) != 7) faults << where() << "cell pixel " << at(2 * x, 2 * y) << "\n";
            if (x < level && (at(2 * x + 1, 2 * y) == 15) != ((maze[x][y] & OPEN_EAST) != 0))
                faults << where() << "east passage pixel " << at(2 * x + 1, 2 * y) << "\n";
            if (y < level && (at(2 * x, 2 * y + 1) == 15) != ((maze[x][y] & OPEN_SOUTH) != 0))
                faults << where() << "south passage pixel " << at(2 * x, 2 * y + 1) << "\n";
            if (x < level && y < level && at(2 * x + 1, 2 * y + 1) != 0) faults << where() << "odd pixel drawn\n";
        }
    }
    return faults.str();
}

class MazeTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A copy of the screen as it stands when the game waits for a key.
        watcher = std::make_unique<WatchingHost>(hostUnderTest());
        watcher->beforeKeyWait = [this] { seen = screen(); };
        useHost(*watcher);
    }

    // Generates the level's maze from the seed; a Space typed at the key wait
    // lets it return.
    void generate(int16_t level, float seed) {
        hostUnderTest().setTimeline(timelineOfText("idle\nkey Space\n", hostUnderTest()), false);
        resetRunState();
        game.level = level;
        seedRandom(seed);
        generateMaze();
    }

    const Screen& mazeScreen() const { return seen; }

    std::string screenFaults() const {
        return pictureFaults(mazeScreen().mode, mazeScreen().width, mazeScreen().pixels.data(), game.maze,
                             game.level);
    }

    std::unique_ptr<WatchingHost> watcher;
    Screen seen{};
};

TEST_F(MazeTest, EveryLevelMakesASoundMazeAndShowsIt) {
    for (float seed : {0.0f, 41000.55f, 86399.94f}) {
        for (int16_t level = 1; level <= MAX_LEVEL; ++level) {
            generate(level, seed);
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            ASSERT_EQ(mazeFaults(game.maze, level), "");
            ASSERT_EQ(game.ballsLeft, (level + 1) * (level + 1) - 2);
            ASSERT_EQ(screenFaults(), "");
            EXPECT_EQ(screen().mode, MODE_HIRES);
        }
    }
}

TEST_F(MazeTest, SmallLevelsAreSoundForManySeeds) {
    for (int seed = 0; seed < 200; ++seed) {
        for (int16_t level = 1; level <= 6; ++level) {
            generate(level, static_cast<float>(seed) * 431.7f);
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            ASSERT_EQ(mazeFaults(game.maze, level), "");
            ASSERT_EQ(screenFaults(), "");
        }
    }
}

TEST_F(MazeTest, LevelOneHasTwoBallsBesideTheStartCellsAndNoLoop) {
    for (int seed = 0; seed < 100; ++seed) {
        generate(1, static_cast<float>(seed));
        EXPECT_EQ(game.ballsLeft, 2);
        EXPECT_EQ(game.maze[1][0] & CELL_BALL, CELL_BALL);
        EXPECT_EQ(game.maze[0][1] & CELL_BALL, CELL_BALL);
        EXPECT_EQ(game.maze[0][0] & CELL_BALL, 0);
        EXPECT_EQ(game.maze[1][1] & CELL_BALL, 0);
        EXPECT_EQ(loopCount(game.maze, 1), 0) << "seed " << seed;
    }
}

TEST_F(MazeTest, LevelNinetyNineFillsTheGridWithSeveralHundredLoops) {
    for (float seed : {3.0f, 777.25f, 50000.0f}) {
        generate(MAX_LEVEL, seed);
        EXPECT_EQ(game.ballsLeft, 9998);
        const int loops = loopCount(game.maze, MAX_LEVEL);
        EXPECT_GE(loops, 300) << "seed " << seed;
        EXPECT_LE(loops, 2000) << "seed " << seed;
    }
}

TEST_F(MazeTest, TheSameSeedGrowsTheSameMaze) {
    generate(40, 1234.5f);
    const MazeGrid first = game.maze;
    const Screen firstScreen = mazeScreen();
    generate(40, 1234.5f);
    EXPECT_EQ(game.maze, first);
    EXPECT_EQ(mazeScreen().pixels, firstScreen.pixels);
    generate(40, 1234.6f);
    EXPECT_NE(game.maze, first);
}

// The first pass starts at the seed cell, the centre (1, 1) of a level-2
// maze, and goes on from there to the end of the square, growing each cell
// with its mirror cell; later passes sweep the whole square. These seeds'
// mazes hold that order, cell for cell.
TEST_F(MazeTest, KnownSeedsGrowTheseLevelTwoMazes) {
    struct Case {
        float seed;
        std::vector<std::string> art;
    } cases[] = {
        {0.0f,
         {
             "+--+--+--+",
             "|  |o  o |",
             "+  +  +--+",
             "|o  o  o |",
             "+--+  +  +",
             "|o  o |  |",
             "+--+--+--+",
         }},
        {4.0f,
         {
             "+--+--+--+",
             "|   o  o |",
             "+--+  +--+",
             "|o  o  o |",
             "+--+  +--+",
             "|o  o    |",
             "+--+--+--+",
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        generate(2, c.seed);
        EXPECT_EQ(mazeArt(game.maze, 2), c.art);
    }
}

// The cells of a text row from column 27 to the last, as the maze screen
// shows them and as the expected text prints on a fresh 320 x 200 screen.
struct TextRowBand {
    std::vector<uint8_t> shown;
    std::vector<uint8_t> expected;
};

TextRowBand textRowBand(const Screen& shown, int16_t row, const std::string& text) {
    setScreenMode(MODE_LORES);
    locate(row, 27);
    printText(text, NO_LINE_END);
    TextRowBand band;
    for (int y = 8 * (row - 1); y < 8 * row; ++y) {
        for (int x = 8 * 26; x < 320; ++x) {
            band.shown.push_back(shown.pixels[static_cast<std::size_t>(y * shown.width + x)]);
            band.expected.push_back(screen().pixels[static_cast<std::size_t>(y * 320 + x)]);
        }
    }
    return band;
}

TEST_F(MazeTest, LevelAndBallsLinesStandFromColumnTwentySeven) {
    struct Case {
        int16_t level;
        const char* levelLine;
        const char* ballsLine;
    } cases[] = {
        {7, "Level: 7 / 99", "Balls: 62"},
        {99, "Level: 99 / 99", "Balls: 9998"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        generate(c.level, 99.0f);
        const Screen shown = mazeScreen();
        ASSERT_EQ(shown.mode, MODE_LORES);
        for (const auto& [row, text] : {std::pair{1, c.levelLine}, std::pair{3, c.ballsLine}}) {
            const TextRowBand band = textRowBand(shown, static_cast<int16_t>(row), text);
            int lit = 0;
            for (uint8_t colour : band.expected) lit += colour == 15;
            ASSERT_GT(lit, 0) << "the text service printed nothing";
            EXPECT_EQ(band.shown, band.expected) << text;
        }
    }
}

// Growth steps on a small maze: level 4, every cell unvisited but those named.
class GrowTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setScreenMode(MODE_LORES);
        game.level = 4;
    }
    static void visit(std::initializer_list<std::pair<int16_t, int16_t>> cells) {
        for (const auto& [x, y] : cells) game.maze[x][y] = CELL_VISITED;
    }
    // Whether the three pixels from cell (ax, ay) to its neighbour (bx, by) are white.
    static bool passageDrawn(int ax, int ay, int bx, int by) {
        return getPixel(static_cast<int16_t>(2 * ax), static_cast<int16_t>(2 * ay)) == 15 &&
               getPixel(static_cast<int16_t>(ax + bx), static_cast<int16_t>(ay + by)) == 15 &&
               getPixel(static_cast<int16_t>(2 * bx), static_cast<int16_t>(2 * by)) == 15;
    }
    static bool nothingDrawn() {
        for (int16_t x = 0; x <= 8; ++x)
            for (int16_t y = 0; y <= 8; ++y)
                if (getPixel(x, y) != 0) return false;
        return true;
    }
    // The random draws a step takes, found by where the sequence stands after it.
    template <typename Step>
    static int drawsTaken(float seed, Step step) {
        seedRandom(seed);
        step();
        const float after = randomUnit();
        seedRandom(seed);
        for (int draws = 0; draws < 8; ++draws)
            if (randomUnit() == after) return draws;
        return -1;
    }
};

TEST_F(GrowTest, AnUnvisitedCellBetweenTwoVisitedNeighboursGetsBothPassages) {
    visit({{1, 2}, {3, 2}, {2, 1}, {2, 3}});
    EXPECT_EQ(drawsTaken(5.0f, [] { growEastWest(2, 2); }), 0);
    EXPECT_EQ(game.maze[2][2], CELL_VISITED);
    EXPECT_TRUE(passageDrawn(2, 2, 3, 2));
    EXPECT_TRUE(passageDrawn(2, 2, 1, 2));
    EXPECT_EQ(getPixel(4, 3), 0) << "the other axis stays closed";
    EXPECT_EQ(getPixel(4, 5), 0);

    game.maze[2][2] = CELL_UNVISITED;
    setScreenMode(MODE_LORES);
    EXPECT_EQ(drawsTaken(5.0f, [] { growSouthNorth(2, 2); }), 0);
    EXPECT_EQ(game.maze[2][2], CELL_VISITED);
    EXPECT_TRUE(passageDrawn(2, 2, 2, 3));
    EXPECT_TRUE(passageDrawn(2, 2, 2, 1));
    EXPECT_EQ(getPixel(3, 4), 0);
    EXPECT_EQ(getPixel(5, 4), 0);
}

TEST_F(GrowTest, AnUnvisitedCellWithoutVisitedNeighboursOnTheAxisStaysOut) {
    visit({{2, 1}, {2, 3}});
    growEastWest(2, 2);
    EXPECT_EQ(game.maze[2][2], CELL_UNVISITED);
    visit({{1, 0}});
    growSouthNorth(0, 0);  // its neighbour on the axis is (0, 1), unvisited
    EXPECT_EQ(game.maze[0][0], CELL_UNVISITED);
    EXPECT_TRUE(nothingDrawn());
}

TEST_F(GrowTest, CarvingOpensEachSideWhoseDrawLiesAboveTheThreshold) {
    int opened = 0, refused = 0;
    for (int seed = 0; seed < 60; ++seed) {
        game = GameState{};
        game.level = 4;
        setScreenMode(MODE_LORES);
        visit({{2, 2}});
        seedRandom(static_cast<float>(seed));
        const float eastDraw = randomUnit(), westDraw = randomUnit();
        EXPECT_EQ(drawsTaken(static_cast<float>(seed), [] { growEastWest(2, 2); }), 2);
        SCOPED_TRACE(seed);
        EXPECT_EQ(game.maze[3][2] == CELL_VISITED, eastDraw > CARVE_THRESHOLD);
        EXPECT_EQ(passageDrawn(2, 2, 3, 2), eastDraw > CARVE_THRESHOLD);
        EXPECT_EQ(game.maze[1][2] == CELL_VISITED, westDraw > CARVE_THRESHOLD);
        EXPECT_EQ(passageDrawn(2, 2, 1, 2), westDraw > CARVE_THRESHOLD);
        for (float draw : {eastDraw, westDraw}) (draw > CARVE_THRESHOLD ? opened : refused)++;
    }
    EXPECT_GT(refused, 0) << "no seed refused a side: the case is not covered";
    EXPECT_GT(opened, refused);
}

TEST_F(GrowTest, CarvingDrawsForEverySideInsideTheSquareEvenIntoTheMaze) {
    struct Case {
        const char* what;
        bool southNorth;
        int16_t cx, cy;
        int draws;
    } cases[] = {
        {"east border: west side only", false, 4, 1, 1},
        {"west border: east side only", false, 0, 1, 1},
        {"south border: north side only", true, 1, 4, 1},
        {"north border: south side only", true, 1, 0, 1},
        {"inside, both neighbours already in the maze", false, 2, 2, 2},
        {"inside on the other axis", true, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = GameState{};
        game.level = 4;
        setScreenMode(MODE_LORES);
        // The cell and all its neighbours are in the maze: nothing can open.
        for (int16_t x = 0; x <= 4; ++x)
            for (int16_t y = 0; y <= 4; ++y) game.maze[x][y] = CELL_VISITED;
        EXPECT_EQ(drawsTaken(11.0f, [&] { c.southNorth ? growSouthNorth(c.cx, c.cy) : growEastWest(c.cx, c.cy); }),
                  c.draws);
        EXPECT_TRUE(nothingDrawn());
    }
}

// The state file's maze: rows of y, each a list of cell words of x.
MazeGrid mazeInState(const nlohmann::json& state) {
    MazeGrid maze{};
    const nlohmann::json& rows = state.at("maze");
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows.at(y).size(); ++x) maze.at(x).at(y) = rows.at(y).at(x).get<int16_t>();
    return maze;
}

TEST(MazeRunner, TheMazeScreenAndStateAtItsKeyWait) {
    const std::string options = "--time-of-day 45678.9 --level 12";
    // The first key wait is the maze's unless a title screen comes first.
    ASSERT_EQ(runRunner(options, "idle\nstate first.json\n").exitStatus, 0);
    const bool titleFirst = readState(scratchDir() / "first.json").at("mode") != "lores";
    const std::string script = std::string(titleFirst ? "idle\nkey Space\n" : "") +
                               "idle\nscreenshot maze.png\nstate maze.json\n";
    ASSERT_EQ(runRunner(options, script).exitStatus, 0);
    const nlohmann::json state = readState(scratchDir() / "maze.json");
    EXPECT_EQ(state.at("mode"), "lores");
    ASSERT_EQ(state.at("level"), 12);
    EXPECT_EQ(state.at("ballsLeft"), 13 * 13 - 2);
    const MazeGrid maze = mazeInState(state);
    EXPECT_EQ(mazeFaults(maze, 12), "");
    const Picture picture = readScreenshot(scratchDir() / "maze.png");
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 200);
    EXPECT_EQ(pictureFaults(MODE_LORES, picture.width, picture.pixels.data(), maze, 12), "");

    const std::string firstPng = fileBytes(scratchDir() / "maze.png");
    const std::string firstJson = fileBytes(scratchDir() / "maze.json");
    ASSERT_EQ(runRunner(options, script).exitStatus, 0);
    EXPECT_EQ(fileBytes(scratchDir() / "maze.png"), firstPng);
    EXPECT_EQ(fileBytes(scratchDir() / "maze.json"), firstJson);
}

}  // namespace
