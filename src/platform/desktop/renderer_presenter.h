// The GPU path: the picture through SDL's accelerated renderer (SDL's own
// software renderer where there is none), in a streaming texture.
#pragma once

#include "platform/desktop/presenter.h"

class RendererPresenter final : public Presenter {
public:
    // False, with the reason, when no renderer can draw in the window.
    bool open(SDL_Window* window, std::string& error);
    ~RendererPresenter() override;

    void draw(const IndexedPicture& picture, std::span<const PixelBox> changed) override;
    void display() override;
    PixelBox box() const override { return drawnBox; }
    void lostTextures() override;
    std::string name() const override;

private:
    void convert(const IndexedPicture& picture, int fromRow, int toRow);
    bool fitUpscaled(int destWidth, int destHeight);

    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;   // the screen through the palette, one texel a pixel
    SDL_Texture* upscaled = nullptr;  // the picture scaled up by whole numbers
    int pictureWidth = 0, pictureHeight = 0;
    int upscaledWidth = 0, upscaledHeight = 0;
    std::array<uint32_t, 256> colours{};
    PixelBox drawnBox;
};
