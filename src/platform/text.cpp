// Placeholder until the text service lands.
#include "platform/text.h"

namespace {
int16_t currentColour = 15;
}

void setTextColor(int16_t colour) { currentColour = colour; }
int16_t textColor() { return currentColour; }
void locate(int16_t, int16_t) {}
void printText(std::string_view, LineEnd) {}
void printNumber(int16_t, LineEnd) {}
void printUsing(std::string_view, std::initializer_list<int32_t>, LineEnd) {}
void resetText() { currentColour = 15; }
