// The code page 437 glyphs of the text screens, converted from VGA console
// fonts by tools/convert-font.py (source and licence in docs/font.md).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One glyph is a row of bytes from the top, the leftmost pixel in bit 7.
template <std::size_t ROWS>
using GlyphTable = std::array<std::array<uint8_t, ROWS>, 256>;

extern const GlyphTable<16> FONT_8X16;  // the 640 x 480 and 640 x 400 screens
extern const GlyphTable<8> FONT_8X8;    // the 320 x 200 screen
