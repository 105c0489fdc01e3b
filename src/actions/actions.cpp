#include "actions/actions.h"

#include <optional>

#include "actions/bite.h"
#include "maze/game_state.h"
#include "maze/heading.h"
#include "platform/sound.h"
#include "view/corridor_view.h"

namespace {

// The heading a pending turn leads to, if this cell allows it now: a turn to
// either side needs the passage on that side, a turn back is always possible.
std::optional<Heading> turnAllowed(PlayerCommand command, int16_t cell, Heading facing) {
    if (command == CMD_TURN_BACK) return backOf(facing);
    Heading side = 0;
    if (command == CMD_TURN_RIGHT) side = rightOf(facing);
    if (command == CMD_TURN_LEFT) side = leftOf(facing);
    if (side != 0 && (cell & openBitToward(side)) != 0) return side;
    return std::nullopt;
}

// The last ball of a level always leaves a multiple of BALLS_PER_SPEED_UP.
void eatBallUnder(PlayerState& player) {
    int16_t& cell = game.maze[player.x][player.y];
    if ((cell & CELL_BALL) == 0) return;
    cell = static_cast<int16_t>(cell & ~CELL_BALL);
    ++player.score;
    --game.ballsLeft;
    if (game.ballsLeft % BALLS_PER_SPEED_UP == 0 && game.stepDelay > 0) {
        --game.stepDelay;
        playMusic(SPEED_UP_TUNE);
    } else {
        playMusic(BALL_TUNE);
    }
}

}  // namespace

// Turns come first, even with a wall or the other player ahead; a side turn
// that this cell does not allow stays pending while he walks on.
void actToward(Heading facing) {
    PlayerState& player = game.players[game.currentPlayer];
    const PlayerState& other = game.players[1 - game.currentPlayer];
    const int16_t cell = game.maze[player.x][player.y];
    if (const std::optional<Heading> turnTo = turnAllowed(player.command, cell, facing)) {
        player.command = CMD_NONE;
        player.heading = *turnTo;
    } else if ((cell & openBitToward(facing)) != 0) {
        const GridStep ahead = stepToward(facing);
        const auto aheadX = static_cast<int16_t>(player.x + ahead.x);
        const auto aheadY = static_cast<int16_t>(player.y + ahead.y);
        if (other.x == aheadX && other.y == aheadY) {
            // He never walks into the other player: he bites or waits.
            if (player.command == CMD_BITE) {
                player.command = CMD_NONE;
                applyBite();
            }
        } else {
            player.x = aheadX;
            player.y = aheadY;
            eatBallUnder(player);
        }
    }
    drawViewToward(player.heading);
}

void actEast() { actToward(HEADING_EAST); }
void actSouth() { actToward(HEADING_SOUTH); }
void actWest() { actToward(HEADING_WEST); }
void actNorth() { actToward(HEADING_NORTH); }
