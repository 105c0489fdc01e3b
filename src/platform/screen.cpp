/*
 * Holds the one framebuffer and its mode, and tells the host when the picture changes. Drawing
 * ends in screenChanged, which raises the version at once but, inside a DrawingBatch, leaves
 * host().drew() to the end of the outermost batch. setScreenMode reshapes the buffer first, then
 * resets the text state, then clears.
 */
#include "platform/screen.h"

#include <algorithm>

#include "platform/host/host.h"
#include "platform/internal/framebuffer.h"
#include "platform/internal/resets.h"
#include "platform/text.h"

namespace {

struct ModeShape {
    int16_t width, height, textColumns, textRows, cellHeight;
};

constexpr ModeShape shapeOf(ScreenMode mode) {
    switch (mode) {
    case MODE_HIRES: return {640, 480, 80, 30, 16};
    case MODE_LORES: return {320, 200, 40, 25, 8};
    case MODE_TEXT: break;
    }
    return {640, 400, 80, 25, 16};
}

// The mode's shape, and as many pixels as it has.
void setShape(Screen& s, ScreenMode mode) {
    const ModeShape shape = shapeOf(mode);
    s.mode = mode;
    s.width = shape.width;
    s.height = shape.height;
    s.textColumns = shape.textColumns;
    s.textRows = shape.textRows;
    s.cellHeight = shape.cellHeight;
    const auto count = static_cast<std::size_t>(shape.width) * static_cast<std::size_t>(shape.height);
    // A mode of equal size keeps the old pixels, so setScreenMode and resetScreen fill with 0
    // afterwards.
    if (s.pixels.size() != count) {
        // The old pixels go back before the new ones are taken, so the two
        // are never held at once.
        std::vector<uint8_t>().swap(s.pixels);
        s.pixels.resize(count);
    }
}

Screen theScreen = [] {
    Screen s{};
    setShape(s, MODE_TEXT);
    return s;
}();

// The open drawing batches, and whether the screen changed in them.
int openBatches = 0;
bool changedInBatch = false;

// The pixel at a point that is on the screen.
uint8_t& pixelAt(int16_t x, int16_t y) { return theScreen.pixels[static_cast<std::size_t>(y * theScreen.width + x)]; }

}  // namespace

const Screen& screen() { return theScreen; }

void setScreenMode(ScreenMode mode) {
    setShape(theScreen, mode);
    resetText();
    clearScreen();
}

// Unlike setScreenMode, this does not call the host. The version rises rather than returning to 0,
// so a reader comparing counts still sees a change.
void resetScreen() {
    setShape(theScreen, MODE_TEXT);
    std::fill(theScreen.pixels.begin(), theScreen.pixels.end(), uint8_t{0});
    ++theScreen.version;
    openBatches = 0;
    changedInBatch = false;
}

void clearScreen() {
    std::fill(theScreen.pixels.begin(), theScreen.pixels.end(), uint8_t{0});
    screenChanged();
}

bool onScreen(int x, int y) { return x >= 0 && y >= 0 && x < theScreen.width && y < theScreen.height; }

uint64_t screenChanges() { return theScreen.version; }

// Writes through this pointer count as a change only once screenChanged is called; a mode of
// another size invalidates it.
uint8_t* framebuffer() { return theScreen.pixels.data(); }

void screenChanged() {
    ++theScreen.version;
    if (openBatches > 0) {
        changedInBatch = true;
        return;
    }
    host().drew();
}

DrawingBatch::DrawingBatch() { ++openBatches; }

DrawingBatch::~DrawingBatch() {
    // resetScreen may have zeroed the count while this batch lived; the test keeps it from
    // reaching -1.
    if (openBatches > 0) --openBatches;
    if (openBatches > 0 || !changedInBatch) return;
    changedInBatch = false;
    host().drew();
}

// A negative colour means the current text colour; others keep their low 8 bits, so 256 becomes 0.
uint8_t resolveColour(int16_t colour) {
    return static_cast<uint8_t>(colour < 0 ? textColor() : colour);
}

void setPixel(int16_t x, int16_t y, int16_t colour) {
    if (!onScreen(x, y)) return;
    pixelAt(x, y) = resolveColour(colour);
    screenChanged();
}

int16_t getPixel(int16_t x, int16_t y) {
    if (!onScreen(x, y)) return 0;
    return pixelAt(x, y);
}
