#include "files/output_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t WRITE_CHUNK = 64 * 1024;  // bytes gathered before a write
constexpr int MAX_LINKS = 40;                   // links followed, as the kernel does

std::string systemReason() { return std::strerror(errno); }

std::string failure(const std::string& path, const std::string& reason) {
    return "cannot write " + path + ": " + reason;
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

// What a file opened for writing may be: a file, a pipe or a character device.
bool writableKind(mode_t mode) { return S_ISREG(mode) || S_ISFIFO(mode) || S_ISCHR(mode); }

constexpr const char* NOT_WRITABLE_KIND = "it is not a regular file, a pipe or a character device";

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where the path's bytes end up: the path itself or, through symbolic links,
// their final target; exists tells whether it is there (with its status).
bool followLinks(std::string& path, bool& exists, struct stat& status, std::string& why) {
    for (int links = 0; links <= MAX_LINKS; ++links) {
        if (lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) return why = systemReason(), false;
            exists = false;
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            exists = true;
            return true;
        }
        std::string link(4096, '\0');
        const ssize_t length = readlink(path.c_str(), link.data(), link.size());
        if (length < 0) return why = systemReason(), false;
        if (static_cast<std::size_t>(length) == link.size()) return why = "symbolic link too long", false;
        link.resize(static_cast<std::size_t>(length));
        path = link[0] == '/' ? link : folderOf(path) + "/" + link;
    }
    errno = ELOOP;
    why = systemReason();
    return false;
}

}  // namespace

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::open(const std::string& path) {
    abandon();
    reason.clear();
    shownPath = path;
    if (path.empty()) return fail("no file name");
    target = path;
    bool exists = false;
    struct stat status {};
    std::string why;
    if (!followLinks(target, exists, status, why)) return fail(why);
    if (exists && S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        return fail(systemReason());
    }
    if (exists && (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))) {
        fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return fail(systemReason());
        return true;
    }
    if (exists && !writableKind(status.st_mode)) return fail(NOT_WRITABLE_KIND);
    // A name of our own beside the target, created afresh: nothing else is
    // touched. A long name is cut short, so that the temporary one fits too.
    constexpr std::size_t NAME_BYTES_KEPT = 200;
    const std::string stem = folderOf(target) + "/." + nameOf(target).substr(0, NAME_BYTES_KEPT) + "." +
                             std::to_string(getpid()) + "-";
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = stem + std::to_string(attempt) + ".part";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 99)) {
            const std::string failure = systemReason();
            temporary.clear();
            return fail(failure);
        }
    }
    // A replaced file keeps its permissions.
    if (exists && fchmod(fd, status.st_mode & 07777) != 0) return fail(systemReason());
    return true;
}

bool OutputFile::write(std::string_view bytes) {
    if (fd < 0) return false;
    pending.append(bytes);
    return pending.size() < WRITE_CHUNK || writeOut();
}

bool OutputFile::writeOut() {
    if (!writeAll(fd, pending)) return fail(systemReason());
    pending.clear();
    return true;
}

bool OutputFile::commit() {
    if (fd < 0) return false;
    if (!writeOut()) return false;
    // Written out to the disk before it takes the old file's place, so that
    // a late failure (a full disk) shows here and a crash leaves one or the other.
    if (!temporary.empty() && fsync(fd) != 0) return fail(systemReason());
    const int closing = fd;
    fd = -1;
    if (close(closing) != 0) return fail(systemReason());
    if (!temporary.empty() && rename(temporary.c_str(), target.c_str()) != 0) return fail(systemReason());
    temporary.clear();
    return true;
}

void OutputFile::abandon() {
    if (fd >= 0) close(fd);
    fd = -1;
    if (!temporary.empty()) unlink(temporary.c_str());
    temporary.clear();
    pending.clear();
}

bool OutputFile::fail(const std::string& why) {
    reason = failure(shownPath, why);
    abandon();
    return false;
}

bool writeWholeFile(const std::string& path, std::string_view content, std::string& error) {
    OutputFile file;
    const bool written = file.open(path) && file.write(content) && file.commit();
    if (!written) error = file.error();
    return written;
}

LineFile::~LineFile() {
    if (fd >= 0) ::close(fd);
}

bool LineFile::open(const std::string& newPath, std::string& error) {
    path = newPath;
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        error = failure(path, systemReason());
        return false;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !writableKind(status.st_mode)) {
        error = failure(path, NOT_WRITABLE_KIND);
        ::close(fd);
        fd = -1;
        return false;
    }
    return true;
}

bool LineFile::writeLine(std::string_view line, std::string& error) {
    std::string text(line);
    text += '\n';
    if (writeAll(fd, text)) return true;
    error = failure(path, systemReason());
    return false;
}

bool LineFile::close(std::string& error) {
    const int closing = fd;
    fd = -1;
    if (::close(closing) == 0) return true;
    error = failure(path, systemReason());
    return false;
}
