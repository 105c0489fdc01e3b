// Key presses as the keyboard delivers them, and the PC scan codes of the
// keys that arrive as extended keys: character 0, then the scan code.
#pragma once

#include <cstdint>

// One key press: an ordinary key has its character code; an extended key has
// code 0 and its PC scan code.
struct KeyPress {
    uint8_t code;
    uint8_t scan;
};

// The keys the quit dialog answers to, for every host and every script.
constexpr KeyPress ESCAPE_KEY{27, 0x01};
constexpr KeyPress ENTER_KEY{13, 0x1C};
// Space, a key with no job: it ends the screens that wait for a key as any key
// does, and does nothing in play or in the quit dialog.
constexpr KeyPress ANY_KEY{' ', 0};

constexpr uint8_t SCAN_UP = 0x48;
constexpr uint8_t SCAN_LEFT = 0x4B;
constexpr uint8_t SCAN_RIGHT = 0x4D;
constexpr uint8_t SCAN_DOWN = 0x50;
constexpr uint8_t SCAN_HOME = 0x47;
constexpr uint8_t SCAN_PAGE_UP = 0x49;
constexpr uint8_t SCAN_KEYPAD_5 = 0x4C;  // the keypad's middle key with Num Lock off
constexpr uint8_t SCAN_END = 0x4F;
constexpr uint8_t SCAN_PAGE_DOWN = 0x51;
constexpr uint8_t SCAN_INSERT = 0x52;
constexpr uint8_t SCAN_DELETE = 0x53;
constexpr uint8_t SCAN_F1 = 0x3B;  // F1 to F10 in a row
