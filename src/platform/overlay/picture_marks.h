// The marks a host lays over the picture, on the copy of it that it shows, never
// into the game's screen: PAUSED while the game is paused, and a note of
// what the host tells the players (which pad drives whom). White on black, in
// the font of the picture's text (8 x 16 on the 640-wide screens, 8 x 8 on
// the 320 x 200 one).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "PAUSED" in the middle of the indexed picture.
void stampPausedMark(std::vector<uint8_t>& pixels, int width, int height);
// Another pause's words in the middle of the indexed picture.
void stampPauseMark(std::vector<uint8_t>& pixels, int width, int height, const std::string& words);

// The lines from the picture's top left corner, each cut to the picture's width.
void stampNote(std::vector<uint8_t>& pixels, int width, int height, const std::vector<std::string>& lines);
