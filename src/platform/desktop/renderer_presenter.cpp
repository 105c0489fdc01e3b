#include "platform/desktop/renderer_presenter.h"

#include <algorithm>

bool RendererPresenter::open(SDL_Window* window, std::string& error) {
    // Waiting for the display's vertical blank spins a core on some drivers;
    // the host paces its presents itself.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot draw in the window (") + SDL_GetError() + ")";
        return false;
    }
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    if (!format) {
        error = std::string("cannot draw in the window (") + SDL_GetError() + ")";
        return false;
    }
    colours = paletteIn(format);
    SDL_FreeFormat(format);
    return true;
}

RendererPresenter::~RendererPresenter() {
    lostTextures();
    if (renderer) SDL_DestroyRenderer(renderer);
}

void RendererPresenter::lostTextures() {
    if (upscaled) SDL_DestroyTexture(upscaled);
    if (texture) SDL_DestroyTexture(texture);
    upscaled = texture = nullptr;
}

std::string RendererPresenter::name() const {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return "none";
    return info.name;
}

void RendererPresenter::convert(const IndexedPicture& picture, int fromRow, int toRow) {
    if (!texture || pictureWidth != picture.width || pictureHeight != picture.height) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, picture.width,
                                    picture.height);
        if (!texture) return;
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        pictureWidth = picture.width;
        pictureHeight = picture.height;
        fromRow = 0;
        toRow = picture.height;
    }
    // Only the changed rows: the rest of the texture keeps what it shows.
    if (fromRow >= toRow) return;
    const SDL_Rect rows{0, fromRow, picture.width, toRow - fromRow};
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &rows, &texels, &pitch) != 0) return;
    for (int y = fromRow; y < toRow; ++y)
        convertRow(picture.pixels.data() + y * picture.width, picture.width, colours,
                   reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + (y - fromRow) * pitch));
    SDL_UnlockTexture(texture);
}

// Scaling straight to the letterbox would make some pixels a row or a column
// wider than others whenever the scale is not a whole number (the 320 x 200
// screen always, in height). So the picture is first blown up by whole numbers
// to at least the letterbox, then smoothly scaled down the little rest.
bool RendererPresenter::fitUpscaled(int destWidth, int destHeight) {
    const int kx = std::max(1, (destWidth + pictureWidth - 1) / pictureWidth);
    const int ky = std::max(1, (destHeight + pictureHeight - 1) / pictureHeight);
    const bool exact = kx * pictureWidth == destWidth && ky * pictureHeight == destHeight;
    if (exact || !SDL_RenderTargetSupported(renderer)) return false;
    if (!upscaled || upscaledWidth != kx * pictureWidth || upscaledHeight != ky * pictureHeight) {
        if (upscaled) SDL_DestroyTexture(upscaled);
        upscaledWidth = kx * pictureWidth;
        upscaledHeight = ky * pictureHeight;
        upscaled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, upscaledWidth,
                                     upscaledHeight);
        if (!upscaled) return false;
        SDL_SetTextureScaleMode(upscaled, SDL_ScaleModeLinear);
    }
    return true;
}

void RendererPresenter::draw(const IndexedPicture& picture, std::span<const PixelBox> changed) {
    // The rows the changes span.
    const int fromRow = changed.empty() ? 0 : changed.front().y;
    const int toRow = changed.empty() ? 0 : changed.back().y + changed.back().height;
    convert(picture, fromRow, toRow);
    if (!texture) return;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    drawnBox = letterbox(width, height);
    const SDL_Rect dest{drawnBox.x, drawnBox.y, drawnBox.width, drawnBox.height};
    const bool viaUpscaled = fitUpscaled(drawnBox.width, drawnBox.height);
    if (viaUpscaled) {
        SDL_SetRenderTarget(renderer, upscaled);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, viaUpscaled ? upscaled : texture, nullptr, &dest);
}

void RendererPresenter::display() { SDL_RenderPresent(renderer); }
