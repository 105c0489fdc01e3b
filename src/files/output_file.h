// Files the programs write: whole or not at all, or line by line; never in
// place of something that is not theirs to replace, and every failure told
// with the path and the system's reason.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// A file being written. The path is opened for writing first, as a shell
// redirect opens it, so that the system's own rules apply: a symbolic link is
// followed only where the system follows it for an open, and a file the
// writer may not write is refused with the system's reason. What that open
// reached is then written:
// - a regular file or a new one by a new file beside it, which takes its
//   place at commit() with the old one's owner and group (where the writer
//   may set them) and its mode; until then, and after any failure, the path
//   keeps what it held, and a link stays the link it was;
// - a file that cannot be replaced (one mounted on its own, as containers
//   give a program a file) in place;
// - a pipe, a character device (a terminal, /dev/null) or the program's own
//   standard output or error directly;
// anything else (a block device) is refused. Every write, flush and close is
// checked; a failure abandons the file and keeps "cannot write PATH: REASON"
// in error(), the reason the system's where it has one.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // abandons what was not committed

    bool open(const std::string& path);
    // Buffered; a failure may show here or at commit().
    bool write(std::string_view bytes);
    // Writes out the rest and puts the file in its place.
    bool commit();
    // Removes the partial file: the path keeps what it held.
    void abandon();

    const std::string& error() const { return reason; }

    // Whether the path could be written now, found as open() finds it, with
    // "cannot write PATH: REASON" in error if not; nothing is changed, and a
    // named pipe is not opened (its reader would see its end).
    static bool check(const std::string& path, std::string& error);

private:
    bool openReplacement(const struct stat& reachedStatus);
    bool writeOut();
    bool fail(const std::string& why);
    // Whether the folder's entry of the name is still the file reached.
    bool nameStillReached() const;

    int fd = -1;            // where the bytes go: the new file, or what the path reached
    int reached = -1;       // what the path reached, while a new file takes its place
    int folder = -1;        // the folder of the file reached, while it is replaced
    dev_t reachedDevice = 0;
    ino_t reachedInode = 0;
    bool created = false;   // the open made the file reached, empty, for this write
    bool emptyFirst = false;  // written in place: emptied before the first bytes
    std::string name;       // the file reached's name in its folder
    std::string temporary;  // the new file's name there; empty when written directly
    std::string shownPath;  // the path as given, for messages
    std::string pending;    // bytes not yet written
    std::string reason;
};

// The content written to the path as OutputFile writes it; false with
// "cannot write PATH: REASON" in error.
bool writeWholeFile(const std::string& path, std::string_view content, std::string& error);

// A file written line by line, each line handed to the system as it is
// written, so that what has been written survives a crash of the program. The
// path is opened as a shell redirect opens it, but a file there is emptied
// only when the first line is written, and a file the open made is removed if
// no line ever is; a folder or a block device is refused. A line is written
// whole or not at all: after a short or failed write the file is cut back to
// its last whole line, and the file takes no more lines.
class LineFile {
public:
    LineFile() = default;
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;
    ~LineFile();

    // Each false, with "cannot write PATH: REASON" in error.
    bool open(const std::string& path, std::string& error);
    bool writeLine(std::string_view line, std::string& error);
    bool close(std::string& error);

private:
    int fd = -1;
    bool failed = false;
    bool emptied = false;  // of what the file held before
    bool created = false;
    int folder = -1;       // where the file made is, and its name there
    std::string name;
    off_t whole = 0;       // bytes of whole lines written
    std::string path;
};
