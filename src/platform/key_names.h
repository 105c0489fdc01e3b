// The keys known by a name rather than a character: the extended keys
// (character 0 and their PC scan code) and the ordinary keys that type no
// character the eye can read. One row a key: the key press, its name in the
// runner's scripts and recordings, and its KeyboardEvent.key on a web page;
// "" where it has none there.
#pragma once

#include <string_view>

#include "platform/key_codes.h"

struct NamedKey {
    KeyPress key;
    std::string_view scriptName;
    std::string_view pageName;
};

// An ordinary key is its character alone, all the game reads of it. The
// keypad's keys with Num Lock off are the cursor keys they are then, its
// middle one "Clear" on a page.
constexpr NamedKey NAMED_KEYS[] = {
    {{0, SCAN_UP}, "Up", "ArrowUp"},
    {{0, SCAN_DOWN}, "Down", "ArrowDown"},
    {{0, SCAN_LEFT}, "Left", "ArrowLeft"},
    {{0, SCAN_RIGHT}, "Right", "ArrowRight"},
    {{0, SCAN_HOME}, "Home", "Home"},
    {{0, SCAN_END}, "End", "End"},
    {{0, SCAN_PAGE_UP}, "PageUp", "PageUp"},
    {{0, SCAN_PAGE_DOWN}, "PageDown", "PageDown"},
    {{0, SCAN_INSERT}, "Insert", "Insert"},
    {{0, SCAN_DELETE}, "Delete", "Delete"},
    {{0, SCAN_KEYPAD_5}, "Keypad5", "Clear"},
    {{0, SCAN_F1}, "F1", "F1"},
    {{0, SCAN_F1 + 1}, "F2", "F2"},
    {{0, SCAN_F1 + 2}, "F3", "F3"},
    {{0, SCAN_F1 + 3}, "F4", "F4"},
    {{0, SCAN_F1 + 4}, "F5", "F5"},
    {{0, SCAN_F1 + 5}, "F6", "F6"},
    {{0, SCAN_F1 + 6}, "F7", "F7"},
    {{0, SCAN_F1 + 7}, "F8", "F8"},
    {{0, SCAN_F1 + 8}, "F9", "F9"},
    // The page keeps F10, which pauses it.
    {{0, SCAN_F1 + 9}, "F10", ""},
    {{ESCAPE_KEY.code, 0}, "Escape", "Escape"},
    {{ENTER_KEY.code, 0}, "Enter", "Enter"},
    {{' ', 0}, "Space", ""},
    {{8, 0}, "", "Backspace"},
    {{9, 0}, "", "Tab"},
};
