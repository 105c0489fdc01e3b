// Input files read whole, within a limit: every file a program reads (a
// script, a recording, a settings file, gamepad mappings) is read here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What a file is to the program, as messages name it, and the most it may hold.
struct InputKind {
    std::string_view name;  // "script"
    std::size_t limit;      // in bytes, a whole number of MB
};

// The file's bytes, or nothing with "cannot read the KIND PATH: REASON" in
// error: it cannot be opened or read (the system's reason), it is not a
// regular file (a folder, a pipe, a device), or it holds more than the
// limit. A pipe or a device is never waited on. missing, if given, tells
// whether the file does not exist.
std::optional<std::string> readInputFile(const std::string& path, const InputKind& kind, std::string& error,
                                         bool* missing = nullptr);
