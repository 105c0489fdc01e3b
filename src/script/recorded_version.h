// A recording's first line names the game and the version that made it. The
// computer players of another version may choose otherwise, so a replay of
// one of their games may part from the game recorded.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "script/run_settings.h"

// The line a recorder begins a recording with, saying how it was played
// ("a game recorded on the desktop").
std::string recordingHeader(std::string_view playedHow);

// For a recording made by another version in which a computer player plays:
// a line saying so; nothing for any other script.
std::optional<std::string> otherVersionNote(std::string_view text, const RunSettings& settings);
