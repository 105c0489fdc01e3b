// A way of putting the indexed picture in the window, letterboxed at 4:3.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/desktop/picture_scaler.h"

class Presenter {
public:
    virtual ~Presenter() = default;

    // Draws the picture, of which the rectangles (in its pixels, apart and
    // top to bottom) have changed since it was last drawn (the whole picture
    // after the window was damaged), into the window's next frame; whatever
    // the host lays over the picture is drawn over it after this, inside box().
    virtual void draw(const IndexedPicture& picture, std::span<const PixelBox> changed) = 0;
    // Puts the frame on the display.
    virtual void display() = 0;
    // Where the picture lies in the window, in window pixels.
    virtual PixelBox box() const = 0;
    // After the renderer lost its textures (a device reset).
    virtual void lostTextures() {}
    // What draws the window, for the trace.
    virtual std::string name() const = 0;
};

// The default palette as pixels of the format.
std::array<uint32_t, 256> paletteIn(const SDL_PixelFormat* format);
