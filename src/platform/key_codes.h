// The PC scan codes of the arrow keys. An arrow arrives as an extended key:
// character 0, then its scan code.
#pragma once

#include <cstdint>

constexpr uint8_t SCAN_UP = 0x48;
constexpr uint8_t SCAN_LEFT = 0x4B;
constexpr uint8_t SCAN_RIGHT = 0x4D;
constexpr uint8_t SCAN_DOWN = 0x50;
