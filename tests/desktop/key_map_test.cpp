// The keyboard as the game knows it: which key presses come from key-down
// events, which from text, and what they are.
#include "platform/desktop/key_map.h"
#include "test_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct KeyDownCase {
    const char* name;
    SDL_Scancode key;
    Uint16 mod;
    int code;  // -1: not delivered from the key-down event
    int scan;
};

SDL_Keysym keysym(SDL_Scancode key, Uint16 mod) {
    SDL_Keysym k{};
    k.scancode = key;
    k.mod = mod;
    return k;
}

}  // namespace

TEST(DesktopKeyMap, KeyDownEventsGiveControlAndExtendedKeysOnly) {
    const KeyDownCase cases[] = {
        {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, 13, 0x1C},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NUM, 13, 0x1C},
        {"Escape", SDL_SCANCODE_ESCAPE, KMOD_NONE, 27, 0x01},
        {"Backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, 8, 0x0E},
        {"Tab", SDL_SCANCODE_TAB, KMOD_LSHIFT, 9, 0x0F},
        {"Up", SDL_SCANCODE_UP, KMOD_NONE, 0, 0x48},
        {"Left", SDL_SCANCODE_LEFT, KMOD_NONE, 0, 0x4B},
        {"Right", SDL_SCANCODE_RIGHT, KMOD_NUM, 0, 0x4D},
        {"Down", SDL_SCANCODE_DOWN, KMOD_LSHIFT, 0, 0x50},
        {"Home", SDL_SCANCODE_HOME, KMOD_NONE, 0, 0x47},
        {"End", SDL_SCANCODE_END, KMOD_NONE, 0, 0x4F},
        {"Page Up", SDL_SCANCODE_PAGEUP, KMOD_NONE, 0, 0x49},
        {"Page Down", SDL_SCANCODE_PAGEDOWN, KMOD_NONE, 0, 0x51},
        {"Insert", SDL_SCANCODE_INSERT, KMOD_NONE, 0, 0x52},
        {"Delete", SDL_SCANCODE_DELETE, KMOD_NONE, 0, 0x53},
        {"F1", SDL_SCANCODE_F1, KMOD_NONE, 0, 0x3B},
        {"F9", SDL_SCANCODE_F9, KMOD_NONE, 0, 0x43},
        {"keypad 8, Num Lock off", SDL_SCANCODE_KP_8, KMOD_NONE, 0, 0x48},
        {"keypad 5, Num Lock off", SDL_SCANCODE_KP_5, KMOD_NONE, 0, 0x4C},
        {"keypad point, Num Lock off", SDL_SCANCODE_KP_PERIOD, KMOD_NONE, 0, 0x53},
        // These type text, and are taken from it alone: never twice.
        {"keypad 8, Num Lock on", SDL_SCANCODE_KP_8, KMOD_NUM, -1, 0},
        {"keypad +", SDL_SCANCODE_KP_PLUS, KMOD_NONE, -1, 0},
        {"keypad -", SDL_SCANCODE_KP_MINUS, KMOD_NUM, -1, 0},
        {"a", SDL_SCANCODE_A, KMOD_NONE, -1, 0},
        {"Shift+h", SDL_SCANCODE_H, KMOD_LSHIFT, -1, 0},
        {"space", SDL_SCANCODE_SPACE, KMOD_NONE, -1, 0},
        // Not keys of the game's keyboard.
        {"F12", SDL_SCANCODE_F12, KMOD_NONE, -1, 0},
        {"F10, which pauses", SDL_SCANCODE_F10, KMOD_NONE, -1, 0},
        {"Shift alone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, -1, 0},
    };
    for (const KeyDownCase& c : cases) {
        const auto press = keyDownPress(keysym(c.key, c.mod));
        if (c.code < 0) {
            EXPECT_FALSE(press) << c.name;
            continue;
        }
        ASSERT_TRUE(press) << c.name;
        EXPECT_EQ(press->code, c.code) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(press->scan, c.scan) << c.name;
        }
    }
}

