// Each service back to how a run begins; resetServices calls them all.
#pragma once

void resetKeyQueue();
void resetPolling();
void resetScreen();
void resetText();  // also on every change of the screen mode
void resetRandom();
void resetSound();
