/*
 * Turns the page's gamepad events into calls on the pad rules, whose answer goes back to the
 * caller unchanged. Pads coming and going are told by the event's kind; everything else is read
 * from its code, as a button or an axis with a number. Releases, other axes and codes that fit
 * neither form give an empty input.
 */
#include "platform/web/page_pads.h"

#include <string_view>

namespace {

// The standard layout's buttons, by their numbers.
PadButton buttonOf(int number) {
    switch (number) {
    case 0: return PadButton::SOUTH;
    case 1: return PadButton::EAST;
    case 3: return PadButton::NORTH;
    case 4: return PadButton::LEFT_SHOULDER;
    case 5: return PadButton::RIGHT_SHOULDER;
    case 8: return PadButton::BACK;
    case 9: return PadButton::START;
    case 12: return PadButton::DPAD_UP;
    case 13: return PadButton::DPAD_DOWN;
    case 14: return PadButton::DPAD_LEFT;
    case 15: return PadButton::DPAD_RIGHT;
    // These presses still reach the rules, only without a name of their own.
    default: return PadButton::OTHER;
    }
}

// "button 12" or "axis 1": the number after the word, or -1.
int numberAfter(std::string_view word, std::string_view text) {
    if (text.substr(0, word.size()) != word) return -1;
    int n = 0;
    for (char c : text.substr(word.size())) {
        // Testing n before it grows keeps it at 10009 or less, so a long run of digits cannot
        // overflow.
        if (c < '0' || c > '9' || n > 1000) return -1;
        n = n * 10 + (c - '0');
    }
    // The word with no digits after it would otherwise pass as number 0.
    return text.size() > word.size() ? n : -1;
}

}  // namespace

PadInput PagePads::handle(const PageEvent& event, const GamePhase& phase) {
    if (event.kind == "pad-on") return rules.attach(event.number);
    if (event.kind == "pad-off") return rules.detach(event.number, phase);
    if (const int button = numberAfter("button ", event.code); button >= 0) {
        // A button pressed; its release means nothing.
        if (event.value < 0.5) return {};
        return rules.press(event.number, buttonOf(button), phase);
    }
    const int axis = numberAfter("axis ", event.code);
    // This also drops the -1 of a code that names no axis.
    if (axis != 0 && axis != 1) return {};
    return rules.move(event.number, axis == 0 ? PadAxis::X : PadAxis::Y, event.value, phase);
}
