#include "platform/web/page_keys.h"

#include "platform/player_commands.h"

namespace {

struct NamedKey {
    std::string_view name;
    KeyPress press;
};

// Keys with no character of their own, by KeyboardEvent.key: control keys
// with their character codes, the others as extended keys. The keypad's keys
// with Num Lock off are named as the cursor keys they are then ("Clear" the
// middle one); with it on they type their characters.
constexpr NamedKey NAMED_KEYS[] = {
    {"Enter", ENTER_KEY},
    {"Escape", ESCAPE_KEY},
    {"Backspace", {8, 0x0E}},
    {"Tab", {9, 0x0F}},
    {"ArrowUp", {0, SCAN_UP}},
    {"ArrowDown", {0, SCAN_DOWN}},
    {"ArrowLeft", {0, SCAN_LEFT}},
    {"ArrowRight", {0, SCAN_RIGHT}},
    {"Home", {0, SCAN_HOME}},
    {"End", {0, SCAN_END}},
    {"PageUp", {0, SCAN_PAGE_UP}},
    {"PageDown", {0, SCAN_PAGE_DOWN}},
    {"Insert", {0, SCAN_INSERT}},
    {"Delete", {0, SCAN_DELETE}},
    {"Clear", {0, SCAN_KEYPAD_5}},
    {"F1", {0, SCAN_F1}},
    {"F2", {0, SCAN_F1 + 1}},
    {"F3", {0, SCAN_F1 + 2}},
    {"F4", {0, SCAN_F1 + 3}},
    {"F5", {0, SCAN_F1 + 4}},
    {"F6", {0, SCAN_F1 + 5}},
    {"F7", {0, SCAN_F1 + 6}},
    {"F8", {0, SCAN_F1 + 7}},
    {"F9", {0, SCAN_F1 + 8}},
};

std::optional<KeyPress> lookUp(const auto& table, std::string_view name) {
    for (const NamedKey& entry : table)
        if (entry.name == name) return entry.press;
    return std::nullopt;
}

}  // namespace

std::string keyCodeOfUsage(uint8_t usage) {
    if (usage >= 0x04 && usage <= 0x1D) return std::string("Key") + static_cast<char>('A' + (usage - 0x04));
    if (usage >= 0x1E && usage <= 0x26) return std::string("Digit") + static_cast<char>('1' + (usage - 0x1E));
    if (usage == 0x27) return "Digit0";
    constexpr std::string_view ARROWS[] = {"ArrowRight", "ArrowLeft", "ArrowDown", "ArrowUp"};
    if (usage >= 0x4F && usage <= 0x52) return std::string(ARROWS[usage - 0x4F]);
    return "";
}

std::optional<KeyPress> pageKeyPress(const PageEvent& key) {
    for (const PlayerCommandRow& row : PLAYER_COMMANDS)
        if (key.code == keyCodeOfUsage(row.usbKey)) return row.gameKey;
    if (auto press = lookUp(NAMED_KEYS, key.key)) return press;
    // A character typed by itself; with Ctrl, Alt or a logo key it is the
    // browser's or the system's.
    if (key.key.size() != 1 || key.command) return std::nullopt;
    const auto code = static_cast<unsigned char>(key.key[0]);
    if (code < 0x20 || code > 0x7E) return std::nullopt;
    return KeyPress{code, 0};
}

bool isPagePauseKey(std::string_view code) { return code == "Pause" || code == "F10"; }

bool isPageModifier(std::string_view code) {
    for (std::string_view name : {"ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft", "AltRight",
                                  "MetaLeft", "MetaRight", "OSLeft", "OSRight"})
        if (code == name) return true;
    return false;
}
