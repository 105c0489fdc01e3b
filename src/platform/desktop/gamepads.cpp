/*
 * Opens and closes SDL's controllers as its events announce them, and passes their buttons and
 * left stick to the pad rules, whose answers go back to the caller as PadInput. Two records must
 * stay in step by joystick instance id: pads owns the open controllers, while rules knows who
 * holds each. So attaching and detaching change both. Lines for the player gather in news until
 * takeNews hands them over.
 */
#include "platform/desktop/gamepads.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace {

// SDL's X button, the stick clicks and whatever else is not listed become OTHER, so the rules
// still hear of the press.
PadButton buttonOf(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::SOUTH;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::EAST;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::NORTH;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LEFT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RIGHT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::BACK;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::START;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DPAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DPAD_RIGHT;
    default: return PadButton::OTHER;
    }
}

// Whom a pad drives, as the news says it.
std::string driverOf(int player) {
    // Tested before the lookup, as a negative number would index outside PLAYER_SIDES.
    if (player < 0) return "NO PLAYER";
    std::string side(PLAYER_SIDES[player]);
    for (char& c : side) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return side + " PLAYER";
}

std::string guidText(SDL_GameController* controller) {
    // A GUID's 16 bytes make 32 hex digits, and the ending zero is the 33rd character.
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(controller)), guid, sizeof guid);
    return guid;
}

}  // namespace

// An unset variable gives "", since a string cannot be built from a null pointer; open() skips the
// empty name.
std::string environmentMappingsFile() {
    const char* const file = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE");
    return file ? file : "";
}

PadMake padMakeOf(const SDL_JoystickGUID& guid) {
    PadMake make;
    static_assert(sizeof guid.data == std::tuple_size_v<PadMake>);
    std::memcpy(make.data(), guid.data, make.size());
    return make;
}

// The size check in padMakeOf covers this copy too: both hold the same number of bytes, so the
// whole GUID is filled.
SDL_JoystickGUID sdlGuidOf(const PadMake& make) {
    SDL_JoystickGUID guid;
    std::memcpy(guid.data, make.data(), make.size());
    return guid;
}

// Stops at the first file that fails; the mappings SDL took from the files before it stay added.
bool Gamepads::open(const PadChoices& playersChoices, const std::vector<std::string>& mappingsFiles,
                    std::string& error) {
    rules = PadRules(playersChoices);
    for (const std::string& file : mappingsFiles) {
        if (file.empty()) continue;
        const std::optional<std::string> text = readInputFile(file, PAD_MAPPINGS_INPUT, error);
        if (!text) return false;
        // SDL reads straight from text's memory without a copy, so text must live until the
        // mappings are added.
        SDL_RWops* const mappings = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
        // The 1 has SDL close the stream itself, also when it fails.
        if (!mappings || SDL_GameControllerAddMappingsFromRW(mappings, 1) < 0) {
            error = "cannot read the gamepad mappings " + file + ": " + SDL_GetError();
            return false;
        }
    }
    return true;
}

// Emptying pads keeps the destructor's later call from closing the same controllers again.
void Gamepads::close() {
    for (Pad& pad : pads) SDL_GameControllerClose(pad.controller);
    pads.clear();
    rules.clear();
    news.clear();
}

std::vector<std::string> Gamepads::takeNews() { return std::exchange(news, {}); }

void Gamepads::tell(const std::vector<PadNews>& padNews) {
    for (const PadNews& n : padNews)
        news.push_back("PAD " + std::to_string(n.number) + ": " + (n.unplugged ? "UNPLUGGED" : driverOf(n.player)));
}

// The device index serves only to open the pad, as it shifts when others come and go; from then on
// the instance id names it.
PadInput Gamepads::attach(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return {};
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL announces a pad both at start and when a mapping comes for it.
    if (std::any_of(pads.begin(), pads.end(), [&](const Pad& p) { return p.id == id; })) {
        // SDL counts the opens of a controller, so this gives back only the second one and the pad
        // in the list stays open.
        SDL_GameControllerClose(controller);
        return {};
    }
    pads.push_back({controller, id});
    // The rules must take the pad in before playerOf is asked below, or it would have no holder
    // yet.
    PadInput input = rules.attach(id, padMakeOf(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(controller))));
    const std::string guid = guidText(controller);
    const int player = rules.playerOf(id);
    const char* name = SDL_GameControllerName(controller);
    const std::string holder = player < 0 ? "no player" : "the " + std::string(PLAYER_SIDES[player]) + " player";
    std::fprintf(stderr, "vok-tirn: gamepad \"%s\" (GUID %s) attached, for %s\n", name ? name : "?", guid.c_str(),
                 holder.c_str());
    tell(input.news);
    // Pushed after tell(), so that the GUID stands under the pad's own line.
    news.push_back("  GUID " + guid);
    return input;
}

PadInput Gamepads::detach(SDL_JoystickID id, const GamePhase& phase) {
    const auto it = std::find_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.id == id; });
    // A pad that could not be opened was never listed, and its removal changes nothing.
    if (it == pads.end()) return {};
    PadInput input = rules.detach(id, phase);
    tell(input.news);
    SDL_GameControllerClose(it->controller);
    pads.erase(it);
    return input;
}

// In SDL's events "which" is a device index when a pad is added, but an instance id in the others.
// Button releases give nothing.
PadInput Gamepads::handle(const SDL_Event& event, const GamePhase& phase) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: return attach(event.cdevice.which);
    case SDL_CONTROLLERDEVICEREMOVED: return detach(event.cdevice.which, phase);
    case SDL_CONTROLLERBUTTONDOWN: return rules.press(event.cbutton.which, buttonOf(event.cbutton.button), phase);
    case SDL_CONTROLLERAXISMOTION:
        // SDL's axes run from -32768 to 32767.
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            return rules.move(event.caxis.which, PadAxis::X, event.caxis.value / 32768.0, phase);
        // Dividing by 32768 gives -1.0 at one end and just under 1.0 at the other; 16384 becomes
        // 0.5.
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            return rules.move(event.caxis.which, PadAxis::Y, event.caxis.value / 32768.0, phase);
        return {};
    default: return {};
    }
}
