/*
 * Turns the default palette into 256 ready-made pixels, so that drawing needs one table lookup per
 * colour index.
 */
#include "platform/desktop/presenter.h"

#include "platform/palette.h"

std::array<uint32_t, 256> paletteIn(const SDL_PixelFormat* format) {
    std::array<uint32_t, 256> colours{};
    const auto& palette = defaultPalette();
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = SDL_MapRGB(format, palette[i].r, palette[i].g, palette[i].b);
    return colours;
}
