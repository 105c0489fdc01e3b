#include "platform/desktop/window.h"

#include <algorithm>

#include "platform/palette.h"
#include "platform/host/screen_pixels.h"

namespace {

constexpr int LOGICAL_WIDTH = 640;
constexpr int LOGICAL_HEIGHT = 480;

// The largest 4:3 rectangle in the middle of the window: every screen mode
// fills it, as every mode filled the same monitor.
SDL_Rect letterbox(int width, int height) {
    SDL_Rect r{0, 0, width, height};
    if (width * 3 > height * 4)
        r.w = height * 4 / 3;
    else
        r.h = width * 3 / 4;
    r.x = (width - r.w) / 2;
    r.y = (height - r.h) / 2;
    return r;
}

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
    // Waiting for the display's vertical blank spins a core on some drivers;
    // the host paces its presents itself.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    const int scale = options.scale > 0 ? options.scale : largestScaleThatFits(0);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow("VOK-TIRN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, LOGICAL_WIDTH * scale,
                              LOGICAL_HEIGHT * scale, flags);
    if (!window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    SDL_SetWindowMinimumSize(window, LOGICAL_WIDTH / 2, LOGICAL_HEIGHT / 2);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot draw in the window (") + SDL_GetError() + ")";
        return false;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) == 0 &&
        mode.refresh_rate > 0)
        framePeriodSeconds = 1.0 / mode.refresh_rate;

    const auto& palette = defaultPalette();
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = 0xFF000000u | uint32_t{palette[i].r} << 16 | uint32_t{palette[i].g} << 8 | palette[i].b;
    return true;
}

void Window::close() {
    lostTextures();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
}

void Window::lostTextures() {
    if (upscaled) SDL_DestroyTexture(upscaled);
    if (picture) SDL_DestroyTexture(picture);
    upscaled = picture = nullptr;
    shownWidth = shownHeight = 0;
    damaged = true;
}

const char* Window::rendererName() const {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return "none";
    return info.name;
}

bool Window::stale() const { return damaged || screen().version != shownVersion; }

void Window::handle(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: damaged = true; break;
    default: break;
    }
}

void Window::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    damaged = true;
}

void Window::convertScreen() {
    const Screen& s = screen();
    if (!picture || pictureWidth != s.width || pictureHeight != s.height) {
        if (picture) SDL_DestroyTexture(picture);
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s.width, s.height);
        if (!picture) return;
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
        pictureWidth = s.width;
        pictureHeight = s.height;
    }
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture, nullptr, &texels, &pitch) != 0) return;
    for (int y = 0; y < s.height; ++y) {
        const uint8_t* from = s.pixels.data() + y * s.width;
        uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + y * pitch);
        for (int x = 0; x < s.width; ++x) to[x] = colours[from[x]];
    }
    SDL_UnlockTexture(picture);
}

// Scaling straight to the letterbox would make some pixels a row or a column
// wider than others whenever the scale is not a whole number (the 320 x 200
// screen always, in height). So the picture is first blown up by whole numbers
// to at least the letterbox, then smoothly scaled down the little rest.
bool Window::fitUpscaled(int destWidth, int destHeight) {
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

bool Window::present() {
    const Screen& s = screen();
    const int count = s.width * s.height;
    const bool samePicture = s.width == shownWidth && s.height == shownHeight &&
                             std::equal(s.pixels.begin(), s.pixels.begin() + count, shownPixels.begin());
    shownVersion = s.version;
    if (samePicture && !damaged) return false;
    std::copy(s.pixels.begin(), s.pixels.begin() + count, shownPixels.begin());
    shownWidth = s.width;
    shownHeight = s.height;
    damaged = false;
    convertScreen();
    if (!picture) return false;

    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const SDL_Rect box = letterbox(width, height);
    const bool viaUpscaled = fitUpscaled(box.w, box.h);
    if (viaUpscaled) {
        SDL_SetRenderTarget(renderer, upscaled);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, viaUpscaled ? upscaled : picture, nullptr, &box);
    SDL_RenderPresent(renderer);
    return true;
}
