// What the game does when X reports trouble, where its window is on X11.
// Xlib's defaults end the program on any error, with its files unfinished:
// - a request the server refused (a window already gone, as a wake-up that
//   SDL sends on its second connection can find at the game's end) is only
//   noted, for nothing the game keeps depends on it;
// - the connection lost (the server ended, or its connection broke): Xlib
//   calls its I/O error handler from inside the call that found it. Where
//   Xlib lets the program go on after that (libX11 1.7 on, for a connection
//   given its own exit handler), every later call on the display returns at
//   once and the program ends as it will; elsewhere Xlib ends the program
//   when the handler returns.
#pragma once

#include <SDL.h>

#include <functional>

// The handler runs when the connection is lost, told whether the program
// may go on (the window's own connection, given its exit handler), and
// answers whether it does: it may, only once. Otherwise (it chose not to, or
// a connection the game could not give an exit handler, such as SDL's second
// one, or an older libX11) it runs at most once, must finish the files if
// they are not yet finished, and the program ends with status 1 when it
// returns.
void whenX11DisplayLost(SDL_Window* window, std::function<bool(bool mayGoOn)> handler);

// Every request the server refuses is told to the handler (the error's and
// the request's codes), and the program goes on.
void whenX11RequestRefused(SDL_Window* window, std::function<void(int error, int request)> handler);
