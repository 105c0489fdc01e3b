// What a corridor view shows in its square, read from the game state. The
// square is painted from this alone, so two views with equal pictures paint
// the same pixels.
#pragma once

#include <bitset>
#include <cstdint>

#include "containers/signed_index_array.h"
#include "maze/heading.h"
#include "view/depth_tables.h"
#include "view/open_space.h"
#include "view/opponent_figure.h"

// What stands in a cell down the corridor.
enum class Sighting : uint8_t { NOTHING, BALL, OTHER_PLAYER };

struct CorridorPicture {
    CorridorShape shape;
    // Whether the right and the left side open, at each depth to the wall's.
    std::bitset<MAX_DEPTH + 1> rightOpens;
    std::bitset<MAX_DEPTH + 1> leftOpens;
    // What stands at each depth from 1 to the wall's; nothing beyond.
    SignedIndexArray<Sighting, MAX_DEPTH + 1> seen;
    // How the other player faces where he is seen; BACK where he is not.
    Look look;

    bool operator==(const CorridorPicture&) const = default;
};

// The view of player currentPlayer, who faces heading h.
CorridorPicture corridorPictureToward(Heading h);