TEST(DesktopKeyMap, TextGivesItsPrintableCharactersAsTyped) {
    for (char c : std::string_view("aHd+-~ 0")) {
        const auto press = textPress(c);
        ASSERT_TRUE(press) << c;
        EXPECT_EQ(press->code, static_cast<uint8_t>(c));
    }
    for (char c : {'\x7f', '\r', '\x1b', '\xc3', '\xa9'}) EXPECT_FALSE(textPress(c)) << int(c);
}

namespace {

// One key as a layout makes SDL report it: its position, the modifiers, and
// the text it types (none for a key that types nothing).
struct TypedKey {
    SDL_Scancode position;
    Uint16 mod;
    const char* text;
};

std::string presses(KeyReader& reader, const std::vector<TypedKey>& keys) {
    std::vector<KeyPress> out;
    for (const TypedKey& key : keys) {
        if (auto press = reader.keyDown(keysym(key.position, key.mod))) out.push_back(*press);
        if (key.text)
            for (KeyPress p : reader.text(key.text)) out.push_back(p);
        reader.otherEvent();  // the key-up
    }
    return keysText(out);
}

}  // namespace

TEST(DesktopKeyReader, ThePlayersKeysGiveTheirCommandsWhateverTheLayoutCapsLockOrShift) {
    struct Case {
        const char* name;
        std::vector<TypedKey> keys;
        const char* expected;
    };
    const Case cases[] = {
        {"US layout", {{SDL_SCANCODE_W, 0, "w"}, {SDL_SCANCODE_A, 0, "a"}, {SDL_SCANCODE_S, 0, "s"}, {SDL_SCANCODE_D, 0, "d"}},
         "wasd"},
        // French AZERTY: the keys at W, A, S, D type z, q, s, d.
        {"AZERTY", {{SDL_SCANCODE_W, 0, "z"}, {SDL_SCANCODE_A, 0, "q"}, {SDL_SCANCODE_S, 0, "s"}, {SDL_SCANCODE_D, 0, "d"}},
         "wasd"},
        // Dvorak, where the W, S and D keys type a comma, o and e.
        {"Dvorak", {{SDL_SCANCODE_W, 0, ","}, {SDL_SCANCODE_S, 0, "o"}, {SDL_SCANCODE_D, 0, "e"}}, "wsd"},
        {"Caps Lock", {{SDL_SCANCODE_W, KMOD_CAPS, "W"}, {SDL_SCANCODE_A, KMOD_CAPS, "A"}}, "wa"},
        {"Shift", {{SDL_SCANCODE_D, KMOD_LSHIFT, "D"}, {SDL_SCANCODE_S, KMOD_RSHIFT, "S"}}, "ds"},
        {"arrows with Shift", {{SDL_SCANCODE_UP, KMOD_LSHIFT, nullptr}, {SDL_SCANCODE_LEFT, 0, nullptr}}, "<72><75>"},
        // The other keys type what the layout says, Shift and all.
        {"Shift+h types H", {{SDL_SCANCODE_H, KMOD_LSHIFT, "H"}}, "H"},
        {"AZERTY's a and z keys type a and w", {{SDL_SCANCODE_Q, 0, "a"}, {SDL_SCANCODE_Z, 0, "w"}}, "aw"},
        {"plus with Shift", {{SDL_SCANCODE_EQUALS, KMOD_LSHIFT, "+"}, {SDL_SCANCODE_KP_MINUS, 0, "-"}}, "+-"},
        {"Escape and Enter", {{SDL_SCANCODE_ESCAPE, 0, nullptr}, {SDL_SCANCODE_RETURN, 0, nullptr}}, "\x1b\r"},
        // A player's key that types nothing does not swallow the next key's text.
        {"arrow then letter", {{SDL_SCANCODE_RIGHT, 0, nullptr}, {SDL_SCANCODE_Y, 0, "y"}}, "<77>y"},
    };
    for (const Case& c : cases) {
        KeyReader reader;
        EXPECT_EQ(presses(reader, c.keys), c.expected) << c.name;
    }
}

