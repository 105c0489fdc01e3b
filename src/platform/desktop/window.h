// The game's window: the indexed framebuffer shown through the palette,
// letterboxed at 4:3 with sharp pixels, by the GPU or by the processor.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/presentation.h"
#include "platform/desktop/presenter.h"

struct WindowOptions {
    bool fullscreen = false;
    int scale = 0;  // 0, or more than fits: the largest whole number that fits the desktop
    RendererChoice renderer = RendererChoice::automatic;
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
    // How many of the picture's pixels the last present drew: all of them
    // after the window was damaged, otherwise those of the changed rows.
    int64_t drawnPixels() const;

    // For the event loop: what the window's events mean for the picture.
    void handle(const SDL_WindowEvent& event);
    // After the renderer lost its textures (a device reset).
    void lostTextures();
    void toggleFullscreen();
    // The PAUSED mark over the picture, from the next present on.
    // The words of the mark ("" for none).
    void showPausedMark(const std::string& words);
    // The host's note in the picture's top left corner, from the next present
    // on; no lines, no note.
    void showNote(const std::vector<std::string>& lines);
    // The mouse pointer, at window coordinates: hidden over the picture in fullscreen.
    void pointerAt(int x, int y);

    // What draws the window, and which path was taken and why.
    std::string presenterName() const;
    const PresentationChoice& presentation() const { return chosen; }

    // The display's frame period in seconds.
    double framePeriod() const { return framePeriodSeconds; }

    // The handler runs if the display goes away under the window, where the
    // display library tells, told whether the program may go on, and answers
    // whether it does (the window then shows nothing); if not, the program
    // ends with status 1 when it returns, which may come after a call that
    // went on.
    void whenDisplayLost(std::function<bool(bool mayGoOn)> handler);
    // The handler is told each request the display refused (the error's and
    // the request's codes), where the display library tells; the program goes on.
    void whenRequestRefused(std::function<void(int error, int request)> handler);

private:
    // Once the desktop has framed the window: a window opened at the largest
    // scale that fits is made smaller if its frame would stand off the desktop.
    void fitFrame();

    SDL_Window* window = nullptr;
    std::unique_ptr<Presenter> presenter;
    PresentationChoice chosen{Presentation::gpu, ""};
    uint64_t shownVersion = 0;
    // The picture as last shown, marks and all: the presenters draw from this copy.
    std::vector<uint8_t> shownPixels;
    int shownWidth = 0, shownHeight = 0;
    std::vector<PixelBox> changes;  // since the picture last shown, kept for its room
    bool damaged = true;  // the window must be drawn again, changed or not
    double framePeriodSeconds = 1.0 / 60;
    int scale = 1;  // the window's size when opened
    bool frameFitted = false;
    std::string pauseMark;
    std::vector<std::string> noteLines;
    std::vector<uint8_t> markedPixels;  // the picture with the marks on it
    bool marksChanged = false;          // shown or taken away since the last present
};
