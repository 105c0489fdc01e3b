// Alone in its file: SDL_syswm.h brings in Xlib's macros.
#include "platform/desktop/x11_lost_display.h"

#include <SDL_syswm.h>

#include <cstdio>
#include <unistd.h>

namespace {

std::function<void(bool)> lostHandler;
bool goesOn = false;

#if defined(SDL_VIDEO_DRIVER_X11)
int connectionLost(Display*) {
    // Once: the handler's own work must not find the lost display again.
    std::function<void(bool)> handler = std::move(lostHandler);
    lostHandler = nullptr;
    if (handler) handler(goesOn);
    if (goesOn) return 0;
    std::fflush(stderr);
    _exit(1);
}

// Returning, it lets the program go on past the lost connection.
void carryOn(Display*, void*) {}
#endif

}  // namespace

void whenX11DisplayLost(SDL_Window* window, std::function<void(bool)> handler) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // SDL's X11 driver has libX11 loaded already, and keeps it so while the
    // window is open; the game needs no link to it of its own.
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return;
    using SetHandler = int (*(*)(int (*)(Display*)))(Display*);
    using SetExitHandler = void (*)(Display*, void (*)(Display*, void*), void*);
    auto setHandler = reinterpret_cast<SetHandler>(SDL_LoadFunction(xlib, "XSetIOErrorHandler"));
    auto setExitHandler = reinterpret_cast<SetExitHandler>(SDL_LoadFunction(xlib, "XSetIOErrorExitHandler"));
    if (setHandler) {
        lostHandler = std::move(handler);
        goesOn = setExitHandler != nullptr;
        if (goesOn) setExitHandler(info.info.x11.display, carryOn, nullptr);
        setHandler(connectionLost);
    }
    SDL_UnloadObject(xlib);
#else
    (void)window;
    (void)handler;
#endif
}
