// The screen: one indexed framebuffer in the mode that is set.
#pragma once

#include <cstdint>

enum ScreenMode : int16_t {
    MODE_TEXT,   // 80 x 25 text, used only at exit
    MODE_HIRES,  // 640 x 480, 16 colours, 80 x 30 text cells of 8 x 16
    MODE_LORES,  // 320 x 200, 256 colours, 40 x 25 text cells of 8 x 8
};

// Sets the mode and clears the screen to colour 0; text colour becomes 15.
void setScreenMode(ScreenMode mode);
void clearScreen();

// Pixels outside the screen are ignored when set and read as 0.
void setPixel(int16_t x, int16_t y, int16_t colour);
int16_t getPixel(int16_t x, int16_t y);

// Counts the changes of the picture: while the count stays the same, the
// screen holds the pixels it held.
uint64_t screenChanges();

// The drawing done while a batch lives tells the host once, when the batch
// ends, that the screen changed: for a picture drawn in many operations.
// Batches may nest; the outermost one tells.
class DrawingBatch {
public:
    DrawingBatch();
    ~DrawingBatch();
    DrawingBatch(const DrawingBatch&) = delete;
    DrawingBatch& operator=(const DrawingBatch&) = delete;
};
