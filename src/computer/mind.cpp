#include "computer/mind.h"

void Mind::beginLevel() {
    const auto stream = static_cast<uint32_t>(game.level * 2 + player + 1);
    random = RandomStream(randomSeedBits() ^ (stream * 0x2545F491u));
    graph.build();
    visits.assign(graph.cellCount(), 0);
    lastCell.reset();
    turnsInCell = 0;
    livesBefore = game.players[player].lives;
    scoreBefore = game.players[player].score;
    turnsHungry = 0;
    otherCellBefore.reset();
    cellAfterChoice.reset();
    otherHeading.reset();
}

PlayerCommand chooseCommand(Mind& mind) {
    switch (mind.kind) {
    case PlayerKind::WANDERER: return chooseAsWanderer(mind);
    case PlayerKind::EATER: return chooseAsEater(mind);
    case PlayerKind::HUNTER: return chooseAsHunter(mind);
    case PlayerKind::HUMAN: break;
    }
    return CMD_NONE;
}
