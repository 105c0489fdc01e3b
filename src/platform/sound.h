// The single-voice speaker.
#pragma once

#include <string_view>

// Play a music string; return when the whole string has sounded.
void playMusic(std::string_view music);
