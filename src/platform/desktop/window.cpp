#include "platform/desktop/window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "icon/window_icon.h"
#include "platform/desktop/picture_changes.h"
#include "platform/desktop/renderer_presenter.h"
#include "platform/desktop/server_presenter.h"
#include "platform/desktop/surface_presenter.h"
#include "platform/desktop/x11_errors.h"
#include "platform/desktop/window_scale.h"
#include "platform/host/screen_pixels.h"
#include "platform/overlay/picture_marks.h"

namespace {

SDL_Rect usableBounds(int display) {
    SDL_Rect usable{0, 0, LOGICAL_WIDTH, LOGICAL_HEIGHT};
    SDL_GetDisplayUsableBounds(display, &usable);
    return usable;
}

// A display variable that is set and not empty names a display to try.
const char* namedDisplay(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value && *value ? value : nullptr;
}

// SDL falls back to drawing nowhere when there is no display; only the
// drivers of a real display are tried, unless the player names one.
void chooseVideoDrivers() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return;
    std::string drivers;
    if (namedDisplay("DISPLAY")) drivers += "x11,";
    if (namedDisplay("WAYLAND_DISPLAY")) drivers += "wayland,";
    drivers += "KMSDRM";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// The window shows the game's icon; a window manager that cannot take it
// keeps its own.
void showIcon(SDL_Window* window) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(WINDOW_ICON_ARGB), WINDOW_ICON_SIZE,
                                                           WINDOW_ICON_SIZE, 32, WINDOW_ICON_SIZE * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// A display variable that names no display: empty, or not set.
std::string unnamed(const char* variable) {
    return std::string(variable) + (SDL_getenv(variable) ? " is empty" : " is not set");
}

// The displays tried, each by the value it was tried with, or why none was.
std::string whyNoDisplay() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return SDL_GetError();
    std::string tried;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = namedDisplay(variable))
            tried += (tried.empty() ? "" : ", ") + std::string(variable) + " \"" + value + "\"";
    if (!tried.empty()) return tried + " does not answer";
    return unnamed("DISPLAY") + " and " + unnamed("WAYLAND_DISPLAY");
}

}  // namespace

bool Window::open(const WindowOptions& options, std::string& error) {
    chooseVideoDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = "no display to open a window on: " + whyNoDisplay();
        return false;
    }
    // The frame is not known before the window is shown; fitFrame() then
    // makes room for it.
    const SDL_Rect usable = usableBounds(0);
    const WindowScale opening = windowScale(options.scale, usable.w, usable.h);
    if (!opening.warning.empty()) std::fprintf(stderr, "vok-tirn: %s\n", opening.warning.c_str());
    scale = opening.scale;
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow("VOK-TIRN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, LOGICAL_WIDTH * scale,
                              LOGICAL_HEIGHT * scale, flags);
    if (!window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    SDL_SetWindowMinimumSize(window, LOGICAL_WIDTH / 2, LOGICAL_HEIGHT / 2);
    showIcon(window);

    chosen = choosePresentation(options.renderer, window);
    if (chosen.path == Presentation::software) {
        // The X server enlarges the picture where it can; otherwise the
        // program writes the window's own pixels.
        auto server = std::make_unique<ServerPresenter>();
        std::string notScaled, why;
        if (server->open(window, notScaled)) {
            presenter = std::move(server);
        } else if (auto surface = std::make_unique<SurfacePresenter>(); surface->open(window, why)) {
            presenter = std::move(surface);
            chosen.reason += "; the window's own pixels: " + notScaled;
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

bool Window::stale() const { return damaged || marksChanged || screen().version != shownVersion; }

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

void Window::showPausedMark(const std::string& words) {
    if (words == pauseMark) return;
    pauseMark = words;
    marksChanged = true;
}

void Window::showNote(const std::vector<std::string>& lines) {
    if (lines == noteLines) return;
    noteLines = lines;
    marksChanged = true;
}

void Window::pointerAt(int x, int y) {
    if (!presenter) return;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    const PixelBox box = presenter->box();
    const bool over = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
    SDL_ShowCursor(full && over ? SDL_DISABLE : SDL_ENABLE);
}

void Window::fitFrame() {
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 || top + left + bottom + right == 0)
        return;
    frameFitted = true;
    const SDL_Rect usable = usableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)));
    // The title bar and bottom edge of the frame stay on the desktop; the thin
    // side edges of a window as wide as the desktop may stand off it.
    const int fits = largestScaleThatFits(usable.w, usable.h, top + bottom);
    int width = 0, height = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GetWindowPosition(window, &x, &y);
    // Only the size the window was opened at: never one the player chose since.
    if (width != LOGICAL_WIDTH * scale || height != LOGICAL_HEIGHT * scale) return;
    if (scale > fits) {
        scale = fits;
        SDL_SetWindowSize(window, LOGICAL_WIDTH * scale, LOGICAL_HEIGHT * scale);
    } else if (y - top >= usable.y && y + height + bottom <= usable.y + usable.h) {
        return;
    }
    // SDL places the inside of the window: the frame is centred in height.
    SDL_SetWindowPosition(window, usable.x + (usable.w - LOGICAL_WIDTH * scale) / 2,
                          usable.y + (usable.h - LOGICAL_HEIGHT * scale - top - bottom) / 2 + top);
}

bool Window::present() {
    if (!frameFitted) fitFrame();
    const Screen& s = screen();
    shownVersion = s.version;
    marksChanged = false;
    // The marks go on a copy: the game's screen stays as the game drew it.
    const bool marked = !pauseMark.empty() || !noteLines.empty();
    if (marked) {
        markedPixels.assign(s.pixels.begin(), s.pixels.end());
        if (!pauseMark.empty()) stampPauseMark(markedPixels, s.width, s.height, pauseMark);
        if (!noteLines.empty()) stampNote(markedPixels, s.width, s.height, noteLines);
    }
    const std::vector<uint8_t>& picture = marked ? markedPixels : s.pixels;
    if (damaged || s.width != shownWidth || s.height != shownHeight) {
        shownPixels.assign(picture.begin(), picture.end());
        changes.assign(1, PixelBox{0, 0, s.width, s.height});
    } else {
        // A mark shown or taken away changes only its own rows.
        findChanges(picture, shownPixels, s.width, s.height, changes);
        if (changes.empty()) return false;
        // Only the changed rows differ from the copy.
        for (const PixelBox& band : changes)
            std::memcpy(shownPixels.data() + band.y * s.width, picture.data() + band.y * s.width,
                        static_cast<size_t>(band.height * s.width));
    }
    shownWidth = s.width;
    shownHeight = s.height;
    damaged = false;
    presenter->draw({shownPixels, s.width, s.height}, changes);
    presenter->display();
    return true;
}

int64_t Window::drawnPixels() const {
    int64_t drawn = 0;
    for (const PixelBox& band : changes) drawn += int64_t{band.width} * band.height;
    return drawn;
}

void Window::whenDisplayLost(std::function<bool(bool)> handler) { whenX11DisplayLost(window, std::move(handler)); }

void Window::whenRequestRefused(std::function<void(int, int)> handler) {
    whenX11RequestRefused(window, std::move(handler));
}
