// Alone in its file: SDL_syswm.h brings in Xlib's macros.
#include "platform/desktop/x11_errors.h"

#include <SDL_syswm.h>

#include <cstdio>
#include <unistd.h>

namespace {

std::function<bool(bool)> lostHandler;
std::function<void(int, int)> refusedHandler;
#if defined(SDL_VIDEO_DRIVER_X11)
// The one connection whose loss the program goes on from: the window's.
Display* goesOnFrom = nullptr;
bool goingOn = false;
bool ended = false;

int connectionLost(Display* display) {
    const bool mayGoOn = display == goesOnFrom;
    if (mayGoOn && goingOn) return 0;
    if (!ended && lostHandler) {
        if (lostHandler(mayGoOn)) {
            goingOn = true;
            return 0;
        }
        ended = true;
    }
    // The files are finished: the program ends here, as Xlib would.
    std::fflush(stderr);
    _exit(1);
}

// Returning, it lets the program go on past the lost connection.
void carryOn(Display*, void*) {}

int requestRefused(Display*, XErrorEvent* error) {
    if (refusedHandler) refusedHandler(error->error_code, error->request_code);
    return 0;
}

// The libX11 that SDL's X11 driver loaded, and keeps loaded while the window
// is open, with the window's connection: the game needs no link of its own.
struct Xlib {
    void* library = nullptr;
    Display* display = nullptr;
    explicit Xlib(SDL_Window* window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
        library = SDL_LoadObject("libX11.so.6");
        display = info.info.x11.display;
    }
    ~Xlib() {
        if (library) SDL_UnloadObject(library);
    }
    Xlib(const Xlib&) = delete;
    Xlib& operator=(const Xlib&) = delete;
    template <typename Function>
    Function function(const char* name) const {
        return reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    }
};
#endif

}  // namespace

void whenX11DisplayLost(SDL_Window* window, std::function<bool(bool)> handler) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const Xlib xlib(window);
    if (!xlib.library) return;
    using SetHandler = int (*(*)(int (*)(Display*)))(Display*);
    using SetExitHandler = void (*)(Display*, void (*)(Display*, void*), void*);
    auto setHandler = xlib.function<SetHandler>("XSetIOErrorHandler");
    auto setExitHandler = xlib.function<SetExitHandler>("XSetIOErrorExitHandler");
    if (!setHandler) return;
    lostHandler = std::move(handler);
    if (setExitHandler) {
        setExitHandler(xlib.display, carryOn, nullptr);
        goesOnFrom = xlib.display;
    }
    setHandler(connectionLost);
#else
    (void)window;
    (void)handler;
#endif
}

void whenX11RequestRefused(SDL_Window* window, std::function<void(int, int)> handler) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const Xlib xlib(window);
    if (!xlib.library) return;
    using SetHandler = int (*(*)(int (*)(Display*, XErrorEvent*)))(Display*, XErrorEvent*);
    auto setHandler = xlib.function<SetHandler>("XSetErrorHandler");
    if (!setHandler) return;
    refusedHandler = std::move(handler);
    setHandler(requestRefused);
#else
    (void)window;
    (void)handler;
#endif
}
