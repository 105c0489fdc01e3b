// The polling rule, shared by the clock and the keyboard: a game that reads the
// clock twice within one tick, or finds the keyboard empty twice in a row, is
// watching it, and the next such read lets time run to the next tick, as a real
// clock would have moved on by then. A clock read or a key ends a run of empty
// keyboard reads.
#pragma once

#include <cstdint>

// Whether the clock has been read twice within the tick already.
bool clockWatched(int64_t tick);
void countClockRead(int64_t tick);

// Whether the keyboard has been found empty twice in a row.
bool keyboardWatched();
void countEmptyKeyRead();
void countKey();
