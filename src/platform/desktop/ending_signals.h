// SIGINT and SIGTERM end the game as closing the window does, and the exit
// status tells which it was.
#pragma once

// SDL turns the signals into a quit event, where they are not ignored (as a
// shell ignores SIGINT for a program it starts in the background); its
// handlers are chained behind ones that note which signal it was. Called once
// SDL's video is up.
void noteEndingSignals();

// The ending signal caught last, or 0.
int endingSignalCaught();
