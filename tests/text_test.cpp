/*
 * Checks text output by reading pixels back from the screen and comparing them with the font
 * tables. Each test starts on the fresh high-resolution screen set up by HeadlessTest, places the
 * cursor, prints, and then looks at single pixels or at whole cells. The fixture's helpers turn a
 * cell into glyph bits and glyph bits into characters, so most expectations can be written as
 * plain strings. These helpers follow the current cell height, so they must run in the same screen
 * mode as the print they check.
 */
#include <string>

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/text.h"
#include "test_support.h"

namespace {

class TextTest : public HeadlessTest {
protected:
    // The glyph bits shown in a cell: a set bit wherever the pixel is not 0.
    static std::vector<uint8_t> cellBits(int row, int column) {
        const Screen& s = screen();
        std::vector<uint8_t> bits;
        // Rows and columns count from 1: with 16-pixel cells, row 2 covers y 16 to 31.
        for (int y = s.cellHeight * (row - 1); y < s.cellHeight * row; ++y) {
            uint8_t b = 0;
            for (int i = 0; i < 8; ++i) {
                // The leftmost pixel is the top bit, as in the font tables, so the bytes compare
                // directly.
                if (at(8 * (column - 1) + i, y) != 0) b = static_cast<uint8_t>(b | 0x80 >> i);
            }
            bits.push_back(b);
        }
        return bits;
    }

    static std::vector<uint8_t> glyphBits(uint8_t code) {
        if (screen().cellHeight == 8) return {FONT_8X8[code].begin(), FONT_8X8[code].end()};
        return {FONT_8X16[code].begin(), FONT_8X16[code].end()};
    }

