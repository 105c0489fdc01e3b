/*
 * Printing reports no failure itself: the first reason is kept in a static until the closing call
 * combines it with the stream's own error flag.
 */
#include "files/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

int firstWriteError = 0;  // the reason the first failed print failed

}  // namespace

void printToStandardOutput(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && firstWriteError == 0)
        firstWriteError = errno;
}

bool closeStandardOutput(std::string& error) {
    errno = 0;
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    // After an earlier failed print the flush can succeed and leave errno 0, so the kept reason is
    // used.
    const int writeError = errno != 0 ? errno : firstWriteError;
    errno = 0;
    const bool closed = std::fclose(stdout) == 0 || errno == EBADF;
    if (written && closed) return true;
    const int reason = !written ? writeError : errno;
    error = std::string("cannot write the standard output: ") + (reason != 0 ? std::strerror(reason) : "write error");
    return false;
}
