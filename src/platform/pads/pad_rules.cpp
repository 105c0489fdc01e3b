#include "platform/pads/pad_rules.h"

#include <algorithm>
#include <cmath>

namespace {

// The stick counts as pushed beyond half way, and as back in the middle
// within a quarter: one command a push, however the stick trembles.
constexpr double STICK_PUSHED = 0.5;
constexpr double STICK_CENTRED = 0.25;

constexpr KeyPress YES{'y', 0};
constexpr KeyPress FASTER{'+', 0};
constexpr KeyPress SLOWER{'-', 0};

PadInput giving(KeyPress key) {
    PadInput input;
    input.keys.push_back(key);
    return input;
}

PadInput pausing() {
    PadInput input;
    input.pause = true;
    return input;
}

// The way a d-pad button pushes; nothing for any other button.
std::optional<PadPush> pushOfButton(PadButton button) {
    switch (button) {
    case PadButton::DPAD_RIGHT: return PadPush::RIGHT;
    case PadButton::DPAD_LEFT: return PadPush::LEFT;
    case PadButton::DPAD_DOWN: return PadPush::DOWN;
    case PadButton::DPAD_UP: return PadPush::UP;
    default: return std::nullopt;
    }
}

// Where the axis now stands (-1, 0, 1), from where it stood.
int stickDirection(int was, double position) {
    if (std::abs(position) >= STICK_PUSHED) return position < 0 ? -1 : 1;
    if (std::abs(position) <= STICK_CENTRED) return 0;
    return was;
}

}  // namespace

PadRules::Pad* PadRules::find(int id) {
    for (Pad& pad : pads)
        if (pad.id == id) return &pad;
    return nullptr;
}

const PadRules::Pad* PadRules::find(int id) const {
    for (const Pad& pad : pads)
        if (pad.id == id) return &pad;
    return nullptr;
}

int16_t PadRules::playerOf(int id) const {
    const Pad* pad = find(id);
    return pad ? pad->player : int16_t{-1};
}

bool PadRules::anyHeld() const {
    return std::any_of(pads.begin(), pads.end(), [](const Pad& p) { return p.player >= 0; });
}

PadInput PadRules::attach(int id, const PadMake& make) {
    if (find(id)) return {};
    int number = 1;
    while (std::any_of(pads.begin(), pads.end(), [&](const Pad& p) { return p.number == number; })) ++number;
    pads.push_back({id, make, number, -1});
    PadInput input;
    giveFreePads(input.news);
    // Only the pad attached can be given; one left to no one is told so.
    if (input.news.empty()) input.news.push_back({number, -1, false});
    return input;
}

PadInput PadRules::detach(int id, const GamePhase& phase) {
    const auto it = std::find_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.id == id; });
    if (it == pads.end()) return {};
    PadInput input;
    // A player's pad lost in play pauses the game until a key or button carries on.
    input.pause = it->player >= 0 && phase.inPlay;
    input.news.push_back({it->number, it->player, true});
    pads.erase(it);
    giveFreePads(input.news);
    return input;
}

// Each player without a pad takes the first free one he may: those that name a
// pad's make first, so that a player who takes any pad does not take theirs.
void PadRules::giveFreePads(std::vector<PadNews>& news) {
    for (const PadChoice::Kind kind : {PadChoice::OF_KIND, PadChoice::NEXT})
        for (int16_t player = 0; player < PLAYER_COUNT; ++player) {
            if (choices[player].kind != kind) continue;
            if (std::any_of(pads.begin(), pads.end(), [&](const Pad& p) { return p.player == player; })) continue;
            for (Pad& pad : pads) {
                if (pad.player >= 0 || (kind == PadChoice::OF_KIND && pad.make != choices[player].make)) continue;
                pad.player = player;
                news.push_back({pad.number, player, false});
                break;
            }
        }
}

// The game key of the command that a push, or the south button, gives the
// pad's player; a pad no one holds is any key.
KeyPress PadRules::commandOf(const Pad& pad, std::optional<PadPush> push) const {
    for (const PlayerCommandRow& row : PLAYER_COMMANDS)
        if (row.player == pad.player && (push ? row.padPush == *push : row.southButton)) return row.gameKey;
    return ANY_KEY;
}

PadInput PadRules::press(int id, PadButton button, const GamePhase& phase) const {
    const Pad* pad = find(id);
    if (!pad) return {};
    if (button == PadButton::BACK) return pausing();
    const bool players = pad->player >= 0;
    if (phase.quitDialogOpen) {
        // Only a player's pad answers: yes with the north button, which play
        // never uses, so that no press of a command quits; no with the east
        // one or Start.
        if (!players) return {};
        if (button == PadButton::NORTH) return giving(YES);
        if (button == PadButton::EAST || button == PadButton::START) return giving(ESCAPE_KEY);
        return {};
    }
    // A pad of no one's cannot ask to quit.
    if (button == PadButton::START) return giving(players ? ESCAPE_KEY : ANY_KEY);
    if (button == PadButton::LEFT_SHOULDER) return giving(SLOWER);
    if (button == PadButton::RIGHT_SHOULDER) return giving(FASTER);
    if (button == PadButton::SOUTH) return giving(commandOf(*pad, std::nullopt));
    const std::optional<PadPush> push = pushOfButton(button);
    return giving(push ? commandOf(*pad, *push) : ANY_KEY);
}

PadInput PadRules::move(int id, PadAxis axis, double position, const GamePhase& phase) {
    Pad* pad = find(id);
    if (!pad) return {};
    int& stick = axis == PadAxis::X ? pad->stickX : pad->stickY;
    const int was = stick;
    stick = stickDirection(was, position);
    if (stick == 0 || stick == was || phase.quitDialogOpen) return {};
    if (axis == PadAxis::X) return giving(commandOf(*pad, stick > 0 ? PadPush::RIGHT : PadPush::LEFT));
    // Pushed up is negative.
    return giving(commandOf(*pad, stick > 0 ? PadPush::DOWN : PadPush::UP));
}
