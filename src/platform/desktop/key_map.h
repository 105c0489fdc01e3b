// The keyboard as the game knows it: SDL's key events turned into key presses.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/desktop/player_keys.h"
#include "platform/host/key_queue.h"

// The key press that a key-down event stands for. Printable characters are not
// among them: they come from text input, so that the layout and Shift count.
std::optional<KeyPress> keyDownPress(const SDL_Keysym& key);

// Return and the keypad's Enter: Enter to the game, and Alt+Enter to the window.
bool isEnterKey(SDL_Scancode key);

// Pause and F10: the keys that pause the game, kept by the host.
bool isPauseKey(SDL_Scancode key);

// Shift, Ctrl, Alt and the logo keys, which type nothing by themselves.
bool isModifier(SDL_Scancode key);

// The key press of one character of text input: the printable ASCII ones.
std::optional<KeyPress> textPress(char character);

// Key events in the order SDL delivers them, turned into the game's presses.
// The players' keys are read by position: their command arrives whatever the
// layout, Caps Lock or Shift, and the text such a key types is dropped, so
// that it never arrives twice. Every other key arrives as it types, but for
// the game key of a command the settings moved to another key: that command
// comes from its new key alone, and any other key that would give it, its old
// key first, gives ANY_KEY.
class KeyReader {
public:
    explicit KeyReader(const KeyBindings& playersKeys = DEFAULT_KEY_BINDINGS);

    std::optional<KeyPress> keyDown(const SDL_Keysym& key);
    // The host kept a key-down for itself: the text it types is not the game's either.
    void keyTaken() { textOfKeyDue = true; }
    std::vector<KeyPress> text(const char* typed);
    // SDL sends a key's text right behind its key-down; any other event in
    // between means the key typed none.
    void otherEvent() { textOfKeyDue = false; }

private:
    KeyPress unlessMoved(KeyPress press) const;

    KeyBindings bindings;
    std::vector<KeyPress> movedCommands;  // the game keys of the commands moved to another key
    bool textOfKeyDue = false;
};
