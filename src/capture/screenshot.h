// The screen as a picture: an 8-bit palette PNG, compressed through zlib.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The screen as a PNG at its mode's size, in the palette's colours, written
// as OutputFile writes; a failure gives false with "cannot write PATH:
// REASON" in error.
bool writeScreenshot(const std::string& path, std::string& error);

// Encode colour indices as an 8-bit palette PNG; pixels of the transparent
// colour, if one is given, are see-through. Nothing if compression fails.
std::optional<std::string> encodePng(const unsigned char* pixels, int width, int height,
                                     std::optional<uint8_t> transparent = std::nullopt);
