#include "platform/desktop/ending_signals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t caughtSignal = 0;
constexpr int ENDING_SIGNALS[2] = {SIGINT, SIGTERM};
void (*sdlHandlers[2])(int) = {nullptr, nullptr};

void noteSignal(int signal) {
    caughtSignal = signal;
    for (int i = 0; i < 2; ++i)
        if (ENDING_SIGNALS[i] == signal) sdlHandlers[i](signal);
}

}  // namespace

void noteEndingSignals() {
    for (int i = 0; i < 2; ++i) {
        struct sigaction sdl {};
        sigaction(ENDING_SIGNALS[i], nullptr, &sdl);
        if ((sdl.sa_flags & SA_SIGINFO) || sdl.sa_handler == SIG_DFL || sdl.sa_handler == SIG_IGN) continue;
        sdlHandlers[i] = sdl.sa_handler;
        struct sigaction noting = sdl;
        noting.sa_handler = noteSignal;
        sigaction(ENDING_SIGNALS[i], &noting, nullptr);
    }
}

int endingSignalCaught() { return caughtSignal; }
