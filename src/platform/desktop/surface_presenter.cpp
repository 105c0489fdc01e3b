/*
 * Scales the changed parts of the picture into the window's surface in draw and notes the window
 * rectangles touched, which display then sends. A successful open must come first, as it supplies
 * the window. Each draw compares the surface and the box with those of the last one, and a
 * difference turns it into a full redraw with borders.
 */
#include "platform/desktop/surface_presenter.h"

bool SurfacePresenter::open(SDL_Window* w, std::string& why) {
    // Otherwise SDL may keep the window's pixels in a texture of an OpenGL
    // renderer, which is what this path does without.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const SDL_Surface* s = SDL_GetWindowSurface(w);
    if (!s) {
        why = SDL_GetError();
        return false;
    }
    if (s->format->BytesPerPixel != 4) {
        why = std::string("its pixels are ") + SDL_GetPixelFormatName(s->format->format);
        return false;
    }
    window = w;
    return true;
}

void SurfacePresenter::draw(const IndexedPicture& picture, std::span<const PixelBox> changed) {
    // Asked for at each draw, because SDL replaces the surface when the window is resized.
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || s->format->BytesPerPixel != 4) return;
    const PixelBox box = letterbox(s->w, s->h);
    const PixelBox before = scaler.box();
    scaler.fit(picture.width, picture.height, box);
    const bool whole = s != surface || s->w != surfaceWidth || s->h != surfaceHeight ||
                       s->format->format != surfaceFormat || box != before;
    // Pixel values depend on the format, so they are worked out again only when it changes; the
    // initial unknown format makes the first draw do it.
    if (s->format->format != surfaceFormat) {
        colours = paletteIn(s->format);
        black = SDL_MapRGB(s->format, 0, 0, 0);
    }
    surface = s;
    surfaceWidth = s->w;
    surfaceHeight = s->h;
    surfaceFormat = s->format->format;
    const PixelBox all{0, 0, picture.width, picture.height};
    if (whole) changed = std::span(&all, 1);

    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    // The pitch is in bytes and the target counts pixels of four bytes: 2560 becomes 640.
    const PixelTarget target{static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
    if (whole) scaler.fillBorders(target, black);
    for (const PixelBox& rect : changed) {
        scaler.scaleRect(picture, colours, target, rect);
        const PixelBox drawn = scaler.windowRectOf(rect);
        if (drawn.width > 0 && drawn.height > 0) drawnRects.push_back({drawn.x, drawn.y, drawn.width, drawn.height});
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    wholeDrawn = whole;
}

void SurfacePresenter::display() {
    // Only what changed goes to the display.
    if (wholeDrawn)
        SDL_UpdateWindowSurface(window);
    else if (!drawnRects.empty())
        SDL_UpdateWindowSurfaceRects(window, drawnRects.data(), static_cast<int>(drawnRects.size()));
    // Cleared so that a second display with no draw between sends nothing.
    wholeDrawn = false;
    drawnRects.clear();
}
