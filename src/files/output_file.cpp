#include "files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string failure(const std::string& path, int error) {
    return "cannot write " + path + ": " + std::strerror(error);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = EIO;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The path a symbolic link leads to, link after link; the path itself when it
// is none. A link whose target does not exist yet leads to that new path.
std::string resolvedPath(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = ::readlink(current.c_str(), target.data(), PATH_MAX);
        if (length < 0) return current;
        std::string next(target.data(), static_cast<std::size_t>(length));
        if (next.front() != '/') {
            const std::size_t slash = current.rfind('/');
            if (slash != std::string::npos) next = current.substr(0, slash + 1) + next;
        }
        current = next;
    }
    return current;
}

bool writeDirectly(const std::string& path, const std::string& shownPath, std::string_view bytes,
                   std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0 || !writeAll(fd, bytes)) {
        error = failure(shownPath, errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = failure(shownPath, errno);
        return false;
    }
    return true;
}

}  // namespace

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    const std::string target = resolvedPath(path);
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        return writeDirectly(target, path, bytes, error);

    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = failure(path, errno);
        return false;
    }
    // mkstemp makes the file for its owner only; a written file has the
    // usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool written = ::fchmod(fd, 0666 & ~mask) == 0 && writeAll(fd, bytes);
    int reason = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        reason = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        error = failure(path, reason);
    }
    return written;
}

LineFile::~LineFile() {
    if (fd >= 0) ::close(fd);
}

bool LineFile::open(const std::string& newPath, std::string& error) {
    path = newPath;
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd >= 0) return true;
    error = failure(path, errno);
    return false;
}

bool LineFile::writeLine(std::string_view line, std::string& error) {
    std::string text(line);
    text += '\n';
    if (writeAll(fd, text)) return true;
    error = failure(path, errno);
    return false;
}

bool LineFile::close(std::string& error) {
    const int closing = fd;
    fd = -1;
    if (::close(closing) == 0) return true;
    error = failure(path, errno);
    return false;
}
