// What the runner writes, read back with well-kept libraries: screenshots
// through zlib, state files through nlohmann-json.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/palette.h"

// A screenshot's colour indices and palette. A file that is not an 8-bit
// indexed PNG of unfiltered rows, each chunk's CRC right, gives a picture of
// size 0.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::vector<Rgb> palette;
    int16_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Picture readScreenshot(const std::filesystem::path& path);

// A state file; one that is missing or not JSON gives a discarded value.
nlohmann::json readState(const std::filesystem::path& path);
