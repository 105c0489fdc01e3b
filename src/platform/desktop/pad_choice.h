// Which gamepad a player takes.
#pragma once

#include <SDL.h>

#include "containers/signed_index_array.h"
#include "platform/player_commands.h"

struct PadChoice {
    enum Kind {
        NEXT,     // the next pad attached that no one has taken, in the order attached
        NONE,     // no pad: this player plays on the keyboard only
        OF_KIND,  // the first pad attached of the kind that guid names (SDL's id of a pad's make)
    };
    Kind kind = NEXT;
    SDL_JoystickGUID guid{};
};

using PadChoices = SignedIndexArray<PadChoice, PLAYER_COUNT>;
