// What the runner writes on the script's word: the screen and the game state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host/host_time.h"

// The screen as a PNG at its mode's size, in the palette's colours.
bool writeScreenshot(const std::string& path);

// The game state as JSON; now is the host time, ticks the ticks since the run began.
bool writeStateJson(const std::string& path, HostTime now, int64_t ticks);
std::string stateJson(HostTime now, int64_t ticks);

// Encode colour indices as an 8-bit palette PNG; pixels of the transparent
// colour, if one is given, are see-through. Nothing if compression fails.
std::optional<std::string> encodePng(const unsigned char* pixels, int width, int height,
                                     std::optional<uint8_t> transparent = std::nullopt);
