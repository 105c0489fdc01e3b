// Placeholder until the drawing service lands.
#include "platform/draw.h"

void drawLine(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void drawBox(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void fillBox(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void drawCircle(int16_t, int16_t, float, int16_t, std::optional<Arc>, std::optional<float>) {}
void floodFill(int16_t, int16_t, int16_t, int16_t) {}