TEST(DesktopKeyReader, BoundKeysFollowTheBindingAndTheirOldKeysNoLongerGiveTheCommand) {
    KeyBindings bindings = DEFAULT_KEY_BINDINGS;
    // The right player on I J K L: L turns right, J left, K back, I bites.
    bindings[commandRow(RIGHT_PLAYER, CMD_TURN_RIGHT)] = SDL_SCANCODE_L;
    bindings[commandRow(RIGHT_PLAYER, CMD_TURN_LEFT)] = SDL_SCANCODE_J;
    bindings[commandRow(RIGHT_PLAYER, CMD_TURN_BACK)] = SDL_SCANCODE_K;
    bindings[commandRow(RIGHT_PLAYER, CMD_BITE)] = SDL_SCANCODE_I;
    // The left player's bite on Q, his turns left where they were.
    bindings[commandRow(LEFT_PLAYER, CMD_BITE)] = SDL_SCANCODE_Q;
    struct Case {
        const char* name;
        std::vector<TypedKey> keys;
        const char* expected;
    };
    const Case cases[] = {
        {"the new keys", {{SDL_SCANCODE_I, 0, "i"}, {SDL_SCANCODE_J, KMOD_CAPS, "J"}, {SDL_SCANCODE_K, 0, "k"},
                          {SDL_SCANCODE_L, 0, "l"}, {SDL_SCANCODE_Q, 0, "q"}},
         "<72><75><80><77>w"},
        // The old keys, and every other key that gave the moved commands, type a
        // key with no job: it still ends a screen that waits for a key.
        {"the arrows", {{SDL_SCANCODE_UP, 0, nullptr}, {SDL_SCANCODE_LEFT, KMOD_LSHIFT, nullptr},
                        {SDL_SCANCODE_DOWN, 0, nullptr}, {SDL_SCANCODE_RIGHT, 0, nullptr}},
         "    "},
        {"the keypad's arrows, Num Lock off", {{SDL_SCANCODE_KP_8, 0, nullptr}, {SDL_SCANCODE_KP_6, 0, nullptr}}, "  "},
        {"the old bite key", {{SDL_SCANCODE_W, 0, "w"}}, " "},
        {"a w typed by another layout's key", {{SDL_SCANCODE_Z, 0, "w"}}, " "},
        // The commands not moved, the other keys, and the game's own reading
        // of H, K, M and P as the arrows, stay as they were.
        {"the left player's turns", {{SDL_SCANCODE_A, 0, "a"}, {SDL_SCANCODE_S, 0, "s"}, {SDL_SCANCODE_D, 0, "d"}}, "asd"},
        {"other keys", {{SDL_SCANCODE_HOME, 0, nullptr}, {SDL_SCANCODE_KP_PLUS, 0, "+"}, {SDL_SCANCODE_ESCAPE, 0, nullptr}},
         "<71>+\x1b"},
        {"Shift+h and Shift+p", {{SDL_SCANCODE_H, KMOD_LSHIFT, "H"}, {SDL_SCANCODE_P, KMOD_LSHIFT, "P"}}, "HP"},
    };
    for (const Case& c : cases) {
        KeyReader reader(bindings);
        EXPECT_EQ(presses(reader, c.keys), c.expected) << c.name;
    }
    // With the keys where the key chart shows them, nothing is moved.
    KeyReader unmoved;
    EXPECT_EQ(presses(unmoved, {{SDL_SCANCODE_UP, 0, nullptr}, {SDL_SCANCODE_W, 0, "w"}}), "<72>w");
}

TEST(DesktopKeyReader, AKeyTheHostKeepsTypesNothingForTheGame) {
    KeyReader reader;
    reader.keyDown(keysym(SDL_SCANCODE_G, 0));
    reader.keyTaken();
    EXPECT_TRUE(reader.text("g").empty());
    // Only that key's text: the next key types again.
    reader.otherEvent();
    ASSERT_TRUE(!reader.keyDown(keysym(SDL_SCANCODE_G, 0)));
    EXPECT_EQ(reader.text("g").size(), 1u);
}
