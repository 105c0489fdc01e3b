// Files the programs write, written so that a failure is told, with the path
// and the system's reason, and nothing is replaced that should not be.
#pragma once

#include <string>
#include <string_view>

// Writes the bytes as the whole file. A regular file or a new path is written
// through a temporary file beside it and a rename, so that it is never seen
// half written; a symbolic link's target is replaced in the same way; anything
// else (a device, a pipe) is written directly. False, with "cannot write PATH:
// REASON" in error, when any step fails; no temporary file is left behind.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);

// A file written line by line, each line handed to the system as it is
// written, so that what has been written survives a crash of the program.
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
