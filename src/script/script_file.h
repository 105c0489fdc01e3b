// Reading a script file, within limits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// A script is a regular file of at most 16 MB.
constexpr std::size_t MAX_SCRIPT_BYTES = 16 * 1024 * 1024;

// The file's bytes, or nothing with the reason in error: it cannot be read,
// it is not a regular file, or it is larger than the limit.
std::optional<std::string> readScriptFile(const std::string& path, std::string& error);
