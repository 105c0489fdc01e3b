// The screen: one indexed framebuffer in the mode that is set.
#pragma once

#include <array>
#include <cstdint>

enum ScreenMode : int16_t {
    MODE_TEXT,   // 80 x 25 text, used only at exit
    MODE_HIRES,  // 640 x 480, 16 colours, 80 x 30 text cells of 8 x 16
    MODE_LORES,  // 320 x 200, 256 colours, 40 x 25 text cells of 8 x 8
};

constexpr int MAX_SCREEN_WIDTH = 640;
constexpr int MAX_SCREEN_HEIGHT = 480;

struct Screen {
    ScreenMode mode;
    int16_t width;
    int16_t height;
    int16_t textColumns;
    int16_t textRows;
    int16_t cellHeight;  // pixel rows of a text cell
    // Row-major colour indices; only width x height of them are in use.
    std::array<uint8_t, MAX_SCREEN_WIDTH * MAX_SCREEN_HEIGHT> pixels;
    // Grows with every change of the picture, so a host can tell a stale one.
    uint64_t version;
};

// For hosts and checks: the screen as it is now.
const Screen& screen();

// Sets the mode and clears the screen to colour 0; text colour becomes 15.
void setScreenMode(ScreenMode mode);
void clearScreen();

// Pixels outside the screen are ignored when set and read as 0.
void setPixel(int16_t x, int16_t y, int16_t colour);
int16_t getPixel(int16_t x, int16_t y);

// For the drawing services: the raw framebuffer. Callers bound-check, then
// call screenChanged once their operation is done.
uint8_t* framebuffer();
bool onScreen(int x, int y);
void screenChanged();

// Colour -1 stands for the current text colour.
uint8_t resolveColour(int16_t colour);
