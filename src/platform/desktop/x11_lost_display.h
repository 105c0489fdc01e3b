// The X server gone from under the game (it ended, or its connection broke).
// Xlib calls its I/O error handler from inside the call that found it. Where
// Xlib lets the program go on after that (libX11 1.7 on), every later call on
// the display returns at once and the program ends as it will; elsewhere Xlib
// ends the program when the handler returns.
#pragma once

#include <SDL.h>

#include <functional>

// On a window on X11, the handler runs once when the connection is lost,
// told whether the program goes on; if not, the program then ends with
// status 1. Elsewhere nothing is set.
void whenX11DisplayLost(SDL_Window* window, std::function<void(bool goesOn)> handler);
