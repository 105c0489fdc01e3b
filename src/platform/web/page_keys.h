// The keyboard as the page reports it: KeyboardEvent.code (the key's place)
// and KeyboardEvent.key (what it types on the layout in use) turned into the
// key presses the game knows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/web/page_link.h"

// The players' keys are read by their place, whatever the layout, Caps Lock
// or Shift; every other key arrives as it types.
std::optional<KeyPress> pageKeyPress(const PageEvent& key);

// The KeyboardEvent.code of the key at a USB HID usage's place on a US
// keyboard: "KeyD", "Digit1", "ArrowRight"; "" for the keys the players' keys
// are never on.
std::string keyCodeOfUsage(uint8_t usage);

// Pause and F10: the keys that pause the game, kept by the host.
bool isPagePauseKey(std::string_view code);

// Shift, Ctrl, Alt and the logo keys, which type nothing by themselves.
bool isPageModifier(std::string_view code);
