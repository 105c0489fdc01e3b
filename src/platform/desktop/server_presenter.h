// The software path on an X server with the RENDER extension: the picture
// goes to the server at its own size, through the palette (on a local server
// into a pixmap of memory shared with it), and the server enlarges it into
// the window and paints the letterbox's borders, so the program holds no
// pixels of the window's size. No OpenGL is loaded.
#pragma once

#include <memory>
#include <vector>

#include "platform/desktop/presenter.h"
#include "platform/desktop/server_scaling.h"

class ServerPresenter final : public Presenter {
public:
    ServerPresenter();
    ~ServerPresenter() override;

    // False, with the reason, where the window is not on an X server that
    // can scale the picture (another display, no RENDER, no 32-bit pixels).
    bool open(SDL_Window* window, std::string& why);

    void draw(const IndexedPicture& picture, std::span<const PixelBox> changed) override;
    void display() override;
    PixelBox box() const override { return scaler.box(); }
    std::string name() const override { return "server"; }

private:
    struct Server;  // the X connection and what the program made on it

    // The server's copy of a picture of the size, made anew when it changes.
    void holdPicture(int width, int height);
    // The changed rectangle of the picture through the palette into `pixels`.
    void convert(const IndexedPicture& picture, PixelBox rect);
    // Sends the converted rectangle to the server's copy (or, at scale 1, the window).
    void send(PixelBox rect);
    // Has the server scale its copy into the rectangle of the box (window pixels).
    void scaleInto(PixelBox drawn);
    void paintBorders(int windowWidth, int windowHeight);

    SDL_Window* window = nullptr;
    std::unique_ptr<Server> server;
    PictureScaler scaler;  // where the picture's pixels go in the window
    std::array<uint32_t, 256> colours{};
    // The picture through the palette, at its own size, as it goes to the
    // server: the shared image's, or these own pixels where none is shared.
    uint32_t* pixels = nullptr;
    int pitch = 0;
    std::vector<uint32_t> ownPixels;
    int pictureWidth = 0, pictureHeight = 0;
    int windowWidth = 0, windowHeight = 0;
    ServerAxis across, down;
    bool unscaled = false;  // the box is the picture's size
    // The strips whose translations the server's transform holds now.
    const ServerStrip* transformAcross = nullptr;
    const ServerStrip* transformDown = nullptr;
    bool drawnSince = false;  // requests sent since the last display()
};
