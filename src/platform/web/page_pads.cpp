#include "platform/web/page_pads.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/player_commands.h"

namespace {

// The stick counts as pushed beyond half way, and as back in the middle
// within a quarter: one command a push, however the stick trembles.
constexpr double STICK_PUSHED = 0.5;
constexpr double STICK_CENTRED = 0.25;

constexpr KeyPress YES{'y', 0};
constexpr KeyPress FASTER{'+', 0};
constexpr KeyPress SLOWER{'-', 0};

// The standard layout's buttons.
enum Button {
    SOUTH = 0,
    EAST = 1,
    NORTH = 3,
    LEFT_SHOULDER = 4,
    RIGHT_SHOULDER = 5,
    BACK = 8,
    START = 9,
    DPAD_UP = 12,
    DPAD_DOWN = 13,
    DPAD_LEFT = 14,
    DPAD_RIGHT = 15,
};

std::optional<PadPush> pushOfButton(int button) {
    switch (button) {
    case DPAD_RIGHT: return PadPush::RIGHT;
    case DPAD_LEFT: return PadPush::LEFT;
    case DPAD_DOWN: return PadPush::DOWN;
    case DPAD_UP: return PadPush::UP;
    default: return std::nullopt;
    }
}

// Where the axis now stands (-1, 0, 1), from where it stood.
int stickDirection(int was, double value) {
    if (std::abs(value) >= STICK_PUSHED) return value < 0 ? -1 : 1;
    if (std::abs(value) <= STICK_CENTRED) return 0;
    return was;
}

// "button 12" or "axis 1": the number after the word, or -1.
int numberAfter(std::string_view word, std::string_view text) {
    if (text.substr(0, word.size()) != word) return -1;
    int n = 0;
    for (char c : text.substr(word.size())) {
        if (c < '0' || c > '9' || n > 1000) return -1;
        n = n * 10 + (c - '0');
    }
    return text.size() > word.size() ? n : -1;
}

}  // namespace

PagePads::Pad* PagePads::find(int index) {
    for (Pad& pad : pads)
        if (pad.index == index) return &pad;
    return nullptr;
}

void PagePads::giveFreePads() {
    for (int16_t player = 0; player < PLAYER_COUNT; ++player) {
        if (noPad[player] || std::any_of(pads.begin(), pads.end(), [&](const Pad& p) { return p.player == player; }))
            continue;
        for (Pad& pad : pads)
            if (pad.player < 0) {
                pad.player = player;
                break;
            }
    }
}

// The pad's player's command for the push, or for the south button without one.
KeyPress PagePads::commandOf(const Pad& pad, std::optional<PadPush> push) const {
    for (const PlayerCommandRow& row : PLAYER_COMMANDS)
        if (row.player == pad.player && (push ? row.padPush == *push : row.southButton)) return row.gameKey;
    return ANY_KEY;
}

PadInput PagePads::handle(const PageEvent& event, const GamePhase& phase) {
    if (event.kind == "pad-on") {
        if (!find(event.number)) pads.push_back({event.number, -1});
        giveFreePads();
        return {};
    }
    if (event.kind == "pad-off") {
        const auto it = std::find_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.index == event.number; });
        if (it == pads.end()) return {};
        const bool held = it->player >= 0;
        pads.erase(it);
        giveFreePads();
        // A player's pad lost in play pauses the game until a key or button carries on.
        return {{}, held && phase.inPlay};
    }
    Pad* pad = find(event.number);
    if (!pad) return {};
    if (const int button = numberAfter("button ", event.code); button >= 0) {
        if (event.value < 0.5) return {};
        if (button == BACK) return {{}, true};
        const bool players = pad->player >= 0;
        if (phase.quitDialogOpen) {
            // Only a player's pad answers: yes with the north button, which play
            // never uses, so that no press of a command quits; no with the east
            // one or Start.
            if (!players) return {};
            if (button == NORTH) return {{YES}};
            if (button == EAST || button == START) return {{ESCAPE_KEY}};
            return {};
        }
        // A pad of no one's cannot ask to quit.
        if (button == START) return {{players ? ESCAPE_KEY : ANY_KEY}};
        if (button == LEFT_SHOULDER) return {{SLOWER}};
        if (button == RIGHT_SHOULDER) return {{FASTER}};
        if (button == SOUTH) return {{commandOf(*pad, std::nullopt)}};
        const std::optional<PadPush> push = pushOfButton(button);
        return {{push ? commandOf(*pad, *push) : ANY_KEY}};
    }
    const int axis = numberAfter("axis ", event.code);
    if (axis != 0 && axis != 1) return {};
    int& stick = axis == 0 ? pad->stickX : pad->stickY;
    const int was = stick;
    stick = stickDirection(was, event.value);
    if (stick == 0 || stick == was || phase.quitDialogOpen) return {};
    if (axis == 0) return {{commandOf(*pad, stick > 0 ? PadPush::RIGHT : PadPush::LEFT)}};
    // The y axis grows downward: pushed up is negative.
    return {{commandOf(*pad, stick > 0 ? PadPush::DOWN : PadPush::UP)}};
}
