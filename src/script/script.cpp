/*
 * Reads the runner's script and writes it back. ScriptReader::next cuts off a line at a time,
 * splits it into words and checks them by command; parseScript gathers its results until the text
 * ends or a fault stops it. Key names pass through parseKeyName one way and keyName the other,
 * both over the table NAMED_KEYS. A start line goes through the runner's own command line parser
 * and is then held to the options that decide the game.
 */
#include "script/script.h"

#include <algorithm>
#include <cstdio>

#include "options/excerpt.h"
#include "options/runner_options.h"
#include "platform/key_codes.h"
#include "platform/key_names.h"
#include "script/run_settings.h"

// The word must not be empty, as its first character is read unchecked; wordsOf yields no empty
// words.
std::optional<KeyPress> parseKeyName(std::string_view word) {
    if (word.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(word[0]);
        // A lone "#" is caught here as the character itself, before the #N form is tried. The
        // space, code 32, has no form as a bare character, since blanks part the words.
        if (c > 32 && c < 127) return KeyPress{c, 0};
        return std::nullopt;
    }
    for (const NamedKey& named : NAMED_KEYS)
        if (!named.scriptName.empty() && word == named.scriptName) return named.key;
    if (word[0] != '#') return std::nullopt;
    // Code 0 is refused because it marks an extended key, which only its scan code tells apart.
    // "#200" gives code 200 with scan 0.
    const std::optional<long> code = wholeNumberIn(word.substr(1), 1, 255);
    if (!code) return std::nullopt;
    return KeyPress{static_cast<uint8_t>(*code), 0};
}

std::optional<std::string> keyName(KeyPress key) {
    // Names come first, so a key in the table is not written as #N. The scan code is compared only
    // for code 0; for other keys the first entry with the same code wins.
    for (const NamedKey& named : NAMED_KEYS)
        if (!named.scriptName.empty() && key.code == named.key.code && (key.code != 0 || key.scan == named.key.scan))
            return std::string(named.scriptName);
    if (key.code == 0) return std::nullopt;
    // Code 65 is written A, code 200 as #200.
    if (key.code > 32 && key.code < 127) return std::string(1, static_cast<char>(key.code));
    return "#" + std::to_string(key.code);
}

// Option values and file names are written bare, so they must hold no blanks: one that did would
// read back as several words.
std::optional<std::string> writeScript(const Script& script) {
    std::string text;
    for (const ScriptLine& line : script) {
        switch (line.kind) {
        case ScriptLine::START:
            text += "start";
            for (const auto& [option, value] : line.options) text += " " + std::string(option->name) + " " + value;
            break;
        case ScriptLine::KEY:
            text += "key";
            for (KeyPress key : line.keys) {
                const std::optional<std::string> name = keyName(key);
                if (!name) return std::nullopt;
                text += " " + *name;
            }
            break;
        case ScriptLine::TICKS: text += "ticks " + std::to_string(line.ticks); break;
        case ScriptLine::IDLE: text += "idle"; break;
        case ScriptLine::SCREENSHOT: text += "screenshot " + line.file; break;
        case ScriptLine::STATE: text += "state " + line.file; break;
        }
        text += "\n";
    }
    return text;
}

namespace {

// Blanks between words, as the C locale has them.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// The words are views into the line and last only as long as its text. A carriage return counts as
// blank, so "idle\r" still gives the one word "idle".
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        while (at < line.size() && isBlank(line[at])) ++at;
        if (at == line.size()) return words;
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at])) ++at;
        words.push_back(line.substr(start, at - start));
    }
}

// The start line's options: the runner's own, those that decide the game.
bool parseStart(const std::vector<std::string_view>& words, ScriptLine& entry, std::string& error) {
    // The parser takes char pointers, so the words are copied into strings of their own. All
    // copies exist before the first pointer is taken; adding one later could move them and leave
    // the pointers dangling.
    std::vector<std::string> copies(words.begin() + 1, words.end());
    std::vector<char*> arguments;
    for (std::string& word : copies) arguments.push_back(word.data());
    const std::optional<CommandLine> given = parseCommandLine(runnerProgram(), arguments, error);
    if (!given) return false;
    if (!given->operands.empty()) {
        error = "start takes options only, not " + quotedExcerpt(given->operands[0]);
        return false;
    }
    const std::span<const OptionSpec* const> allowed = startOptions();
    for (const auto& [option, value] : given->given) {
        // Options are matched by the address of their OptionSpec, not by name.
        if (std::find(allowed.begin(), allowed.end(), option) != allowed.end()) continue;
        error = "start takes the options that decide the game (";
        for (const OptionSpec* each : allowed) error.append(each == allowed.front() ? "" : ", ").append(each->name);
        error.append("), not ").append(option->name);
        return false;
    }
    // Applied to throwaway settings only to find bad values; the entry keeps the options as given,
    // for its user to apply.
    RunSettings checked;
    if (!applyRunOptions(given->given, checked, error)) return false;
    entry.kind = ScriptLine::START;
    entry.options = given->given;
    return true;
}

