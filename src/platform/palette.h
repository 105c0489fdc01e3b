// The default VGA palette, never changed.
#pragma once

#include <array>
#include <cstdint>

struct Rgb {
    uint8_t r, g, b;
};

const std::array<Rgb, 256>& defaultPalette();
