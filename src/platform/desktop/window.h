// The game's window: the indexed framebuffer shown through the palette,
// letterboxed at 4:3 with sharp pixels.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/host/screen_pixels.h"

struct WindowOptions {
    bool fullscreen = false;
    int scale = 0;  // 0: the largest whole number that fits the desktop
};

class Window {
public:
    // False, with the reason, when no window can be opened.
    bool open(const WindowOptions& options, std::string& error);
    void close();

    // Whether the screen has changed since the window last showed it, or the
    // window must be drawn again.
    bool stale() const;
    // Shows the screen; false when it shows the very pixels already shown.
    bool present();

    // For the event loop: what the window's events mean for the picture.
    void handle(const SDL_WindowEvent& event);
    // After the renderer lost its textures (a device reset).
    void lostTextures();
    void toggleFullscreen();

    // Which of SDL's renderers draws the window.
    const char* rendererName() const;

    // The display's frame period in seconds.
    double framePeriod() const { return framePeriodSeconds; }

private:
    void convertScreen();
    bool fitUpscaled(int destWidth, int destHeight);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;   // the screen through the palette, one texel a pixel
    SDL_Texture* upscaled = nullptr;  // the picture scaled up by whole numbers
    int pictureWidth = 0, pictureHeight = 0;
    int upscaledWidth = 0, upscaledHeight = 0;
    std::array<uint32_t, 256> colours{};
    uint64_t shownVersion = 0;
    std::array<uint8_t, MAX_SCREEN_WIDTH * MAX_SCREEN_HEIGHT> shownPixels{};
    int shownWidth = 0, shownHeight = 0;
    bool damaged = true;  // the window must be drawn again, changed or not
    double framePeriodSeconds = 1.0 / 60;
};
