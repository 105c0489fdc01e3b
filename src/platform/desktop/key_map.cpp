/*
 * Turns SDL's key and text events into the game's key presses, each a character code with a PC
 * scan code. Keys that type no text are answered at key-down, while characters wait for the text
 * event that follows. KeyReader lays the player's bindings over this: a bound key gives its
 * command at key-down and the text it types is then dropped. For that, keyDown and text must be
 * called in the order of SDL's events.
 */
#include "platform/desktop/key_map.h"

#include "platform/key_codes.h"

namespace {

struct ScanCodeOf {
    SDL_Scancode key;
    uint8_t pcScanCode;
};

// Keys with no character of their own: code 0 and the PC keyboard's scan code.
// F10 pauses the game instead.
constexpr ScanCodeOf EXTENDED_KEYS[] = {
    {SDL_SCANCODE_UP, SCAN_UP},
    {SDL_SCANCODE_DOWN, SCAN_DOWN},
    {SDL_SCANCODE_LEFT, SCAN_LEFT},
    {SDL_SCANCODE_RIGHT, SCAN_RIGHT},
    {SDL_SCANCODE_HOME, SCAN_HOME},
    {SDL_SCANCODE_END, SCAN_END},
    {SDL_SCANCODE_PAGEUP, SCAN_PAGE_UP},
    {SDL_SCANCODE_PAGEDOWN, SCAN_PAGE_DOWN},
    {SDL_SCANCODE_INSERT, SCAN_INSERT},
    {SDL_SCANCODE_DELETE, SCAN_DELETE},
    {SDL_SCANCODE_F1, SCAN_F1},
    {SDL_SCANCODE_F2, SCAN_F1 + 1},
    {SDL_SCANCODE_F3, SCAN_F1 + 2},
    {SDL_SCANCODE_F4, SCAN_F1 + 3},
    {SDL_SCANCODE_F5, SCAN_F1 + 4},
    {SDL_SCANCODE_F6, SCAN_F1 + 5},
    {SDL_SCANCODE_F7, SCAN_F1 + 6},
    {SDL_SCANCODE_F8, SCAN_F1 + 7},
    {SDL_SCANCODE_F9, SCAN_F1 + 8},
};

// With Num Lock off the keypad's digits and point are the cursor keys; with it
// on they type their characters, which arrive as text.
constexpr ScanCodeOf KEYPAD_CURSOR_KEYS[] = {
    {SDL_SCANCODE_KP_7, SCAN_HOME},     {SDL_SCANCODE_KP_8, SCAN_UP},        {SDL_SCANCODE_KP_9, SCAN_PAGE_UP},
    {SDL_SCANCODE_KP_4, SCAN_LEFT},     {SDL_SCANCODE_KP_5, SCAN_KEYPAD_5},  {SDL_SCANCODE_KP_6, SCAN_RIGHT},
    {SDL_SCANCODE_KP_1, SCAN_END},      {SDL_SCANCODE_KP_2, SCAN_DOWN},      {SDL_SCANCODE_KP_3, SCAN_PAGE_DOWN},
    {SDL_SCANCODE_KP_0, SCAN_INSERT},   {SDL_SCANCODE_KP_PERIOD, SCAN_DELETE},
};

// Taken as auto because the two tables differ in length, and so in type.
std::optional<KeyPress> lookUp(const auto& table, SDL_Scancode key) {
    for (const ScanCodeOf& entry : table)
        if (entry.key == key) return KeyPress{0, entry.pcScanCode};
    return std::nullopt;
}

}  // namespace

// Nothing returned means that the key either types text, which comes by textPress, or has no use
// here.
std::optional<KeyPress> keyDownPress(const SDL_Keysym& key) {
    // Control keys type no text; their character codes come from here.
    if (isEnterKey(key.scancode)) return ENTER_KEY;
    switch (key.scancode) {
    case SDL_SCANCODE_ESCAPE: return ESCAPE_KEY;
    case SDL_SCANCODE_BACKSPACE: return KeyPress{8, 0x0E};
    case SDL_SCANCODE_TAB: return KeyPress{9, 0x0F};
    default: break;
    }
    if (auto press = lookUp(EXTENDED_KEYS, key.scancode)) return press;
    // With Num Lock on, a keypad digit must give nothing here, or it would count twice: as a
    // cursor key and as its text.
    if ((key.mod & KMOD_NUM) == 0) return lookUp(KEYPAD_CURSOR_KEYS, key.scancode);
    return std::nullopt;
}

bool isEnterKey(SDL_Scancode key) { return key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER; }

bool isPauseKey(SDL_Scancode key) { return key == SDL_SCANCODE_PAUSE || key == SDL_SCANCODE_F10; }

// SDL numbers the left and right Ctrl, Shift, Alt and GUI keys in one unbroken run; Caps Lock and
// Num Lock lie outside it.
bool isModifier(SDL_Scancode key) { return key >= SDL_SCANCODE_LCTRL && key <= SDL_SCANCODE_RGUI; }

std::optional<KeyPress> textPress(char character) {
    // Unsigned first, as bytes above 0x7F may be negative in a char. SDL's text is UTF-8: an é
    // arrives as C3 A9, and both bytes are refused.
    const auto code = static_cast<unsigned char>(character);
    if (code < 0x20 || code > 0x7E) return std::nullopt;
    return KeyPress{code, 0};
}

// Only commands bound away from their default are listed, so with the default bindings unlessMoved
// changes nothing.
KeyReader::KeyReader(const KeyBindings& playersKeys) : bindings(playersKeys) {
    for (std::size_t row = 0; row < PLAYER_COMMAND_COUNT; ++row)
        if (bindings[row] != DEFAULT_KEY_BINDINGS[row]) movedCommands.push_back(PLAYER_COMMANDS[row].gameKey);
}

// The key a command was moved away from must no longer give that command, so its press becomes
// ANY_KEY. Code and scan code must both match.
KeyPress KeyReader::unlessMoved(KeyPress press) const {
    for (const KeyPress moved : movedCommands)
        if (press.code == moved.code && press.scan == moved.scan) return ANY_KEY;
    return press;
}

std::optional<KeyPress> KeyReader::keyDown(const SDL_Keysym& key) {
    // Cleared at each key-down: a bound arrow key types no text, and its leftover flag would
    // swallow the next key's character.
    textOfKeyDue = false;
    // Bindings come before the fixed keys, and their result skips unlessMoved, which would turn a
    // moved command into ANY_KEY. If two rows share a key, the first wins.
    for (std::size_t row = 0; row < PLAYER_COMMAND_COUNT; ++row)
        if (bindings[row] == key.scancode) {
            textOfKeyDue = true;
            return PLAYER_COMMANDS[row].gameKey;
        }
    if (auto press = keyDownPress(key)) return unlessMoved(*press);
    return std::nullopt;
}

std::vector<KeyPress> KeyReader::text(const char* typed) {
    std::vector<KeyPress> presses;
    if (!textOfKeyDue)
        for (const char* c = typed; *c; ++c)
            if (auto press = textPress(*c)) presses.push_back(unlessMoved(*press));
    // One key-down drops one text event at most; a repeating bound key sets the flag anew with
    // each repeat.
    textOfKeyDue = false;
    return presses;
}