    // The printable characters shown from a cell on, read back by their glyphs.
    static std::string textAt(int row, int column, int length) {
        std::string shown;
        for (int k = column; k < column + length; ++k) {
            const auto bits = cellBits(row, k);
            // Stays '?' when no printable glyph matches, so a stray shape in the cell shows up as
            // a mismatch in the expected string.
            char found = '?';
            // The search starts at the space, so an empty cell reads as ' '. Colour plays no part
            // in the match.
            for (int c = ' '; c <= '~'; ++c) {
                if (glyphBits(static_cast<uint8_t>(c)) == bits) {
                    found = static_cast<char>(c);
                    break;
                }
            }
            shown += found;
        }
        return shown;
    }
};

TEST_F(TextTest, AGlyphReplacesItsWholeCell) {
    // A non-zero background shows that the glyph's clear bits are painted 0 and do not leave the
    // old pixels standing.
    fillBox(0, 0, 639, 479, 9);
    setTextColor(14);
    locate(2, 3);
    printText("A", NO_LINE_END);
    const std::array<uint8_t, 16>& glyph = FONT_8X16['A'];
    for (int row = 0; row < 16; ++row) {
        for (int i = 0; i < 8; ++i) {
            const int expected = (glyph[static_cast<std::size_t>(row)] & (0x80 >> i)) ? 14 : 0;
            // Column 3 starts at x = 8 * (3 - 1) = 16 and row 2 at y = 16 * (2 - 1) = 16.
            ASSERT_EQ(at(16 + i, 16 + row), expected) << i << "," << row;
        }
    }
    // One pixel just outside each edge of the cell, left, right, above and below, must keep the
    // background.
    EXPECT_EQ(getPixel(15, 20), 9);
    EXPECT_EQ(getPixel(24, 20), 9);
    EXPECT_EQ(getPixel(20, 15), 9);
    EXPECT_EQ(getPixel(20, 32), 9);
}

TEST_F(TextTest, ShadeGlyphsDifferFromBlankAndFromEachOther) {
    for (ScreenMode mode : {MODE_HIRES, MODE_LORES}) {
        setScreenMode(mode);
        locate(1, 1);
        // Codes 176 and 178, a space and code 219 land in columns 1 to 4.
        printText("\xB0\xB2 \xDB", NO_LINE_END);
        const auto light = cellBits(1, 1);
        const auto dark = cellBits(1, 2);
        const auto blank = cellBits(1, 3);
        const auto full = cellBits(1, 4);
        EXPECT_NE(light, blank);
        EXPECT_NE(dark, blank);
        EXPECT_NE(light, dark);
        // Counting set bits tells which shade is denser, so swapped glyphs fail even though they
        // differ from each other.
        int lightInk = 0, darkInk = 0;
        for (uint8_t b : light) lightInk += __builtin_popcount(b);
        for (uint8_t b : dark) darkInk += __builtin_popcount(b);
        EXPECT_LT(lightInk, darkInk) << "176 is the light shade, 178 the dark one";
        EXPECT_EQ(blank, std::vector<uint8_t>(blank.size(), 0));
        EXPECT_EQ(full, std::vector<uint8_t>(full.size(), 0xFF));
    }
}

TEST_F(TextTest, PrintNumberPutsASignOrBlankBeforeAndOneBlankAfter) {
    struct Case {
        int16_t value;
        const char* shown;
    };
    // -32768 is the lowest int16_t; its magnitude does not fit that type, so a plain 16-bit
    // negation would go wrong.
    const Case cases[] = {{5, " 5 "}, {0, " 0 "}, {-7, "-7 "}, {12345, " 12345 "}, {-32768, "-32768 "}};
    for (const Case& c : cases) {
        clearScreen();
        locate(5, 10);
        printNumber(c.value, NO_LINE_END);
        const int length = static_cast<int>(std::string(c.shown).size());
        EXPECT_EQ(textAt(5, 10, length), c.shown);
        // The cell after the expected text must still be as clearScreen left it, which catches an
        // extra character.
        EXPECT_EQ(cellBits(5, 10 + length), glyphBits(0)) << "nothing after the trailing blank";
    }
}

TEST_F(TextTest, PrintUsingRightAlignsEachValueInItsField) {
    struct Case {
        const char* format;
        std::initializer_list<int32_t> values;
        const char* shown;
    };
    // A minus sign takes up room in the field: -5 in ### becomes " -5". With one value for two
    // fields, printing stops just before the second #, giving "a 1 b ".
    const Case cases[] = {
        {"x = ##          y = ##", {3, 12}, "x =  3          y = 12"},
        {"level ##", {1}, "level  1"},
        {"level ##", {99}, "level 99"},
        {"######    <--    ####    -->    ######", {40000, 9998, 0},
         " 40000    <--    9998    -->         0"},
        {" Left player: ###### ", {1234567}, " Left player: 1234567 "},  // too wide: shown whole
        {"[###]", {-5}, "[ -5]"},
        {"a # b # c", {1}, "a 1 b "},  // a field without a value ends the text
    };
    for (const Case& c : cases) {
        clearScreen();
        locate(3, 1);
        printUsing(c.format, c.values, NO_LINE_END);
        const int length = static_cast<int>(std::string(c.shown).size());
        // One cell more than expected is read; it must be blank, so output that runs on too long
        // fails.
        EXPECT_EQ(textAt(3, 1, length + 1), std::string(c.shown) + " ") << c.format;
    }
}

TEST_F(TextTest, CursorMovesOnByColumnsAndLineEnds) {
    locate(4, 7);
    printText("ab", NO_LINE_END);
    printText("c", LINE_END);
    printText("d", NO_LINE_END);
    printNumber(42, LINE_END);
    printUsing("#", {7}, NO_LINE_END);
    EXPECT_EQ(textAt(4, 7, 3), "abc");
    // The number brings its own blanks, so "d" followed by 42 reads "d 42 ".
    EXPECT_EQ(textAt(5, 1, 5), "d 42 ");
    EXPECT_EQ(textAt(6, 1, 1), "7");
}

TEST_F(TextTest, PrintingPastTheLastColumnGoesOnAtTheNextRow) {
    // The screen is 640 / 8 = 80 columns wide, so only x and y fit on this row.
    locate(5, 79);
    printText("xyz", NO_LINE_END);
    EXPECT_EQ(textAt(5, 79, 2), "xy");
    EXPECT_EQ(textAt(6, 1, 1), "z");
    // Filling the row to its end and then ending the line moves on one row only.
    locate(8, 78);
    printText("pqr", LINE_END);
    printText("s", NO_LINE_END);
    EXPECT_EQ(textAt(8, 78, 3), "pqr");
    EXPECT_EQ(textAt(9, 1, 1), "s");
}

// A print longer than a row, and longer than what one print gathers before
// drawing, goes on row after row with every character in its place.
TEST_F(TextTest, ALongPrintGoesOnAcrossRows) {
    std::string format;
    for (int i = 0; i < 197; ++i) format += static_cast<char>('a' + i % 26);
    // The format is 197 letters, a space and a three-character field, 201 cells in all.
    format += " ###";
    locate(3, 2);
    printUsing(format, {42}, NO_LINE_END);
    EXPECT_EQ(textAt(3, 2, 79), format.substr(0, 79));
    EXPECT_EQ(textAt(4, 1, 80), format.substr(79, 80));
    // Row 3 takes 79 characters from column 2 on and row 4 takes 80, which leaves 197 - 159 = 38
    // letters. The format's space and 42 padded to three cells make up "  42".
    EXPECT_EQ(textAt(5, 1, 42), format.substr(159, 38) + "  42");
}

TEST_F(TextTest, ALineEndOnTheBottomRowScrollsUpOneRow) {
    locate(1, 1);
    printText("first", NO_LINE_END);
    locate(2, 1);
    printText("second", NO_LINE_END);
    // Row 30 is the last one, 480 / 16. The line end moves "second" from row 2 to 1 and "last"
    // from row 30 to 29, and "first" is lost.
    locate(30, 1);
    printText("last", LINE_END);
    printText("next", NO_LINE_END);
    EXPECT_EQ(textAt(1, 1, 6), "second");
    EXPECT_EQ(textAt(29, 1, 4), "last");
    EXPECT_EQ(textAt(30, 1, 5), "next ");
}

TEST_F(TextTest, ModeChangeHomesTheCursorAndResetsTheColour) {
    setTextColor(4);
    locate(10, 10);
    // The mode is already MODE_HIRES, so this shows that setting the same mode again also resets
    // the cursor and colour.
    setScreenMode(MODE_HIRES);
    printText("A", NO_LINE_END);
    EXPECT_EQ(cellBits(1, 1), glyphBits('A'));
    int white = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) white += at(x, y) == 15;
    }
    EXPECT_GT(white, 0);
    EXPECT_EQ(textColor(), 15);
}

