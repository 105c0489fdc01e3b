#include "platform/desktop/ending_signals.h"

#include <SDL.h>

#include <csignal>

namespace {

volatile std::sig_atomic_t caught = 0;

void note(int signal) {
    if (caught == 0) caught = signal;
}

}  // namespace

void catchEndingSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGPIPE, SIG_IGN);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction given {};
        if (sigaction(signal, nullptr, &given) != 0 || given.sa_handler == SIG_IGN) continue;
        struct sigaction noting {};
        noting.sa_handler = note;
        sigemptyset(&noting.sa_mask);
        sigaction(signal, &noting, nullptr);
    }
}

int endingSignal() { return caught; }
