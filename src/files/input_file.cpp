/*
 * Loads a regular file into one string, refusing anything beyond the caller's limit. readWithin
 * opens first and then checks the open descriptor, so the kind and size tested belong to the very
 * file being read; readInputFile turns its bare reason into the full message.
 */
#include "files/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<std::string> readWithin(const std::string& path, std::size_t limit, std::string& reason,
                                      bool& missing) {
    const std::string tooLarge = "larger than the limit of " + std::to_string(limit >> 20) + " MB";
    // Non-blocking, so that opening a pipe with no writer does not wait.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // Only a path that leads nowhere counts as missing; a refused permission, say, leaves it
        // false.
        missing = errno == ENOENT;
        reason = std::strerror(errno);
        return std::nullopt;
    }
    // Closes the descriptor on every return below, whether the read fails or succeeds.
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        reason = std::strerror(EISDIR);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        reason = "not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::size_t>(status.st_size) > limit) {
        reason = tooLarge;
        return std::nullopt;
    }
    // Read up to one byte past the limit: a file that grew meanwhile is caught too.
    std::string text(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t size = 0;
    while (true) {
        // A 100-byte file gets 101 bytes of room, so the read that finds the end still asks for a
        // byte. Growth doubles up to limit + 1, and filling that returns below, so the room never
        // runs out and a read of 0 means the end.
        if (size == text.size()) text.resize(std::min(2 * text.size(), limit + 1));
        const ssize_t n = read(fd, text.data() + size, text.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
        if (size > limit) {
            reason = tooLarge;
            return std::nullopt;
        }
    }
    text.resize(size);
    return text;
}

}  // namespace

std::optional<std::string> readInputFile(const std::string& path, const InputKind& kind, std::string& error,
                                         bool* missing) {
    std::string reason;
    bool absent = false;
    std::optional<std::string> text = readWithin(path, kind.limit, reason, absent);
    if (missing) *missing = absent;
    if (!text) error = "cannot read the " + std::string(kind.name) + " " + path + ": " + reason;
    return text;
}