// The cast matters where char is signed: bytes above 127, as in UTF-8 names, would otherwise be
// negative and count as below 32.
bool holdsControlByte(std::string_view word) {
    for (const char c : word)
        if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
    return false;
}

}  // namespace

// Only a view is kept, so the text must outlive the reader.
ScriptReader::ScriptReader(std::string_view scriptText) : rest(scriptText) {}

std::optional<ScriptLine> ScriptReader::next(std::string& error) {
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // The newline goes with its line. For "idle\nticks 5" the first pass leaves "ticks 5"; the
        // second finds no newline and empties the rest. A newline at the very end therefore adds
        // no further line.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // Blank and comment lines are counted too, so the number matches the one an editor shows.
        const int number = ++lineNumber;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            // With nothing left to read, later calls return nothing instead of going on after the
            // fault.
            rest = {};
            return std::nullopt;
        };
        // Checked before the split, so the list of words stays bounded.
        if (line.size() > MAX_LINE_BYTES)
            return fail("longer than the limit of " + std::to_string(MAX_LINE_BYTES) + " bytes");
        const std::vector<std::string_view> words = wordsOf(line);
        // Only a line's first word can begin a comment; in "key #" the sign is a key.
        if (words.empty() || words[0][0] == '#') continue;
        const std::string_view command = words[0];
        ScriptLine entry{number, ScriptLine::IDLE, {}, 0, {}};
        // Read before the flag is set, so it holds for one command only and a second start line is
        // refused. Comments do not reach this point, so the one heading a recording may stand
        // before its start line.
        const bool first = !commandsRead;
        commandsRead = true;
        if (command == "start") {
            if (!first) return fail("start must come before every other command");
            std::string why;
            if (!parseStart(words, entry, why)) return fail(why);
        } else if (command == "key") {
            if (words.size() < 2) return fail("key needs at least one key");
            // The command word itself is not counted.
            if (words.size() - 1 > MAX_KEYS_PER_LINE)
                return fail("more keys than the limit of " + std::to_string(MAX_KEYS_PER_LINE) +
                            ", what the keyboard queue holds");
            entry.kind = ScriptLine::KEY;
            entry.keys.reserve(words.size() - 1);
            for (std::size_t i = 1; i < words.size(); ++i) {
                const std::optional<KeyPress> key = parseKeyName(words[i]);
                if (!key) return fail("unknown key " + quotedExcerpt(words[i]));
                entry.keys.push_back(*key);
            }
        } else if (command == "ticks") {
            if (words.size() != 2) return fail("ticks needs one count");
            // The bounds go to the number reader, so a negative or overlong count ends as this
            // line's fault.
            const std::optional<long> ticks = wholeNumberIn(words[1], 0, MAX_TICKS);
            if (!ticks)
                return fail("ticks needs a count from 0 to the limit of " + std::to_string(MAX_TICKS) + ", not " +
                            quotedExcerpt(words[1]));
            entry.ticks = *ticks;
            entry.kind = ScriptLine::TICKS;
        } else if (command == "idle") {
            if (words.size() != 1) return fail("idle takes nothing after it");
            entry.kind = ScriptLine::IDLE;
        } else if (command == "screenshot" || command == "state") {
            if (words.size() != 2) return fail(std::string(command) + " needs one file name");
            // Tabs and carriage returns have already parted the words, so this catches the control
            // bytes that are not blanks.
            if (holdsControlByte(words[1]))
                return fail("a file name cannot hold a NUL or control byte: " + quotedExcerpt(words[1]));
            entry.kind = command == "state" ? ScriptLine::STATE : ScriptLine::SCREENSHOT;
            entry.file = words[1];
        } else {
            return fail("unknown command " + quotedExcerpt(command));
        }
        return entry;
    }
    return std::nullopt;
}

std::optional<Script> parseScript(std::string_view text, std::string& error) {
    Script script;
    ScriptReader reader(text);
    // The reader leaves error alone at a plain end, and a text in it is the only sign of a fault,
    // so an old message must be cleared first.
    error.clear();
    while (std::optional<ScriptLine> line = reader.next(error)) script.push_back(std::move(*line));
    if (!error.empty()) return std::nullopt;
    return script;
}
