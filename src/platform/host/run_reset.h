// For tests, which run the game many times in one process.
#pragma once

// Every service as a run begins: an empty key queue, no polling history, the
// text screen cleared, the text state, the random sequence and the tune
// settings at their starting values.
void resetServices();
