// For the drawing services: the raw framebuffer of the screen. Callers
// bound-check, then call screenChanged once their operation is done.
#pragma once

#include <cstdint>

#include "platform/host/screen_pixels.h"

uint8_t* framebuffer();
bool onScreen(int x, int y);
void screenChanged();

// Colour -1 stands for the current text colour.
uint8_t resolveColour(int16_t colour);
