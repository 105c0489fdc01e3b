#include "platform/desktop/window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/desktop/renderer_presenter.h"
#include "platform/desktop/surface_presenter.h"
#include "platform/host/screen_pixels.h"

namespace {

constexpr int LOGICAL_WIDTH = 640;
constexpr int LOGICAL_HEIGHT = 480;

int largestScaleThatFits(int display) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return 1;
    return std::max(1, std::min(usable.w / LOGICAL_WIDTH, usable.h / LOGICAL_HEIGHT));
}

// SDL falls back to drawing nowhere when there is no display; only the
// drivers of a real display are tried, unless the player names one.
void chooseVideoDrivers() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return;
    std::string drivers;
    if (SDL_getenv("DISPLAY")) drivers += "x11,";
    if (SDL_getenv("WAYLAND_DISPLAY")) drivers += "wayland,";
    drivers += "KMSDRM";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

std::string whyNoDisplay() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return SDL_GetError();
    if (const char* x = SDL_getenv("DISPLAY")) return std::string("DISPLAY ") + x + " does not answer";
    if (const char* w = SDL_getenv("WAYLAND_DISPLAY")) return std::string("WAYLAND_DISPLAY ") + w + " does not answer";
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

}  // namespace

bool Window::open(const WindowOptions& options, std::string& error) {
    chooseVideoDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = "no display to open a window on: " + whyNoDisplay();
        return false;
    }
    const int fits = largestScaleThatFits(0);
    int scale = options.scale > 0 ? options.scale : fits;
    if (scale > fits) {
        std::fprintf(stderr, "vok-tirn: --scale %d does not fit the desktop; the window opens at scale %d\n", scale,
                     fits);
        scale = fits;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow("VOK-TIRN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, LOGICAL_WIDTH * scale,
                              LOGICAL_HEIGHT * scale, flags);
    if (!window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    SDL_SetWindowMinimumSize(window, LOGICAL_WIDTH / 2, LOGICAL_HEIGHT / 2);

    chosen = choosePresentation(options.renderer, window);
    if (chosen.path == Presentation::software) {
        auto surface = std::make_unique<SurfacePresenter>();
        std::string why;
        if (surface->open(window, why)) {
            presenter = std::move(surface);
        } else {
            chosen = {Presentation::gpu, "the window's pixels cannot be written (" + why + ")"};
        }
    }
    if (!presenter) {
        auto renderer = std::make_unique<RendererPresenter>();
        if (!renderer->open(window, error)) return false;
        presenter = std::move(renderer);
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) == 0 &&
        mode.refresh_rate > 0)
        framePeriodSeconds = 1.0 / mode.refresh_rate;

    return true;
}

void Window::close() {
    presenter.reset();
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
}

void Window::lostTextures() {
    if (presenter) presenter->lostTextures();
    damaged = true;
}

std::string Window::presenterName() const { return presenter ? presenter->name() : "none"; }

bool Window::stale() const { return damaged || screen().version != shownVersion; }

void Window::handle(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: damaged = true; break;
    case SDL_WINDOWEVENT_LEAVE: SDL_ShowCursor(SDL_ENABLE); break;
    default: break;
    }
    // Going fullscreen or coming in, the pointer may stand over the picture unmoved.
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.event == SDL_WINDOWEVENT_ENTER) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        pointerAt(x, y);
    }
}

void Window::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    damaged = true;
}

void Window::pointerAt(int x, int y) {
    if (!presenter) return;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    const PixelBox box = presenter->box();
    const bool over = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
    SDL_ShowCursor(full && over ? SDL_DISABLE : SDL_ENABLE);
}

bool Window::present() {
    const Screen& s = screen();
    shownVersion = s.version;
    const bool sameSize = s.width == shownWidth && s.height == shownHeight;
    // The band of rows that changed: the software path sends only those.
    int fromRow = 0, toRow = s.height;
    if (sameSize) {
        auto same = [&](int y) {
            return std::memcmp(s.pixels.data() + y * s.width, shownPixels.data() + y * s.width,
                               static_cast<size_t>(s.width)) == 0;
        };
        while (fromRow < toRow && same(fromRow)) ++fromRow;
        while (toRow > fromRow && same(toRow - 1)) --toRow;
        if (fromRow == toRow && !damaged) return false;
    }
    const size_t count = static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
    shownPixels.assign(s.pixels.begin(), s.pixels.begin() + static_cast<std::ptrdiff_t>(count));
    shownWidth = s.width;
    shownHeight = s.height;
    if (damaged || !sameSize) {
        fromRow = 0;
        toRow = s.height;
    }
    damaged = false;
    presenter->draw({shownPixels, s.width, s.height}, fromRow, toRow);
    presenter->display();
    return true;
}
