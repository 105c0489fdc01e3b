// The runner's script: one command a line, checked whole before the run;
// read from text and written back to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/input_file.h"
#include "options/option_table.h"
#include "platform/host/key_queue.h"

struct ScriptLine {
    enum Kind { START, KEY, TICKS, IDLE, SCREENSHOT, STATE };
    int number;                  // line number in the script file, from 1
    Kind kind;
    std::vector<KeyPress> keys;  // KEY
    int64_t ticks = 0;           // TICKS
    std::string file;            // SCREENSHOT, STATE
    std::vector<GivenOption> options = {};  // START: the runner's options that decide the game
};

using Script = std::vector<ScriptLine>;

// What a script line may hold. A key line types at most what the keyboard
// queue holds; a ticks line runs at most 10^6 ticks (15 virtual hours, a
// second or so of the runner's time).
constexpr std::size_t MAX_LINE_BYTES = 4096;
constexpr std::size_t MAX_KEYS_PER_LINE = KEY_QUEUE_CAPACITY;
constexpr int64_t MAX_TICKS = 1'000'000;

// A script, and a recording, is a regular file of at most 16 MB.
inline constexpr InputKind SCRIPT_INPUT{"script", 16 << 20};
inline constexpr InputKind RECORDING_INPUT{"recording", 16 << 20};

// The parsed script, or nothing with the first fault in error as
// "line N: what is wrong". A file name holds no NUL or control byte.
std::optional<Script> parseScript(std::string_view text, std::string& error);

// Reads a script's text one command at a time, as parseScript does, holding
// nothing but its place in the text.
class ScriptReader {
public:
    explicit ScriptReader(std::string_view text);

    // The next command; nothing at the end, or at a fault, which error then
    // gives as "line N: what is wrong" (and the reading ends there).
    std::optional<ScriptLine> next(std::string& error);

private:
    std::string_view rest;
    int lineNumber = 0;
    bool commandsRead = false;  // a start line may come only before them
};

// A key as a script names it: a printable character, a name such as Up,
// Enter or F1, or #N for character code N.
std::optional<KeyPress> parseKeyName(std::string_view word);

// The script's text, one line a command, that parseScript reads back as the
// same commands; nothing when a key is one that a script cannot name.
std::optional<std::string> writeScript(const Script& script);

// How a script names the key: its name, the character itself, or #N; nothing
// for an extended key without a name. An ordinary key is named by its
// character code alone, which is all the game reads of it.
std::optional<std::string> keyName(KeyPress key);
