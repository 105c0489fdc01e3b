#include "files/output_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t WRITE_CHUNK = 64 * 1024;  // bytes gathered before a write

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

constexpr const char* NOT_WRITABLE_KIND = "it is not a regular file, a pipe or a character device";

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The path opened for writing as a shell redirect opens it, except that an
// existing file is not emptied: the system follows links by its own rules
// and checks the permissions. created tells whether the open made the file.
int openForWriting(const std::string& path, bool& created) {
    constexpr int FLAGS = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    // A file appearing or going between two opens is met by a second round.
    for (int round = 0; round < 2; ++round) {
        int fd = ::open(path.c_str(), FLAGS | O_CREAT | O_EXCL, 0666);
        if (fd >= 0 || errno != EEXIST) {
            created = fd >= 0;
            return fd;
        }
        fd = ::open(path.c_str(), FLAGS);
        if (fd >= 0 || errno != ENOENT) return fd;
        // A link to nothing yet: the file is made where it leads.
        fd = ::open(path.c_str(), FLAGS | O_CREAT, 0666);
        struct stat status {};
        if (fd >= 0) {
            created = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0;
            return fd;
        }
        if (errno != ENOENT) return fd;
    }
    return -1;
}

// The program's own standard output or error, when the open reached it.
int standardStream(const struct stat& reached) {
    for (int stream : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat status {};
        if (fstat(stream, &status) == 0 && sameFile(status, reached)) return stream;
    }
    return -1;
}

// Where the open file is, as its folder and its name there: false when it
// has no name that leads to it (it was removed, or lies beyond this
// process's view of the files).
bool locate(int fd, const struct stat& status, int& folder, std::string& name) {
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::string location(PATH_MAX, '\0');
    const ssize_t length = readlink(link, location.data(), location.size());
    if (length <= 0 || static_cast<std::size_t>(length) == location.size() || location[0] != '/') return false;
    location.resize(static_cast<std::size_t>(length));
    const std::size_t slash = location.rfind('/');
    name = location.substr(slash + 1);
    const std::string folderPath = slash == 0 ? "/" : location.substr(0, slash);
    folder = ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat named {};
    if (folder >= 0 && fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, status))
        return true;
    if (folder >= 0) ::close(folder);
    folder = -1;
    return false;
}

// A file mounted on its own, in place of the one in its folder, which
// cannot be renamed onto.
bool mountedOnItsOwn(int fd, int folder) {
#ifndef STATX_MNT_ID
    // Where the system has no mount ids (a browser's), a file on another
    // device than its folder's is the sign.
    struct stat file {}, parent {};
    return fstat(fd, &file) == 0 && fstat(folder, &parent) == 0 && file.st_dev != parent.st_dev;
#else
    struct statx file {}, parent {};
    if (statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &file) != 0 ||
        statx(folder, "", AT_EMPTY_PATH, STATX_MNT_ID, &parent) != 0)
        return false;
    if (!(file.stx_mask & STATX_MNT_ID) || !(parent.stx_mask & STATX_MNT_ID)) return false;
    return file.stx_mnt_id != parent.stx_mnt_id;
#endif
}

}  // namespace

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::open(const std::string& path) {
    abandon();
    reason.clear();
    shownPath = path;
    if (path.empty()) return fail("no file name");
    int opened = openForWriting(path, created);
    if (opened < 0) return fail(systemReason());
    struct stat status {};
    if (fstat(opened, &status) != 0) {
        const std::string why = systemReason();
        ::close(opened);
        return fail(why);
    }
    reachedDevice = status.st_dev;
    reachedInode = status.st_ino;
    if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) {
        fd = opened;
        return true;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(opened);
        return fail(NOT_WRITABLE_KIND);
    }
    if (const int stream = standardStream(status); stream >= 0) {
        // Written as the program's own output, where it has got to.
        ::close(opened);
        fd = fcntl(stream, F_DUPFD_CLOEXEC, 0);
        return fd >= 0 || fail(systemReason());
    }
    reached = opened;
    const bool located = locate(reached, status, folder, name);
    if (created) {
        // Nothing was there to keep: the new file is written directly, and
        // removed if abandoned.
        fd = reached;
        reached = -1;
        return true;
    }
    if (!located || mountedOnItsOwn(reached, folder)) {
        // Written in place, as a shell redirect writes it, once there is
        // something to write.
        fd = reached;
        reached = -1;
        emptyFirst = true;
        return true;
    }
    return openReplacement(status);
}

