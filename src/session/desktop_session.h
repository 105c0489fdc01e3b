// A game in the window, as a request asks for it: recorded or replayed, its
// state saved at the end.
#pragma once

#include "session/desktop_request.h"

// Plays the game to its end; the program's exit status: 0, 1 when there is
// no display, it went away, or a recording or state cannot be written, 2 when
// the recording cannot be opened before the window, 128 and the signal's
// number when a signal ended the game.
int playDesktopGame(DesktopRequest& request);
