// The gamepads' rules, for every host that has pads: which pad drives which
// player as pads are attached and taken away at any time, their buttons and
// left stick as the key presses the game knows, Back's pause and the quit
// dialog's answers. A host tells them of its pads in these terms.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "containers/signed_index_array.h"
#include "platform/key_codes.h"
#include "platform/player_commands.h"

// A pad's make, as the settings name it: 16 bytes (SDL's GUID on the desktop).
using PadMake = std::array<uint8_t, 16>;

// Which pad a player takes.
struct PadChoice {
    enum Kind {
        NEXT,     // the next pad attached that no one has taken, in the order attached
        NONE,     // no pad: this player plays on the keyboard only
        OF_KIND,  // the first pad attached of the make given
    };
    Kind kind = NEXT;
    PadMake make{};
};

using PadChoices = SignedIndexArray<PadChoice, PLAYER_COUNT>;

// What the pads need to know of the game: the quit dialog's answers, and
// whether losing a pad must pause the game.
struct GamePhase {
    bool inPlay = false;
    bool quitDialogOpen = false;
};

// A pad given to a player, left to no one, or unplugged, as a host may tell it.
struct PadNews {
    int number;      // the smallest number that no other pad attached has, from 1
    int16_t player;  // -1: no one's
    bool unplugged;
};

// What a pad's coming, going, press or push asks of the host.
struct PadInput {
    std::vector<KeyPress> keys;  // for the game, in order
    bool pause = false;          // Back (Select) pressed, or a player's pad lost in play
    std::vector<PadNews> news;   // in order: the pad attached or unplugged first
};

// The buttons the rules tell apart, by their place on an Xbox-like pad.
enum class PadButton {
    SOUTH,  // A on an Xbox pad
    EAST,   // B
    NORTH,  // Y
    LEFT_SHOULDER,
    RIGHT_SHOULDER,
    BACK,
    START,
    DPAD_UP,
    DPAD_DOWN,
    DPAD_LEFT,
    DPAD_RIGHT,
    OTHER,  // any other: it only ends the screens that wait for a key
};

// The left stick's axes; the y axis grows downward.
enum class PadAxis { X, Y };

class PadRules {
public:
    explicit PadRules(const PadChoices& playersChoices = {}) : choices(playersChoices) {}
    // A side the computer plays takes no pad, for instance.
    void choose(int16_t player, const PadChoice& choice) { choices[player] = choice; }

    // A pad attached, by the host's id for it; one known already changes nothing.
    PadInput attach(int id, const PadMake& make = {});
    // A pad taken away: a player's, in play, pauses the game.
    PadInput detach(int id, const GamePhase& phase);
    // A button pressed; the stick moved to a position from -1 to 1.
    PadInput press(int id, PadButton button, const GamePhase& phase) const;
    PadInput move(int id, PadAxis axis, double position, const GamePhase& phase);

    // The player who holds the pad, or -1; whether a player holds one.
    int16_t playerOf(int id) const;
    bool anyHeld() const;
    void clear() { pads.clear(); }

private:
    struct Pad {
        int id;
        PadMake make;
        int number;
        int16_t player;  // -1: no one's
        int stickX = 0, stickY = 0;  // the left stick's direction: -1, 0 or 1 on each axis
    };

    Pad* find(int id);
    const Pad* find(int id) const;
    // Gives free pads to the players without one, with news of each given.
    void giveFreePads(std::vector<PadNews>& news);
    KeyPress commandOf(const Pad& pad, std::optional<PadPush> push) const;

    PadChoices choices;
    std::vector<Pad> pads;  // in the order attached
};
