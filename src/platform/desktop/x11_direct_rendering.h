// Whether the X server a window is on lets OpenGL draw on the GPU directly.
#pragma once

#include <SDL.h>

#include <optional>

// True when the server offers DRI3, DRI2 or NVIDIA's GLX; nothing when the
// window is not on X11.
std::optional<bool> x11OffersDirectRendering(SDL_Window* window);
