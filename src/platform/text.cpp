#include "platform/text.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/font.h"
#include "platform/internal/framebuffer.h"
#include "platform/internal/resets.h"

namespace {

constexpr int CELL_WIDTH = 8;
constexpr int16_t DEFAULT_TEXT_COLOUR = 15;

struct TextState {
    int16_t row = 1;
    int16_t column = 1;  // after the last column's character, one past it: the next wraps
    int16_t colour = DEFAULT_TEXT_COLOUR;
};

TextState text;

// Moves the whole picture up by one text row and clears the bottom row.
void scrollUp() {
    const Screen& s = screen();
    const auto rowBytes = static_cast<std::size_t>(s.width * s.cellHeight);
    const auto keptBytes = static_cast<std::size_t>(s.width * s.height) - rowBytes;
    uint8_t* pixels = framebuffer();
    std::memmove(pixels, pixels + rowBytes, keptBytes);
    std::memset(pixels + keptBytes, 0, rowBytes);
}

void newLine() {
    text.column = 1;
    if (text.row < screen().textRows) {
        ++text.row;
    } else {
        scrollUp();
    }
}

// For each row of glyph bits, its eight pixels as bytes, 0xFF where a bit
// is set: a glyph row is then drawn with one store.
constexpr std::array<uint64_t, 256> ROW_MASKS = [] {
    std::array<uint64_t, 256> masks{};
    for (std::size_t bits = 0; bits < masks.size(); ++bits) {
        for (int i = 0; i < CELL_WIDTH; ++i) {
            if (bits & (0x80u >> i)) masks[bits] |= uint64_t{0xFF} << (8 * i);
        }
    }
    return masks;
}();
static_assert(std::endian::native == std::endian::little, "glyph rows are stored as little-endian words");

template <std::size_t ROWS>
void drawGlyph(const GlyphTable<ROWS>& font, uint8_t code, uint8_t* cell, int stride, uint8_t ink) {
    const uint64_t inkWord = ink * uint64_t{0x0101010101010101};
    for (uint8_t bits : font[code]) {
        const uint64_t row = ROW_MASKS[bits] & inkWord;
        std::memcpy(cell, &row, sizeof row);
        cell += stride;
    }
}

// What every character of one print shares, read once for the print: the
// pixels, the screen's shape and the ink.
struct Pen {
    uint8_t* pixels;
    int width;
    int cellHeight;
    int columns;
    uint8_t ink;
};

Pen penNow() {
    const Screen& s = screen();
    return {framebuffer(), s.width, s.cellHeight, s.textColumns, resolveColour(text.colour)};
}

void putChar(const Pen& pen, char c) {
    if (text.column > pen.columns) newLine();
    const int x = CELL_WIDTH * (text.column - 1);
    const int y = pen.cellHeight * (text.row - 1);
    uint8_t* cell = pen.pixels + y * pen.width + x;
    const auto code = static_cast<uint8_t>(c);
    if (pen.cellHeight == 8) {
        drawGlyph(FONT_8X8, code, cell, pen.width, pen.ink);
    } else {
        drawGlyph(FONT_8X16, code, cell, pen.width, pen.ink);
    }
    ++text.column;
}

void putText(const Pen& pen, std::string_view chars) {
    for (char c : chars) putChar(pen, c);
}

void putBlanks(const Pen& pen, int count) {
    for (int i = 0; i < count; ++i) putChar(pen, ' ');
}

void finish(LineEnd lineEnd) {
    if (lineEnd == LINE_END) newLine();
    screenChanged();
}

// The decimal digits of a value, without a sign.
struct Digits {
    char text[12];
    int length;
};

Digits digitsOf(int32_t value) {
    Digits d{};
    int64_t magnitude = std::llabs(static_cast<int64_t>(value));
    char reversed[12];
    do {
        reversed[d.length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    for (int i = 0; i < d.length; ++i) d.text[i] = reversed[d.length - 1 - i];
    return d;
}

// A value right-aligned in a field of width places; one too wide for its
// field is printed whole.
void putField(const Pen& pen, int32_t value, int width) {
    const Digits d = digitsOf(value);
    const int length = d.length + (value < 0 ? 1 : 0);
    putBlanks(pen, width - length);
    if (value < 0) putChar(pen, '-');
    putText(pen, {d.text, static_cast<size_t>(d.length)});
}

}  // namespace

void setTextColor(int16_t colour) { text.colour = colour; }
int16_t textColor() { return text.colour; }

void locate(int16_t row, int16_t column) {
    const Screen& s = screen();
    text.row = row < 1 ? 1 : (row > s.textRows ? s.textRows : row);
    text.column = column < 1 ? 1 : (column > s.textColumns ? s.textColumns : column);
}

void printText(std::string_view chars, LineEnd lineEnd) {
    putText(penNow(), chars);
    finish(lineEnd);
}

void printNumber(int16_t n, LineEnd lineEnd) {
    const Digits d = digitsOf(n);
    const Pen pen = penNow();
    putChar(pen, n < 0 ? '-' : ' ');
    putText(pen, {d.text, static_cast<size_t>(d.length)});
    putChar(pen, ' ');
    finish(lineEnd);
}

// A field without a value ends the output, and values beyond the last field
// are left out.
void printUsing(std::string_view format, std::initializer_list<int32_t> values, LineEnd lineEnd) {
    const Pen pen = penNow();
    const int32_t* value = values.begin();
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '#') {
            putChar(pen, format[i++]);
            continue;
        }
        size_t end = i;
        while (end < format.size() && format[end] == '#') ++end;
        if (value == values.end()) break;
        putField(pen, *value++, static_cast<int>(end - i));
        i = end;
    }
    finish(lineEnd);
}

void resetText() { text = TextState{}; }
