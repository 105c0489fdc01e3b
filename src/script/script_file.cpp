/*
 * Reads a script through a single descriptor: the path is opened once, fstat judges what was
 * really opened, and the read loop then runs to the end of the file. The size from fstat is only a
 * first estimate; the count of bytes read decides.
 */
#include "script/script_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string tooLarge() { return "larger than the limit of " + std::to_string(MAX_SCRIPT_BYTES >> 20) + " MB"; }

}  // namespace

std::optional<std::string> readScriptFile(const std::string& path, std::string& error) {
    // The type is checked only after the open, so the open itself must be harmless: O_NONBLOCK
    // keeps it from waiting on a FIFO without a writer, O_NOCTTY keeps a terminal from becoming
    // the controlling one.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        error = std::strerror(EISDIR);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::size_t>(status.st_size) > MAX_SCRIPT_BYTES) {
        error = tooLarge();
        return std::nullopt;
    }
    // Read up to one byte past the limit: a file that grew meanwhile is caught too.
    std::string text(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t size = 0;
    while (true) {
        // The buffer is full but holds no more than the limit here, so this always makes it
        // longer. Without that, read would be asked for 0 bytes and its 0 taken for the end. A
        // file reported as empty starts with 1 byte, then 2, 4 and so on.
        if (size == text.size()) text.resize(std::min(2 * text.size(), MAX_SCRIPT_BYTES + 1));
        const ssize_t n = read(fd, text.data() + size, text.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
        if (size > MAX_SCRIPT_BYTES) {
            error = tooLarge();
            return std::nullopt;
        }
    }
    // Cuts off the zero bytes that were never read into.
    text.resize(size);
    return text;
}
