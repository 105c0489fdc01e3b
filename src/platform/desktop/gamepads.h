// Gamepads through SDL's GameController API: attached and taken away at any
// time, each taken by a player as the settings say, their buttons and left
// stick turned into the key presses the game knows.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "files/input_file.h"
#include "platform/desktop/pad_choice.h"
#include "platform/host/key_queue.h"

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

// Far more than the community's mappings of every pad known; a larger file is not one.
inline constexpr InputKind PAD_MAPPINGS_INPUT{"gamepad mappings", 4 << 20};

// The mappings file that SDL_GAMECONTROLLERCONFIG_FILE names, or "". The
// pads read it as they read the settings' one, SDL not by itself.
std::string environmentMappingsFile();

class Gamepads {
public:
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads() { close(); }

    // SDL's GameController API must be up; the pads attached then arrive as
    // events. The mappings files ("": none) are added to SDL's own mappings,
    // in order; false with the reason when one cannot be read or holds none.
    bool open(const PadChoices& playersChoices, const std::vector<std::string>& mappingsFiles, std::string& error);
    void close();

    // What a pad's event stands for (nothing for other events).
    PadInput handle(const SDL_Event& event, const GamePhase& phase);

    // The player who holds the pad (its joystick instance id), or -1.
    int playerOf(SDL_JoystickID pad) const;
    // Whether a player holds a pad.
    bool anyHeld() const;

    // What changed since the last call, a line for each pad attached, lost or
    // given to another player ("PAD 1: LEFT PLAYER"), an attached pad's GUID
    // beside it for the settings; none when nothing did.
    std::vector<std::string> takeNews();

private:
    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID id;
        int number;  // as the news names it: the smallest no other pad attached has, from 1
        int player;  // -1: no one's
        int stickX = 0, stickY = 0;  // the left stick's direction: -1, 0 or 1 on each axis
    };

    void attach(int deviceIndex);
    // Pad lost: true when a player held it.
    bool detach(SDL_JoystickID id);
    // Gives free pads to the players without one, with news of each given.
    void giveFreePads();
    Pad* find(SDL_JoystickID id);
    KeyPress commandOf(const Pad& pad, std::optional<PadPush> push) const;

    PadChoices choices;
    std::vector<Pad> pads;  // in the order attached
    std::vector<std::string> news;
};
