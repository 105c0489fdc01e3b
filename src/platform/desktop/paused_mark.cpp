/*
 * Blacks out a box in the middle of the picture, then sets the text's lit pixels over it in white,
 * writing colour indices in place. The picture's height alone picks the font.
 */
#include "platform/desktop/paused_mark.h"

#include <span>
#include <string_view>

#include "platform/colours.h"
#include "platform/font.h"

namespace {

constexpr std::string_view TEXT = "PAUSED";
constexpr int GLYPH_WIDTH = 8;

template <std::size_t ROWS>
void stamp(std::vector<uint8_t>& pixels, int width, int height, const GlyphTable<ROWS>& font) {
    const int glyphHeight = static_cast<int>(ROWS);
    const int margin = glyphHeight / 2;  // black around the text
    // With the 8 x 16 font the box is 6 * 8 + 2 * 8 = 64 wide and 32 high, so in a 640 x 400
    // picture its corner is (288, 184).
    const int boxWidth = static_cast<int>(TEXT.size()) * GLYPH_WIDTH + 2 * margin;
    const int boxHeight = glyphHeight + 2 * margin;
    const int left = (width - boxWidth) / 2, top = (height - boxHeight) / 2;
    // Nothing is clipped: the picture must be at least as large as the box.
    auto at = [&](int x, int y) -> uint8_t& { return pixels[static_cast<std::size_t>(y * width + x)]; };
    for (int y = top; y < top + boxHeight; ++y)
        for (int x = left; x < left + boxWidth; ++x) at(x, y) = BLACK;
    for (std::size_t i = 0; i < TEXT.size(); ++i) {
        const auto& glyph = font[static_cast<unsigned char>(TEXT[i])];
        // Bit 7 of a glyph's row is its leftmost pixel; clear bits keep the black.
        for (std::size_t row = 0; row < ROWS; ++row)
            for (int column = 0; column < GLYPH_WIDTH; ++column)
                if (glyph[row] & (0x80 >> column))
                    at(left + margin + static_cast<int>(i) * GLYPH_WIDTH + column, top + margin + static_cast<int>(row)) =
                        WHITE;
    }
}

}  // namespace

void stampPausedMark(std::vector<uint8_t>& pixels, int width, int height) {
    if (height >= 400) stamp(pixels, width, height, FONT_8X16);
    else stamp(pixels, width, height, FONT_8X8);
}
