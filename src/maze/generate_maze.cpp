#include "maze/generate_maze.h"

#include "maze/game_state.h"
#include "maze/grow.h"
#include "platform/colours.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/text.h"

namespace {

constexpr int16_t UNREACHED_COLOUR = DARK_GREY;  // a cell pixel no passage has touched yet
constexpr int16_t FINISHED_COLOUR = LIGHT_GREY;  // every cell pixel of the finished maze

void clearGrid() {
    for (int16_t x = 0; x <= game.level; ++x) {
        for (int16_t y = 0; y <= game.level; ++y) {
            game.maze[x][y] = CELL_UNVISITED;
            setPixel(static_cast<int16_t>(2 * x), static_cast<int16_t>(2 * y), UNREACHED_COLOUR);
        }
    }
}

// Grows the maze from the seed cell (s, s) in passes over the whole square,
// until a pass finds every cell already in the maze when it gets there.
void carvePasses(int16_t s) {
    const int16_t level = game.level;
    int16_t g = -1;
    int16_t u;
    do {
        u = 0;
        for (int16_t x = 0; x <= level; ++x) {
            for (int16_t y = 0; y <= level; ++y) {
                if (game.maze[x][y] == CELL_UNVISITED) ++u;
                // The very first position of the call moves the loop itself to
                // the seed, so the first pass starts where the maze is.
                if (g < 0) {
                    x = s;
                    y = s;
                }
                g = static_cast<int16_t>(randomUnit() * 4);
                const int16_t xm = static_cast<int16_t>(level - x);
                const int16_t ym = static_cast<int16_t>(level - y);
                switch (g) {
                case 0:
                    growEastWest(xm, ym);
                    growEastWest(x, y);
                    break;
                case 1:
                    growSouthNorth(xm, ym);
                    growSouthNorth(x, y);
                    break;
                case 2:
                    growEastWest(xm, y);
                    growEastWest(x, ym);
                    break;
                default:
                    growSouthNorth(xm, y);
                    growSouthNorth(x, ym);
                    break;
                }
            }
        }
    } while (u != 0);
}

// The passages read back from the screen become the open bits of the cells;
// every cell but the two start cells gets a ball.
void readBackPassages() {
    const int16_t level = game.level;
    for (int16_t x = 0; x <= level; ++x) {
        for (int16_t y = 0; y <= level; ++y) {
            const bool startCell = (x == 0 && y == 0) || (x == level && y == level);
            int16_t cell = 0;
            if (!startCell) {
                cell = CELL_BALL;
                ++game.ballsLeft;
            }
            const int16_t px = static_cast<int16_t>(2 * x), py = static_cast<int16_t>(2 * y);
            setPixel(px, py, FINISHED_COLOUR);
            if (x < level && getPixel(static_cast<int16_t>(px + 1), py) == PASSAGE_COLOUR) cell |= OPEN_EAST;
            if (y < level && getPixel(px, static_cast<int16_t>(py + 1)) == PASSAGE_COLOUR) cell |= OPEN_SOUTH;
            if (x > 0 && getPixel(static_cast<int16_t>(px - 1), py) == PASSAGE_COLOUR) cell |= OPEN_WEST;
            if (y > 0 && getPixel(px, static_cast<int16_t>(py - 1)) == PASSAGE_COLOUR) cell |= OPEN_NORTH;
            game.maze[x][y] = cell;
        }
    }
}

}  // namespace

void generateMaze() {
    setScreenMode(MODE_LORES);
    game.ballsLeft = 0;
    locate(1, 27);
    printText("Level:", NO_LINE_END);
    printNumber(game.level, NO_LINE_END);
    printText("/ 99", LINE_END);
    clearGrid();
    const int16_t s = static_cast<int16_t>(game.level / 2);
    game.maze[s][s] = CELL_VISITED;
    carvePasses(s);
    readBackPassages();
    locate(3, 27);
    printText("Balls:", NO_LINE_END);
    printNumber(game.ballsLeft, LINE_END);
    waitForKey();
    setScreenMode(MODE_HIRES);
}
