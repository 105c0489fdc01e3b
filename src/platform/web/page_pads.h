// Gamepads through the browser's Gamepad API, in its standard layout: the
// first pad goes to the left player, the second to the right one, each kept
// until it is taken away; their buttons and left stick turned into the key
// presses the game knows, by the desktop's rules.
#pragma once

#include <optional>
#include <vector>

#include "platform/host/key_queue.h"
#include "platform/player_commands.h"
#include "platform/web/page_link.h"

// What the pads need to know of the game: the quit dialog's answers, and
// whether losing a pad must pause the game.
struct GamePhase {
    bool inPlay = false;
    bool quitDialogOpen = false;
};

// What a pad's event asks of the host.
struct PadInput {
    std::vector<KeyPress> keys;  // for the game, in order
    bool pause = false;          // Back (Select) pressed, or a player's pad lost in play
};

class PagePads {
public:
    // Sides the computer plays take no pad.
    void keepFrom(int16_t player) { noPad[player] = true; }

    // What a pad event ("pad-on", "pad-off", "pad") stands for.
    PadInput handle(const PageEvent& event, const GamePhase& phase);

private:
    struct Pad {
        int index;   // the browser's
        int16_t player;  // -1: no one's
        int stickX = 0, stickY = 0;  // the left stick's direction: -1, 0 or 1 on each axis
    };

    Pad* find(int index);
    void giveFreePads();
    KeyPress commandOf(const Pad& pad, std::optional<PadPush> push) const;

    SignedIndexArray<bool, PLAYER_COUNT> noPad{};
    std::vector<Pad> pads;  // in the order attached
};
