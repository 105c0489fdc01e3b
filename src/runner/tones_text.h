// The tones a run has begun, as the runner's tones file holds them.
#pragma once

#include <span>
#include <string>

#include "platform/music.h"

// Every tone begun, one a line: "frequency_hz sounding_ms silent_ms".
std::string tonesText(std::span<const Tone> tones);
