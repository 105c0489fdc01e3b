// The host's marks over a copy of the picture: where they fall, that they keep
// inside the picture, and that their text is the font's.
#include "platform/overlay/picture_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "platform/colours.h"
#include "platform/font.h"

namespace {

constexpr uint8_t BACKGROUND = 3;

struct Bounds {
    // The starting values lie outside any picture, so the first changed pixel replaces all four;
    // right stays -1 when nothing changed.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // of the changed pixels; right, bottom inclusive
    int white = 0;
};

Bounds changed(const std::vector<uint8_t>& pixels, int width) {
    Bounds b;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] == BACKGROUND) continue;
        // Pixels are stored row by row: at width 320, index 645 is x 5, y 2.
        const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x);
        b.bottom = std::max(b.bottom, y);
        // White is counted apart from the bounds so that the text can be compared with the font's
        // lit pixels.
        if (pixels[i] == WHITE) ++b.white;
    }
    return b;
}

// The lit pixels of the text in the font of the picture's size.
int litPixels(std::string_view text, bool tall) {
    int lit = 0;
    for (const char character : text) {
        // A plain char may be signed, and a code above 127 would then index before the table.
        const auto c = static_cast<unsigned char>(character);
        if (tall) {
            // Each byte is one row of eight pixels, so its set bits are the lit ones.
            for (uint8_t row : FONT_8X16[c]) lit += std::popcount(row);
        } else {
            for (uint8_t row : FONT_8X8[c]) lit += std::popcount(row);
        }
    }
    return lit;
}

TEST(PictureMarks, TheNoteSitsInTheTopLeftCornerAndThePausedMarkInTheMiddle) {
    struct Case {
        int width, height;
        bool tall;
    };
    for (const Case c : {Case{640, 480, true}, Case{320, 200, false}, Case{640, 400, true}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const int glyph = c.tall ? 16 : 8, margin = glyph / 2;
        std::vector<uint8_t> pixels(static_cast<std::size_t>(c.width * c.height), BACKGROUND);
        stampNote(pixels, c.width, c.height, {"PAD 1: LEFT PLAYER", "  GUID 0300"});
        Bounds b = changed(pixels, c.width);
        EXPECT_EQ(b.left, 0);
        EXPECT_EQ(b.top, 0);
        // The longer line has 18 characters, 8 pixels wide in both fonts: the last column is 159
        // with the tall font, 151 with the small one.
        EXPECT_EQ(b.right, 18 * 8 + 2 * margin - 1);
        EXPECT_EQ(b.bottom, 2 * glyph + 2 * margin - 1);
        EXPECT_EQ(b.white, litPixels("PAD 1: LEFT PLAYER  GUID 0300", c.tall));

        // Without this the note's pixels would count in the paused mark's bounds.
        std::fill(pixels.begin(), pixels.end(), BACKGROUND);
        stampPausedMark(pixels, c.width, c.height);
        b = changed(pixels, c.width);
        // Equal gaps on both sides: a mark from 132 to 187 in a width of 320 gives 132 + 187 + 1 =
        // 320.
        EXPECT_EQ(b.left + b.right + 1, c.width) << "centred across";
        EXPECT_EQ(b.top + b.bottom + 1, c.height) << "and down";
        EXPECT_EQ(b.white, litPixels("PAUSED", c.tall));
    }
}

TEST(PictureMarks, ALineTooLongForThePictureIsCutAtItsEdge) {
    std::vector<uint8_t> pixels(320 * 200, BACKGROUND);
    stampNote(pixels, 320, 200, {std::string(100, 'X')});
    const Bounds b = changed(pixels, 320);
    EXPECT_LE(b.right, 319);
    // Two margins of 4 leave 312 pixels, room for 39 whole glyphs of the 100.
    EXPECT_EQ(b.white, litPixels(std::string((320 - 8) / 8, 'X'), false));
    std::vector<uint8_t> untouched(320 * 200, BACKGROUND);
    stampNote(untouched, 320, 200, {});
    EXPECT_EQ(changed(untouched, 320).white, 0) << "no lines, no note";
    // Still -1, so not even an empty box was drawn, which the white count alone would not show.
    EXPECT_EQ(changed(untouched, 320).right, -1);
}

}  // namespace
