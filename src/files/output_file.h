// Files the programs write: whole or not at all, or line by line; never in
// place of something that is not theirs to replace, and every failure told
// with the path and the system's reason.
#pragma once

#include <string>
#include <string_view>

// A file being written. A regular file or a new path is written to a new file
// beside it, which takes its place at commit(): until then, and after any
// failure, the path keeps what it held. A symbolic link is followed and its
// target written so. A pipe or a character device (a terminal, /dev/null) is
// written directly; anything else (a directory, a block device, a socket) is
// refused. Every write, flush and close is checked; a failure abandons the
// file and keeps "cannot write PATH: REASON" in error(), the reason the
// system's where it has one.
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

private:
    bool writeOut();
    bool fail(const std::string& why);

    int fd = -1;
    std::string shownPath;  // the path as given, for messages
    std::string target;     // where the bytes end up
    std::string temporary;  // the new file beside it; empty when written directly
    std::string pending;    // bytes not yet written
    std::string reason;
};

// The content written to the path as OutputFile writes it; false with
// "cannot write PATH: REASON" in error.
bool writeWholeFile(const std::string& path, std::string_view content, std::string& error);

// A file written line by line, each line handed to the system as it is
// written, so that what has been written survives a crash of the program. A
// folder, a block device or a socket is refused as OutputFile refuses it.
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
    std::string path;
};