// The new file beside the one reached, under a name of our own made afresh:
// nothing else is touched. A long name is cut short, so that the new one fits.
bool OutputFile::openReplacement(const struct stat& reachedStatus) {
    constexpr std::size_t NAME_BYTES_KEPT = 200;
    const std::string stem = "." + name.substr(0, NAME_BYTES_KEPT) + "." + std::to_string(getpid()) + "-";
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = stem + std::to_string(attempt) + ".part";
        fd = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && (errno != EEXIST || attempt == 99)) {
            const std::string why = systemReason();
            temporary.clear();
            return fail(why);
        }
    }
    // The replacement keeps the owner and group where the writer may set
    // them (a change of owner clears the set-id bits: the mode comes after).
    if (reachedStatus.st_uid != geteuid() || reachedStatus.st_gid != getegid()) {
        if (fchown(fd, reachedStatus.st_uid, reachedStatus.st_gid) != 0) {
            [[maybe_unused]] const int groupOnly = fchown(fd, static_cast<uid_t>(-1), reachedStatus.st_gid);
        }
    }
    return fchmod(fd, reachedStatus.st_mode & 07777) == 0 || fail(systemReason());
}

bool OutputFile::write(std::string_view bytes) {
    if (fd < 0) return false;
    pending.append(bytes);
    return pending.size() < WRITE_CHUNK || writeOut();
}

bool OutputFile::writeOut() {
    if (emptyFirst && ftruncate(fd, 0) != 0) return fail(systemReason());
    emptyFirst = false;
    if (!writeAll(fd, pending)) return fail(systemReason());
    pending.clear();
    return true;
}

bool OutputFile::nameStillReached() const {
    struct stat named {};
    return folder >= 0 && fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == reachedDevice && named.st_ino == reachedInode;
}

bool OutputFile::commit() {
    if (fd < 0) return false;
    if (!writeOut()) return false;
    if (!temporary.empty()) {
        // On the disk before it takes the old file's place, so that a late
        // failure (a full disk) shows here and a crash leaves one or the other.
        if (fsync(fd) != 0) return fail(systemReason());
        if (!nameStillReached()) return fail("it was moved or replaced while being written");
    }
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0) return fail(systemReason());
    if (!temporary.empty() && renameat(folder, temporary.c_str(), folder, name.c_str()) != 0)
        return fail(systemReason());
    temporary.clear();
    created = false;
    abandon();
    return true;
}

bool OutputFile::check(const std::string& path, std::string& error) {
    struct stat status {};
    if (!path.empty() && stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode)) return true;
    OutputFile file;
    if (file.open(path)) return true;
    error = file.error();
    return false;
}

void OutputFile::abandon() {
    emptyFirst = false;
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!temporary.empty()) unlinkat(folder, temporary.c_str(), 0);
    temporary.clear();
    if (created && nameStillReached()) unlinkat(folder, name.c_str(), 0);
    created = false;
    if (reached >= 0) ::close(reached);
    reached = -1;
    if (folder >= 0) ::close(folder);
    folder = -1;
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
    // A file made for lines that never came goes again.
    if (created && whole == 0 && folder >= 0) unlinkat(folder, name.c_str(), 0);
    if (folder >= 0) ::close(folder);
}

bool LineFile::open(const std::string& newPath, std::string& error) {
    path = newPath;
    if (path.empty()) {
        error = failure(path, "no file name");
        return false;
    }
    fd = openForWriting(path, created);
    if (fd < 0) {
        error = failure(path, systemReason());
        return false;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !(S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))) {
        error = failure(path, NOT_WRITABLE_KIND);
        ::close(fd);
        fd = -1;
        return false;
    }
    emptied = !S_ISREG(status.st_mode);
    if (created) locate(fd, status, folder, name);
    return true;
}

bool LineFile::writeLine(std::string_view line, std::string& error) {
    if (fd < 0 || failed) return false;
    if (!emptied) {
        if (ftruncate(fd, 0) != 0) {
            error = failure(path, systemReason());
            failed = true;
            return false;
        }
        emptied = true;
    }
    std::string text(line);
    text += '\n';
    if (writeAll(fd, text)) {
        whole += static_cast<off_t>(text.size());
        return true;
    }
    error = failure(path, systemReason());
    failed = true;
    // What a short write left of the line goes; a pipe or a device keeps what it took.
    [[maybe_unused]] const int cut = ftruncate(fd, whole);
    return false;
}

bool LineFile::close(std::string& error) {
    const int closing = fd;
    fd = -1;
    if (closing < 0) return !failed;
    if (::close(closing) == 0) return true;
    error = failure(path, systemReason());
    return false;
}
