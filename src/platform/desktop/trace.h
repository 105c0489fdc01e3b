// Timestamped notes of what the host does, for measuring the game from the
// outside: written only when VOK_TIRN_TRACE names a file.
#pragma once

#include <cstdio>

class Trace {
public:
    // Opens the file that VOK_TIRN_TRACE names, if any.
    void open();
    void close();
    bool on() const { return file != nullptr; }

    // One line: seconds since the epoch (wall clock, microseconds), then the note.
    [[gnu::format(printf, 2, 3)]] void note(const char* format, ...);

private:
    std::FILE* file = nullptr;
};
