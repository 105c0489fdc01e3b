// The runner's script: one command a line, checked whole before the run;
// read from text and written back to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The parsed script, or nothing with the first fault in error as
// "line N: what is wrong".
std::optional<Script> parseScript(std::string_view text, std::string& error);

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