TEST_F(TextTest, SmallScreenUsesEightByEightCells) {
    setScreenMode(MODE_LORES);
    setTextColor(40);
    // The last cell of the 40 by 25 grid: its corner is x = 8 * 39 = 312, y = 8 * 24 = 192.
    locate(25, 40);
    printText("Q", NO_LINE_END);
    const std::array<uint8_t, 8>& glyph = FONT_8X8['Q'];
    for (int row = 0; row < 8; ++row) {
        for (int i = 0; i < 8; ++i) {
            ASSERT_EQ(at(312 + i, 192 + row), (glyph[static_cast<std::size_t>(row)] & (0x80 >> i)) ? 40 : 0);
        }
    }
    locate(3, 2);
    printUsing("level ##", {7}, NO_LINE_END);
    EXPECT_EQ(textAt(3, 2, 8), "level  7");
}

TEST_F(TextTest, TextScreenHasTwentyFiveRowsOfSixteenPixels) {
    setScreenMode(MODE_TEXT);
    // The bottom right cell; printing there without a line end must not scroll, or the Z would
    // leave row 25.
    locate(25, 80);
    printText("Z", NO_LINE_END);
    EXPECT_EQ(textAt(25, 80, 1), "Z");
    EXPECT_EQ(screen().height, 25 * 16);
}

TEST_F(TextTest, FontTablesAreTheVgaDesign) {
    // Spot checks of the converted tables: the letter A and the full block.
    EXPECT_EQ(FONT_8X16['A'][2], 0x10);
    EXPECT_EQ(FONT_8X16['A'][7], 0xFE);
    EXPECT_EQ(FONT_8X8['A'][3], 0xFE);
    // Code 219 must fill its cell completely and the space must leave it empty, in every row of
    // the glyph.
    for (uint8_t row : FONT_8X16[219]) EXPECT_EQ(row, 0xFF);
    for (uint8_t row : FONT_8X16[' ']) EXPECT_EQ(row, 0x00);
}

}  // namespace
