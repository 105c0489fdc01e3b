/*
 * Starts a run afresh through each service's own reset.
 */
#include "platform/host/run_reset.h"

#include "platform/internal/resets.h"

void resetServices() {
    resetKeyQueue();
    resetPolling();
    resetScreen();
    resetText();
    resetRandom();
    resetSound();
}
