// The keyboard as the game knows it: which key presses come from key-down
// events, which from text, and what they are.
#include "platform/desktop/key_map.h"

#include <gtest/gtest.h>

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
        {"F10", SDL_SCANCODE_F10, KMOD_NONE, 0, 0x44},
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
