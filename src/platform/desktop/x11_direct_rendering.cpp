// Alone in its file: SDL_syswm.h brings in Xlib's macros.
#include "platform/desktop/x11_direct_rendering.h"

#include <SDL_syswm.h>

std::optional<bool> x11OffersDirectRendering(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    // SDL's X11 driver has libX11 loaded already; taken from there, the game
    // needs no link to it of its own.
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return std::nullopt;
    using QueryExtension = Bool (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
    bool direct = false;
    if (query) {
        for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
            int opcode = 0, event = 0, error = 0;
            if (query(info.info.x11.display, extension, &opcode, &event, &error)) direct = true;
        }
    }
    SDL_UnloadObject(xlib);
    if (!query) return std::nullopt;
    return direct;
#else
    (void)window;
    return std::nullopt;
#endif
}
