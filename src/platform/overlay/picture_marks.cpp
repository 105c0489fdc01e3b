/*
 * Draws boxed text straight into a picture of one colour index per pixel. The public functions
 * choose the words and the place, stampBox picks the font by the picture's height, and stamp cuts
 * the text to fit, paints the box black and sets the glyphs' pixels white.
 */
#include "platform/overlay/picture_marks.h"

#include <algorithm>
#include <string_view>

#include "platform/colours.h"
#include "platform/font.h"

namespace {

constexpr int GLYPH_WIDTH = 8;

// A box of text lines, black with a margin of half a glyph's height around
// the white text: in the middle of the picture, or in its top left corner.
struct Box {
    // A reference, so the lines must outlive the box.
    const std::vector<std::string>& lines;
    bool centred;
};

// ROWS is the glyph height, taken from the font. The pixels must hold at least width x height
// entries, since writes are not checked one by one.
template <std::size_t ROWS>
void stamp(std::vector<uint8_t>& pixels, int width, int height, const Box& box, const GlyphTable<ROWS>& font) {
    const int glyphHeight = static_cast<int>(ROWS);
    const int margin = glyphHeight / 2;
    // A 320-wide picture with the 8 x 8 font has margins of 4 and room for 39 characters.
    const int fitting = (width - 2 * margin) / GLYPH_WIDTH;
    std::size_t longest = 0;
    for (const std::string& line : box.lines) longest = std::max(longest, line.size());
    const int columns = std::min(static_cast<int>(longest), fitting);
    const int rows = std::min(static_cast<int>(box.lines.size()), (height - 2 * margin) / glyphHeight);
    // Without text, or without room for one character, the picture stays as it was.
    if (columns <= 0 || rows <= 0) return;
    const int boxWidth = columns * GLYPH_WIDTH + 2 * margin;
    const int boxHeight = rows * glyphHeight + 2 * margin;
    // PAUSED on 640 x 480 makes a box of 64 x 32, placed at 288, 224.
    const int left = box.centred ? (width - boxWidth) / 2 : 0;
    const int top = box.centred ? (height - boxHeight) / 2 : 0;
    auto at = [&](int x, int y) -> uint8_t& { return pixels[static_cast<std::size_t>(y * width + x)]; };
    for (int y = top; y < top + boxHeight; ++y)
        for (int x = left; x < left + boxWidth; ++x) at(x, y) = BLACK;
    for (int r = 0; r < rows; ++r) {
        const std::string_view line = box.lines[static_cast<std::size_t>(r)];
        for (int i = 0; i < std::min(columns, static_cast<int>(line.size())); ++i) {
            // Through unsigned char, so that codes above 127 do not become negative indexes.
            const auto& glyph = font[static_cast<unsigned char>(line[static_cast<std::size_t>(i)])];
            for (std::size_t row = 0; row < ROWS; ++row)
                for (int column = 0; column < GLYPH_WIDTH; ++column)
                    if (glyph[row] & (0x80 >> column))
                        at(left + margin + i * GLYPH_WIDTH + column, top + margin + r * glyphHeight + static_cast<int>(row)) =
                            WHITE;
        }
    }
}

void stampBox(std::vector<uint8_t>& pixels, int width, int height, const Box& box) {
    if (height >= 400) stamp(pixels, width, height, box, FONT_8X16);
    else stamp(pixels, width, height, box, FONT_8X8);
}

}  // namespace

void stampPausedMark(std::vector<uint8_t>& pixels, int width, int height) {
    stampPauseMark(pixels, width, height, "PAUSED");
}

void stampPauseMark(std::vector<uint8_t>& pixels, int width, int height, const std::string& words) {
    const std::vector<std::string> lines{words};
    stampBox(pixels, width, height, {lines, true});
}

void stampNote(std::vector<uint8_t>& pixels, int width, int height, const std::vector<std::string>& lines) {
    stampBox(pixels, width, height, {lines, false});
}
