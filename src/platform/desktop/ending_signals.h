// The signals that end the game as closing the window does: SIGINT, SIGTERM
// and SIGHUP (the terminal closed), each unless the program was started with
// it ignored (a shell ignores SIGINT for a program it starts in the
// background, nohup SIGHUP). They are caught from the program's first moment,
// so that one arriving while the window opens is kept for the game to honour;
// SDL installs none of its own. SIGPIPE is ignored: a reader gone from a pipe
// is a write error, told as any other.
#pragma once

#include <SDL.h>

#include <thread>

void catchEndingSignals();

// The first ending signal that arrived, or 0.
int endingSignal();

// Wakes SDL's wait for events when an ending signal arrives, with an event of
// its own kind. SDL's wait watches no file of ours and pushing an event is not
// safe in a signal's handler: the handler writes a byte to a pipe, and a
// thread that reads it pushes the event.
class EndingSignalWaker {
public:
    EndingSignalWaker() = default;
    EndingSignalWaker(const EndingSignalWaker&) = delete;
    EndingSignalWaker& operator=(const EndingSignalWaker&) = delete;
    ~EndingSignalWaker() { stop(); }

    // SDL's events must be up. A signal that came before wakes the first wait.
    void start();
    void stop();
    // The kind of the event it pushes (0 before it starts).
    Uint32 eventType() const { return type; }

private:
    std::thread reader;
    Uint32 type = 0;
};
