/*
 * Writes timestamped lines to a file chosen by the environment; while no file is open, note()
 * returns at once.
 */
#include "platform/desktop/trace.h"

#include <chrono>
#include <cstdarg>
#include <cstdlib>

void Trace::open() {
    const char* path = std::getenv("VOK_TIRN_TRACE");
    if (!path || !*path) return;
    file = std::fopen(path, "w");
    if (!file) std::fprintf(stderr, "vok-tirn: cannot write the trace file %s\n", path);
}

void Trace::close() {
    if (file) std::fclose(file);
    file = nullptr;
}

void Trace::note(const char* format, ...) {
    if (!file) return;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const long long micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    // Zero padding keeps the fraction six digits wide: 5,000,042 microseconds prints as 5.000042.
    std::fprintf(file, "%lld.%06lld ", micros / 1'000'000, micros % 1'000'000);
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    // Flushed after each note, since a program ended by _exit would lose lines still in the
    // buffer.
    std::fflush(file);
}
