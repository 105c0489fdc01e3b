#include "platform/desktop/gamepads.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace {

// The stick counts as pushed beyond half way, and as back in the middle
// within a quarter: one command a push, however the stick trembles.
constexpr int STICK_PUSHED = 16384;
constexpr int STICK_CENTRED = 8192;

constexpr KeyPress YES{'y', 0};
constexpr KeyPress FASTER{'+', 0};
constexpr KeyPress SLOWER{'-', 0};

// The way a d-pad button pushes; nothing for any other button.
std::optional<PadPush> pushOfButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadPush::RIGHT;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadPush::LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadPush::DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadPush::UP;
    default: return std::nullopt;
    }
}

// Where the axis now stands (-1, 0, 1), from where it stood.
int stickDirection(int was, int value) {
    if (std::abs(value) >= STICK_PUSHED) return value < 0 ? -1 : 1;
    if (std::abs(value) <= STICK_CENTRED) return 0;
    return was;
}

// Whom a pad drives, as the news says it.
std::string driverOf(int player) {
    if (player < 0) return "NO PLAYER";
    std::string side(PLAYER_SIDES[player]);
    for (char& c : side) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return side + " PLAYER";
}

}  // namespace

std::string environmentMappingsFile() {
    const char* const file = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE");
    return file ? file : "";
}

bool Gamepads::open(const PadChoices& playersChoices, const std::vector<std::string>& mappingsFiles,
                    std::string& error) {
    choices = playersChoices;
    for (const std::string& file : mappingsFiles) {
        if (file.empty()) continue;
        const std::optional<std::string> text = readInputFile(file, PAD_MAPPINGS_INPUT, error);
        if (!text) return false;
        SDL_RWops* const mappings = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
        if (!mappings || SDL_GameControllerAddMappingsFromRW(mappings, 1) < 0) {
            error = "cannot read the gamepad mappings " + file + ": " + SDL_GetError();
            return false;
        }
    }
    return true;
}

void Gamepads::close() {
    for (Pad& pad : pads) SDL_GameControllerClose(pad.controller);
    pads.clear();
    news.clear();
}

bool Gamepads::anyHeld() const {
    return std::any_of(pads.begin(), pads.end(), [](const Pad& p) { return p.player >= 0; });
}

std::vector<std::string> Gamepads::takeNews() { return std::exchange(news, {}); }

int Gamepads::playerOf(SDL_JoystickID id) const {
    for (const Pad& pad : pads)
        if (pad.id == id) return pad.player;
    return -1;
}

Gamepads::Pad* Gamepads::find(SDL_JoystickID id) {
    for (Pad& pad : pads)
        if (pad.id == id) return &pad;
    return nullptr;
}

void Gamepads::attach(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL announces a pad both at start and when a mapping comes for it.
    if (find(id)) {
        SDL_GameControllerClose(controller);
        return;
    }
    int number = 1;
    while (std::any_of(pads.begin(), pads.end(), [&](const Pad& p) { return p.number == number; })) ++number;
    pads.push_back({controller, id, number, -1});
    giveFreePads();
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(controller)), guid, sizeof guid);
    const int player = pads.back().player;
    const char* name = SDL_GameControllerName(controller);
    const std::string holder = player < 0 ? "no player" : "the " + std::string(PLAYER_SIDES[player]) + " player";
    std::fprintf(stderr, "vok-tirn: gamepad \"%s\" (GUID %s) attached, for %s\n", name ? name : "?", guid,
                 holder.c_str());
    // A pad given to a player has its news from giveFreePads; the GUID follows it.
    if (player < 0) news.push_back("PAD " + std::to_string(number) + ": " + driverOf(player));
    news.push_back("  GUID " + std::string(guid));
}

bool Gamepads::detach(SDL_JoystickID id) {
    const auto it = std::find_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.id == id; });
    if (it == pads.end()) return false;
    const bool held = it->player >= 0;
    news.push_back("PAD " + std::to_string(it->number) + ": UNPLUGGED");
    SDL_GameControllerClose(it->controller);
    pads.erase(it);
    giveFreePads();
    return held;
}

