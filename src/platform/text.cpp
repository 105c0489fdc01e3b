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

// A glyph row's eight pixels in the ink, as a word.
uint64_t glyphRow(uint8_t bits, uint64_t inkWord) { return ROW_MASKS[bits] & inkWord; }

template <std::size_t ROWS>
void drawGlyph(const GlyphTable<ROWS>& font, uint8_t code, uint8_t* cell, int stride, uint64_t inkWord) {
    for (uint8_t bits : font[code]) {
        const uint64_t row = glyphRow(bits, inkWord);
        std::memcpy(cell, &row, sizeof row);
        cell += stride;
    }
}

// Two glyphs side by side, each of their rows drawn with one store of both.
template <std::size_t ROWS>
void drawGlyphPair(const GlyphTable<ROWS>& font, uint8_t first, uint8_t second, uint8_t* cell, int stride,
                   uint64_t inkWord) {
    for (std::size_t r = 0; r < ROWS; ++r) {
        const uint64_t rows[2] = {glyphRow(font[first][r], inkWord), glyphRow(font[second][r], inkWord)};
        std::memcpy(cell, rows, sizeof rows);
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

// Characters that all fit on the cursor's row from its column on, two at a
// time.
template <std::size_t ROWS>
void drawOnRow(const Pen& pen, const GlyphTable<ROWS>& font, std::string_view chars) {
    const int x = CELL_WIDTH * (text.column - 1);
    const int y = pen.cellHeight * (text.row - 1);
    uint8_t* cell = pen.pixels + y * pen.width + x;
    const uint64_t inkWord = pen.ink * uint64_t{0x0101010101010101};
    const auto code = [chars](std::size_t i) { return static_cast<uint8_t>(chars[i]); };
    std::size_t i = 0;
    for (; i + 1 < chars.size(); i += 2, cell += 2 * CELL_WIDTH)
        drawGlyphPair(font, code(i), code(i + 1), cell, pen.width, inkWord);
    if (i < chars.size()) drawGlyph(font, code(i), cell, pen.width, inkWord);
}

// The characters from the cursor on, a new line where a row is full.
void putText(const Pen& pen, std::string_view chars) {
    while (!chars.empty()) {
        if (text.column > pen.columns) newLine();
        const auto room = static_cast<std::size_t>(pen.columns - text.column + 1);
        const std::string_view onRow = chars.substr(0, room);
        if (pen.cellHeight == 8) {
            drawOnRow(pen, FONT_8X8, onRow);
        } else {
            drawOnRow(pen, FONT_8X16, onRow);
        }
        text.column = static_cast<int16_t>(text.column + static_cast<int>(onRow.size()));
        chars.remove_prefix(onRow.size());
    }
}

// The characters of one print, gathered so that they are drawn in runs.
class PrintedLine {
public:
    explicit PrintedLine(const Pen& linePen) : pen(linePen) {}
    PrintedLine(const PrintedLine&) = delete;
    PrintedLine& operator=(const PrintedLine&) = delete;
    ~PrintedLine() { flush(); }

    void add(char c) {
        if (length == gathered.size()) flush();
        gathered[length++] = c;
    }
    void add(std::string_view chars) {
        for (char c : chars) add(c);
    }
    void addBlanks(int count) {
        for (int i = 0; i < count; ++i) add(' ');
    }
    void flush() {
        putText(pen, {gathered.data(), length});
        length = 0;
    }

private:
    const Pen& pen;
    std::array<char, 128> gathered{};
    std::size_t length = 0;
};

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
void addField(PrintedLine& line, int32_t value, int width) {
    const Digits d = digitsOf(value);
    const int length = d.length + (value < 0 ? 1 : 0);
    line.addBlanks(width - length);
    if (value < 0) line.add('-');
    line.add({d.text, static_cast<size_t>(d.length)});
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
    {
        PrintedLine line(pen);
        line.add(n < 0 ? '-' : ' ');
        line.add({d.text, static_cast<size_t>(d.length)});
        line.add(' ');
    }
    finish(lineEnd);
}

// A field without a value ends the output, and values beyond the last field
// are left out.
void printUsing(std::string_view format, std::initializer_list<int32_t> values, LineEnd lineEnd) {
    const Pen pen = penNow();
    {
        PrintedLine line(pen);
        const int32_t* value = values.begin();
        size_t i = 0;
        while (i < format.size()) {
            if (format[i] != '#') {
                line.add(format[i++]);
                continue;
            }
            size_t end = i;
            while (end < format.size() && format[end] == '#') ++end;
            if (value == values.end()) break;
            addField(line, *value++, static_cast<int>(end - i));
            i = end;
        }
    }
    finish(lineEnd);
}

void resetText() { text = TextState{}; }
