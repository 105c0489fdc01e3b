#include "platform/desktop/ending_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

volatile std::sig_atomic_t caught = 0;

// The pipe from the handler to the waker's thread: a 1 for a signal, a 0 to
// stop the thread. The handler's end never blocks.
int wakePipe[2] = {-1, -1};
constexpr char SIGNALLED = 1, STOP = 0;

void note(int signal) {
    const int savedErrno = errno;
    if (caught == 0) caught = signal;
    if (wakePipe[1] >= 0 && write(wakePipe[1], &SIGNALLED, 1) < 0) {
        // A full pipe holds enough wakes already.
    }
    errno = savedErrno;
}

}  // namespace

void catchEndingSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGPIPE, SIG_IGN);
    if (pipe2(wakePipe, O_CLOEXEC) == 0) {
        fcntl(wakePipe[1], F_SETFL, O_NONBLOCK);
    } else {
        wakePipe[0] = wakePipe[1] = -1;
    }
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

void EndingSignalWaker::start() {
    if (reader.joinable() || wakePipe[0] < 0) return;
    type = SDL_RegisterEvents(1);
    if (type == static_cast<Uint32>(-1)) {
        type = 0;
        return;
    }
    reader = std::thread([kind = type] {
        while (true) {
            char byte;
            const ssize_t got = read(wakePipe[0], &byte, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0 || byte == STOP) return;
            SDL_Event event{};
            event.type = kind;
            SDL_PushEvent(&event);
        }
    });
}

void EndingSignalWaker::stop() {
    if (!reader.joinable()) return;
    // The pipe holds at most a byte a signal: the stop always fits.
    if (write(wakePipe[1], &STOP, 1) == 1) reader.join();
    else reader.detach();
}
