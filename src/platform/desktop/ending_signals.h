// The signals that end the game as closing the window does: SIGINT, SIGTERM
// and SIGHUP (the terminal closed), each unless the program was started with
// it ignored (a shell ignores SIGINT for a program it starts in the
// background, nohup SIGHUP). They are caught from the program's first moment,
// so that one arriving while the window opens is kept for the game to honour;
// SDL installs none of its own. SIGPIPE is ignored: a reader gone from a pipe
// is a write error, told as any other.
#pragma once

#include <chrono>

void catchEndingSignals();

// The first ending signal that arrived, or 0.
int endingSignal();

// The longest the host waits for an event without looking for a signal.
constexpr std::chrono::milliseconds SIGNAL_LOOK_PERIOD{50};