// Each player without a pad takes the first free one he may: those that name a
// pad's make first, so that a player who takes any pad does not take theirs.
void Gamepads::giveFreePads() {
    for (const PadChoice::Kind kind : {PadChoice::OF_KIND, PadChoice::NEXT})
        for (int player = 0; player < PLAYER_COUNT; ++player) {
            if (choices[player].kind != kind) continue;
            const bool hasPad = std::any_of(pads.begin(), pads.end(), [&](const Pad& p) { return p.player == player; });
            if (hasPad) continue;
            for (Pad& pad : pads) {
                if (pad.player >= 0) continue;
                const SDL_JoystickGUID guid = SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(pad.controller));
                if (kind == PadChoice::OF_KIND && SDL_memcmp(&guid, &choices[player].guid, sizeof guid) != 0) continue;
                pad.player = player;
                news.push_back("PAD " + std::to_string(pad.number) + ": " + driverOf(player));
                break;
            }
        }
}

// The game key of the command that a push, or the south button, gives the
// pad's player; a pad no one holds is any key.
KeyPress Gamepads::commandOf(const Pad& pad, std::optional<PadPush> push) const {
    for (const PlayerCommandRow& row : PLAYER_COMMANDS)
        if (row.player == pad.player && (push ? row.padPush == *push : row.southButton)) return row.gameKey;
    return ANY_KEY;
}

PadInput Gamepads::handle(const SDL_Event& event, const GamePhase& phase) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: attach(event.cdevice.which); return {};
    case SDL_CONTROLLERDEVICEREMOVED:
        // A player's pad lost in play pauses the game until a key or button carries on.
        return {{}, detach(event.cdevice.which) && phase.inPlay};
    case SDL_CONTROLLERBUTTONDOWN: {
        const Pad* pad = find(event.cbutton.which);
        if (!pad) return {};
        const int button = event.cbutton.button;
        if (button == SDL_CONTROLLER_BUTTON_BACK) return {{}, true};
        const bool players = pad->player >= 0;
        if (phase.quitDialogOpen) {
            // Only a player's pad answers: yes with the north button, which play
            // never uses, so that no press of a command quits; no with the east
            // one or Start.
            if (!players) return {};
            if (button == SDL_CONTROLLER_BUTTON_Y) return {{YES}};
            if (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_START) return {{ESCAPE_KEY}};
            return {};
        }
        // A pad of no one's cannot ask to quit.
        if (button == SDL_CONTROLLER_BUTTON_START) return {{players ? ESCAPE_KEY : ANY_KEY}};
        if (button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER) return {{SLOWER}};
        if (button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) return {{FASTER}};
        if (button == SDL_CONTROLLER_BUTTON_A) return {{commandOf(*pad, std::nullopt)}};
        const std::optional<PadPush> push = pushOfButton(button);
        return {{push ? commandOf(*pad, *push) : ANY_KEY}};
    }
    case SDL_CONTROLLERAXISMOTION: {
        Pad* pad = find(event.caxis.which);
        const int axis = event.caxis.axis;
        if (!pad || (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY)) return {};
        int& stick = axis == SDL_CONTROLLER_AXIS_LEFTX ? pad->stickX : pad->stickY;
        const int was = stick;
        stick = stickDirection(was, event.caxis.value);
        if (stick == 0 || stick == was || phase.quitDialogOpen) return {};
        if (axis == SDL_CONTROLLER_AXIS_LEFTX) return {{commandOf(*pad, stick > 0 ? PadPush::RIGHT : PadPush::LEFT)}};
        // SDL's y axis grows downward: pushed up is negative.
        return {{commandOf(*pad, stick > 0 ? PadPush::DOWN : PadPush::UP)}};
    }
    default: return {};
    }
}
