// Gamepads through SDL's GameController API, by the pads' rules: attached and
// taken away at any time, each taken by a player as the settings say, their
// buttons and left stick turned into the key presses the game knows.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "files/input_file.h"
#include "platform/pads/pad_rules.h"

// Far more than the community's mappings of every pad known; a larger file is not one.
inline constexpr InputKind PAD_MAPPINGS_INPUT{"gamepad mappings", 4 << 20};

// The mappings file that SDL_GAMECONTROLLERCONFIG_FILE names, or "". The
// pads read it as they read the settings' one, SDL not by itself.
std::string environmentMappingsFile();

// A pad's make as the rules and the settings keep it, from SDL's GUID, and back.
PadMake padMakeOf(const SDL_JoystickGUID& guid);
SDL_JoystickGUID sdlGuidOf(const PadMake& make);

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
    int playerOf(SDL_JoystickID pad) const { return rules.playerOf(pad); }
    // Whether a player holds a pad.
    bool anyHeld() const { return rules.anyHeld(); }

    // What changed since the last call, a line for each pad attached, lost or
    // given to another player ("PAD 1: LEFT PLAYER"), an attached pad's GUID
    // beside it for the settings; none when nothing did.
    std::vector<std::string> takeNews();

private:
    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID id;
    };

    PadInput attach(int deviceIndex);
    PadInput detach(SDL_JoystickID id, const GamePhase& phase);
    void tell(const std::vector<PadNews>& padNews);

    PadRules rules;
    std::vector<Pad> pads;
    std::vector<std::string> news;
};
