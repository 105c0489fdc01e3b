#include "actions/bite.h"

#include "actions/lives_row.h"
#include "maze/game_state.h"
#include "platform/colours.h"
#include "platform/draw.h"
#include "platform/sound.h"
#include "view/view_square.h"

// The red box stays over the victim's view until that view is drawn again.
void applyBite() {
    const int16_t victim = static_cast<int16_t>(1 - game.currentPlayer);
    const ScreenBox square = viewSquare(victim);
    fillBox(square.left, square.top, square.right, square.bottom, RED);
    PlayerState& bitten = game.players[victim];
    bitten.x = bitten.y = static_cast<int16_t>(victim * game.level);
    --bitten.lives;
    if (bitten.lives == 0) game.quitState = QUIT_STATE_OVER;
    playMusic(BITE_TUNE);
    drawLivesRow();
}
