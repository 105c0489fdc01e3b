#include <ini.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>

#include "files/input_file.h"
#include "options/desktop_options.h"
#include "options/excerpt.h"
#include "settings/settings.h"

namespace {

constexpr std::string_view SECTIONS[] = {"options", "keys", "pads"};

// The parse in progress: inih takes one line at a time through readLine(),
// so the line being handled is always the last one read.
struct Parse {
    Parse(const std::string& whole, Settings& into) : text(whole), settings(into) {}

    std::istringstream text;
    Settings& settings;
    int line = 0;
    std::string firstError;
    int firstErrorLine = 0;
    std::map<std::string, int> lineOf;  // "section.name": the line that set it

    void wrong(std::string what) {
        if (firstError.empty()) {
            firstError = std::move(what);
            firstErrorLine = line;
        }
    }
};

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return "";
    return std::string(s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1));
}

// inih's reader: one line of the text at a time, counted. A [section] line is
// checked here, since inih tells the handler of a section only with a key in it.
char* readLine(char* into, int size, void* stream) {
    Parse& parse = *static_cast<Parse*>(stream);
    std::string line;
    if (!std::getline(parse.text, line)) return nullptr;
    ++parse.line;
    if (parse.line == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    if (line.size() + 2 > static_cast<std::size_t>(size)) {
        parse.wrong("the line is longer than " + std::to_string(size - 2) + " characters");
        line.clear();
    }
    // A line ends with a line feed (a carriage return before it is let be);
    // the bytes that would silently cut a line or join lines are refused.
    if (line.find('\0') != std::string::npos) {
        parse.wrong("the line holds a NUL byte");
        line.clear();
    }
    if (const std::size_t cr = line.find('\r'); cr != std::string::npos && cr + 1 != line.size()) {
        parse.wrong("a carriage return within the line: lines end with a line feed");
        line.clear();
    }
    const std::string bare = trimmed(line);
    if (!bare.empty() && bare[0] == '[') {
        const std::string name = bare.substr(1, bare.find(']') - 1);
        if (std::find(std::begin(SECTIONS), std::end(SECTIONS), name) == std::end(SECTIONS))
            parse.wrong("unknown section " + quotedExcerpt("[" + name + "]") +
                        " (there are [options], [keys] and [pads])");
    }
    line += '\n';
    std::memcpy(into, line.c_str(), line.size() + 1);
    return into;
}

void setKey(Parse& parse, std::string_view name, const char* value) {
    for (std::size_t row = 0; row < PLAYER_COMMAND_COUNT; ++row) {
        if (commandSettingName(PLAYER_COMMANDS[row]) != name) continue;
        const SDL_Scancode key = keyOfSettingsName(value);
        if (key == SDL_SCANCODE_UNKNOWN) {
            parse.wrong(std::string(name) + ": no key is named " + quotedExcerpt(value) +
                        " (SDL's key names, as W, Up, Keypad 8, Left Shift, or Semicolon)");
        } else if (keyHasItsOwnJob(key)) {
            parse.wrong(std::string(name) + ": " + keyNameInSettings(key) + " keeps its own job");
        } else {
            parse.settings.desktop.keys[row] = key;
        }
        return;
    }
    parse.wrong("unknown key " + quotedExcerpt(name) + " in [keys] (there are " +
                commandSettingName(PLAYER_COMMANDS[0]) + " ... " +
                commandSettingName(PLAYER_COMMANDS[PLAYER_COMMAND_COUNT - 1]) + ")");
}

std::optional<PadChoice> padChoice(const char* value) {
    if (std::strcmp(value, "auto") == 0) return PadChoice{PadChoice::NEXT, {}};
    if (std::strcmp(value, "none") == 0) return PadChoice{PadChoice::NONE, {}};
    if (std::strlen(value) != 32 || std::strspn(value, "0123456789abcdefABCDEF") != 32) return std::nullopt;
    return PadChoice{PadChoice::OF_KIND, padMakeOf(SDL_JoystickGetGUIDFromString(value))};
}

void setPad(Parse& parse, std::string_view name, const char* value) {
    if (name == "mappings") {
        std::string unreadable;
        if (!readInputFile(value, PAD_MAPPINGS_INPUT, unreadable)) parse.wrong("mappings: " + unreadable);
        parse.settings.desktop.padMappingsFile = value;
        return;
    }
    const int16_t player = name == PLAYER_SIDES[LEFT_PLAYER]    ? LEFT_PLAYER
                           : name == PLAYER_SIDES[RIGHT_PLAYER] ? RIGHT_PLAYER
                                                                : -1;
    if (player < 0) {
        parse.wrong("unknown key " + quotedExcerpt(name) + " in [pads] (there are left, right and mappings)");
        return;
    }
    const auto choice = padChoice(value);
    if (!choice) {
        parse.wrong(std::string(name) + " needs auto, none or a pad's GUID (32 hexadecimal digits)");
        return;
    }
    parse.settings.desktop.pads[player] = *choice;
}

void setOptionByName(Parse& parse, std::string_view name, const char* value) {
    for (const OptionSpec* option : desktopSettingOptions()) {
        if (option->name.substr(2) != name) continue;
        if (auto needs = setOption(parse.settings, *option, value)) parse.wrong(std::string(name) + " " + *needs);
        return;
    }
    parse.wrong("unknown key " + quotedExcerpt(name) + " in [options]");
}

int handle(void* user, const char* section, const char* name, const char* value) {
    Parse& parse = *static_cast<Parse*>(user);
    const std::string_view s = section;
    const std::string full = std::string(s) + "." + name;
    if (const auto earlier = parse.lineOf.find(full); earlier != parse.lineOf.end()) {
        parse.wrong(quotedExcerpt(name) + " is set twice (first on line " + std::to_string(earlier->second) + ")");
        return 1;
    }
    parse.lineOf[full] = parse.line;
    if (s == "options") setOptionByName(parse, name, value);
    else if (s == "keys") setKey(parse, name, value);
    else if (s == "pads") setPad(parse, name, value);
    else if (s.empty()) parse.wrong(quotedExcerpt(name) + " stands before any [section]");
    return 1;
}

// A physical key that gives two commands: named on the later of the two lines
// that bound it (a key left as it was counts as bound before the file).
void findKeyBoundTwice(Parse& parse) {
    const KeyBindings& keys = parse.settings.desktop.keys;
    auto lineOfKey = [&](std::size_t row) {
        const auto found = parse.lineOf.find("keys." + commandSettingName(PLAYER_COMMANDS[row]));
        return found == parse.lineOf.end() ? 0 : found->second;
    };
    int clashLine = 0;
    std::string what;
    for (std::size_t a = 0; a < PLAYER_COMMAND_COUNT; ++a)
        for (std::size_t b = a + 1; b < PLAYER_COMMAND_COUNT; ++b) {
            if (keys[a] != keys[b]) continue;
            const int line = std::max(lineOfKey(a), lineOfKey(b));
            if (clashLine != 0 && line >= clashLine) continue;
            clashLine = line;
            what = keyNameInSettings(keys[a]) + " is bound twice: " +
                   commandSettingName(PLAYER_COMMANDS[a]) + " and " + commandSettingName(PLAYER_COMMANDS[b]);
        }
    if (clashLine == 0) return;
    // The first fault in the file is the one reported.
    if (parse.firstError.empty() || clashLine < parse.firstErrorLine) {
        parse.firstError = what;
        parse.firstErrorLine = clashLine;
    }
}

// Far more than any settings file needs; a larger file is not one.
constexpr InputKind SETTINGS_INPUT{"settings file", 1 << 20};

}  // namespace

bool readSettingsFile(const std::string& path, bool mustExist, Settings& settings, std::string& error) {
    bool missing = false;
    const std::optional<std::string> text = readInputFile(path, SETTINGS_INPUT, error, &missing);
    if (!text) return missing && !mustExist;
    Parse parse(*text, settings);
    const int syntaxLine = ini_parse_stream(&readLine, &parse, &handle, &parse);
    findKeyBoundTwice(parse);
    // inih reports the first line it could not parse (no "=" and no section),
    // which comes before or after the first value found wrong.
    if (syntaxLine > 0 && (parse.firstError.empty() || syntaxLine < parse.firstErrorLine)) {
        parse.firstError = "not a setting (name = value), a [section] or a # comment";
        parse.firstErrorLine = syntaxLine;
    }
    if (parse.firstError.empty()) return true;
    error = path + ":" + std::to_string(parse.firstErrorLine) + ": " + parse.firstError;
    return false;
}
