// What the runner writes: the screen and the game state on the script's word,
// the tones at the end. Files are written as OutputFile writes them; a
// failure gives false with "cannot write PATH: REASON" in error.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/host/host_time.h"
#include "platform/music.h"

// The screen as a PNG at its mode's size, in the palette's colours.
bool writeScreenshot(const std::string& path, std::string& error);

// The game state as JSON; now is the host time, ticks the ticks since the run began.
bool writeStateJson(const std::string& path, HostTime now, int64_t ticks, std::string& error);
std::string stateJson(HostTime now, int64_t ticks);

// Encode colour indices as an 8-bit palette PNG; pixels of the transparent
// colour, if one is given, are see-through. Nothing if compression fails.
std::optional<std::string> encodePng(const unsigned char* pixels, int width, int height,
                                     std::optional<uint8_t> transparent = std::nullopt);

// Every tone begun, one a line: "frequency_hz sounding_ms silent_ms".
std::string tonesText(std::span<const Tone> tones);
