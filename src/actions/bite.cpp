#include "actions/bite.h"

#include "actions/lives_row.h"
#include "maze/game_state.h"
#include "platform/colours.h"
#include "platform/draw.h"
#include "platform/sound.h"
#include "view/depth_tables.h"

// The red box stays over the victim's view until that view is drawn again.
void applyBite() {
    const int16_t victim = static_cast<int16_t>(1 - game.currentPlayer);
    const int16_t halfX = halfScreenLeft(victim);
    fillBox(static_cast<int16_t>(perspective.leftX[0] + halfX), perspective.topY[0],
            static_cast<int16_t>(perspective.rightX[0] + halfX), perspective.bottomY[0], RED);
    PlayerState& bitten = game.players[victim];
    bitten.x = bitten.y = static_cast<int16_t>(victim * game.level);
    --bitten.lives;
    if (bitten.lives == 0) game.quitState = QUIT_STATE_OVER;
    playMusic(BITE_TUNE);
    drawLivesRow();
}
