// The software path: the picture scaled straight into the window's own
// pixels (shared memory with the X server), no OpenGL loaded.
#pragma once

#include <vector>

#include "platform/desktop/presenter.h"

class SurfacePresenter final : public Presenter {
public:
    // False, with the reason, when the window has no 32-bit pixels to write.
    bool open(SDL_Window* window, std::string& why);

    void draw(const IndexedPicture& picture, std::span<const PixelBox> changed) override;
    void display() override;
    PixelBox box() const override { return scaler.box(); }
    std::string name() const override { return "surface"; }

private:
    SDL_Window* window = nullptr;
    PictureScaler scaler;
    std::array<uint32_t, 256> colours{};
    uint32_t black = 0;
    // What the window's pixels last held: any change of these draws it all.
    const SDL_Surface* surface = nullptr;
    int surfaceWidth = 0, surfaceHeight = 0;
    Uint32 surfaceFormat = SDL_PIXELFORMAT_UNKNOWN;
    // The window's rectangles to send to the display, drawn but not yet shown.
    bool wholeDrawn = false;
    std::vector<SDL_Rect> drawnRects;
};
