// Text on the graphics screens: a cursor, a colour, code page 437 glyphs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

enum LineEnd : bool { NO_LINE_END = false, LINE_END = true };

void setTextColor(int16_t colour);
int16_t textColor();

// Text positions count from (1, 1) at the top left.
void locate(int16_t row, int16_t column);

// Each character (a code page 437 byte) replaces its whole cell: glyph pixels
// in the text colour, the others colour 0.
void printText(std::string_view text, LineEnd lineEnd);

// "-" or a blank, the digits, one blank.
void printNumber(int16_t n, LineEnd lineEnd);

// Each run of k "#" takes the next value right-aligned in k places.
void printUsing(std::string_view format, std::initializer_list<int32_t> values, LineEnd lineEnd);
