// Gamepads through the browser's Gamepad API, in its standard layout, by the
// pads' rules: the first pad goes to the left player, the second to the right
// one, each kept until it is taken away; their buttons and left stick turned
// into the key presses the game knows.
#pragma once

#include "platform/pads/pad_rules.h"
#include "platform/web/page_link.h"

class PagePads {
public:
    // Sides the computer plays take no pad.
    void keepFrom(int16_t player) { rules.choose(player, {PadChoice::NONE, {}}); }

    // What a pad event ("pad-on", "pad-off", "pad") stands for.
    PadInput handle(const PageEvent& event, const GamePhase& phase);

private:
    PadRules rules;
};
