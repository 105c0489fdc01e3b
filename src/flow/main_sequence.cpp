/*
 * Runs a game from the first banner to the return to text mode, passing everything through the
 * global game record. Each level is generated, the players are placed in it, the views are drawn
 * and play runs until quitState or the level limit ends the loop.
 */
#include "flow/main_sequence.h"

#include "actions/lives_row.h"
#include "flow/banner_screens.h"
#include "flow/play_loop.h"
#include "maze/game_state.h"
#include "maze/generate_maze.h"
#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "view/depth_tables.h"

void gameMain(int16_t firstLevel) {
    setScreenMode(MODE_HIRES);
    seedRandom(clockSeconds());
    game.quitState = QUIT_STATE_PLAYING;
    game.level = firstLevel;
    // Set once per game, so a pace changed during play carries over to later levels, as do lives.
    game.stepDelay = INITIAL_STEP_DELAY;
    for (PlayerState& player : game.players) player.lives = INITIAL_LIVES;
    // The cast truncates: 0.3 gives 0, the left player, and 0.5 gives 1, the right.
    game.currentPlayer = static_cast<int16_t>(randomUnit() * 2);
    showBannerScreen();
    buildPerspectiveTables();
    runLevels();
    showBannerScreen();
    setScreenMode(MODE_TEXT);
}

namespace {

// Player i starts in his corner facing into the maze: east or south for the
// left player, west or north for the right one, the first where it is open.
void placeOnStartCell(int16_t i) {
    PlayerState& player = game.players[i];
    // At level 5 the left player starts at (0, 0) and the right at (5, 5); MAX_LEVEL 99 thus still
    // fits the grid's 100 cells per axis.
    player.x = player.y = static_cast<int16_t>(i * game.level);
    constexpr Heading preferred[2] = {HEADING_EAST, HEADING_WEST};
    constexpr Heading otherwise[2] = {HEADING_SOUTH, HEADING_NORTH};
    // Reads the open bits, so the maze must already be generated.
    const bool preferredOpen = (game.maze[player.x][player.y] & openBitToward(preferred[i])) != 0;
    player.heading = preferredOpen ? preferred[i] : otherwise[i];
}

}  // namespace

void runLevels() {
    while (game.level <= MAX_LEVEL && game.quitState == QUIT_STATE_PLAYING) {
        generateMaze();
        locate(1, 34);
        printText(TITLE_LINE, LINE_END);
        locate(2, 34);
        printText(PLAY_CREDIT_LINE, LINE_END);
        locate(3, 37);
        printUsing("level ##", {game.level}, LINE_END);
        drawBox(150, 412, 490, 432, BLUE);
        placeOnStartCell(LEFT_PLAYER);
        placeOnStartCell(RIGHT_PLAYER);
        redrawBothViews();
        drawLivesRow();
        playMusic(LEVEL_START_TUNE);
        playLevel();
        if (game.quitState == QUIT_STATE_PLAYING) playMusic(LEVEL_CLEAR_TUNE);
        // Counts up even when the game has ended, which is why the game-over screen prints level -
        // 1.
        ++game.level;
    }
}
