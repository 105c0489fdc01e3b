// What every kind reads off its memory as it chooses: itself, where it
// believes the other player is and faces, and the rules every kind keeps
// about biting.
#pragma once

#include <optional>

#include "computer/mind.h"

struct Senses {
    const PlayerState& me;
    Cell here, there;
    std::optional<int16_t> seenAhead;  // his depth straight ahead, through passages it knows open
    bool onHisStart;                   // he stands on his start cell
    bool nearHisStart;                 // within a few steps of it, where none hunts him
};

Senses senseOf(const Mind& mind);

// He stands right ahead, off his start cell, and it has eaten a ball since it
// last bit him or he bars its way to every ball: it bites. After a bite it
// goes on with the level, and one sent back to his start cell is left alone
// there: no kind lies in wait.
bool canBite(Mind& mind, const Senses& s);

// Whether it may set off toward h from its own cell: a way it knows open, or
// a look behind, where it cannot see, and a turn back is always made.
bool waySeenOrBehind(const Mind& mind, const Senses& s, Heading h);

// The cell he faces, next to him, when it believes it knows the way he faces:
// the one cell where he can bite at once, unless it knows him to face a wall.
std::optional<Cell> hisMouth(const Mind& mind, const Senses& s);

// A few steps from him (as far as its kind hunts), free to bite him and not
// kept from the balls too long: the steps to him go into mind.toBalls, so
// that it walks up to him as to a ball.
bool measuresWayUpToHim(Mind& mind, const Senses& s);
