// Gamepads through SDL's GameController API: attached and taken away at any
// time, each taken by a player as the settings say, their buttons and left
// stick turned into the key presses the game knows.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/pad_choice.h"
#include "platform/host/key_queue.h"

// What the pads need to know of the game: the quit dialog's answers, and
// whether losing a pad must open the dialog.
struct GamePhase {
    bool inPlay = false;
    bool quitDialogOpen = false;
};

class Gamepads {
public:
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads() { close(); }

    // SDL's GameController API must be up; the pads attached then arrive as
    // events. The mappings file ("": none) is added to SDL's own mappings;
    // false with the reason when it cannot be read.
    bool open(const PadChoices& playersChoices, const std::string& mappingsFile, std::string& error);
    void close();

    // The key presses that a pad's event stands for (none for other events).
    std::vector<KeyPress> handle(const SDL_Event& event, const GamePhase& phase);

    // The player who holds the pad (its joystick instance id), or -1.
    int playerOf(SDL_JoystickID pad) const;

private:
    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID id;
        int player;  // -1: no one's
        int stickX = 0, stickY = 0;  // the left stick's direction: -1, 0 or 1 on each axis
    };

    void attach(int deviceIndex);
    // Pad lost: true when a player held it.
    bool detach(SDL_JoystickID id);
    void giveFreePads();
    Pad* find(SDL_JoystickID id);
    KeyPress commandOf(const Pad& pad, std::optional<PadPush> push) const;

    PadChoices choices;
    std::vector<Pad> pads;  // in the order attached
};
