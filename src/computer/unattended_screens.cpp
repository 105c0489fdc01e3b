/*
 * Hands the key queue a wait and a key only when neither side is human, otherwise nothing.
 */
#include "computer/unattended_screens.h"

#include "platform/host/key_queue.h"

void endWaitsWithoutHumans(PlayerKind left, PlayerKind right) {
    const bool noHuman = left != PlayerKind::HUMAN && right != PlayerKind::HUMAN;
    pressKeyAfterLongWaits(noHuman ? std::optional<UnattendedKey>({UNATTENDED_WAIT_TICKS, ANY_KEY}) : std::nullopt);
}
