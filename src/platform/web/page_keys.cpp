/*
 * Reads one keyboard event in three ways, in a fixed order: the key's place against the players'
 * commands, its name against the named keys, and last the single character it typed. The first
 * match wins, so a key at a player's place gives that player's press whatever it types. No state
 * is kept between calls.
 */
#include "platform/web/page_keys.h"

#include "platform/key_names.h"
#include "platform/player_commands.h"

std::string keyCodeOfUsage(uint8_t usage) {
    if (usage >= 0x04 && usage <= 0x1D) return std::string("Key") + static_cast<char>('A' + (usage - 0x04));
    if (usage >= 0x1E && usage <= 0x26) return std::string("Digit") + static_cast<char>('1' + (usage - 0x1E));
    // Zero stands apart because its usage follows that of 9, while its character comes before '1'.
    if (usage == 0x27) return "Digit0";
    constexpr std::string_view ARROWS[] = {"ArrowRight", "ArrowLeft", "ArrowDown", "ArrowUp"};
    if (usage >= 0x4F && usage <= 0x52) return std::string(ARROWS[usage - 0x4F]);
    return "";
}

std::optional<KeyPress> pageKeyPress(const PageEvent& key) {
    for (const PlayerCommandRow& row : PLAYER_COMMANDS)
        if (key.code == keyCodeOfUsage(row.usbKey)) return row.gameKey;
    // An event without a key text arrives with an empty one, so rows without a page name must be
    // skipped or they would match it.
    for (const NamedKey& named : NAMED_KEYS)
        if (!named.pageName.empty() && key.key == named.pageName) return named.key;
    // A character typed by itself; with Ctrl, Alt or a logo key it is the
    // browser's or the system's.
    if (key.key.size() != 1 || key.command) return std::nullopt;
    // The size counts UTF-8 bytes, so names such as "Shift" and letters beyond ASCII have already
    // dropped out.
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
