// What decides a run, as the runner's options give it: on its command line,
// or in a script's start line.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "computer/player_kind.h"
#include "options/option_table.h"
#include "platform/host/host_time.h"

struct RunSettings {
    HostTime startTime = 36000 * TIMER_HZ;
    int16_t firstLevel = 1;
    std::array<PlayerKind, 2> players{PlayerKind::HUMAN, PlayerKind::HUMAN};  // left, right
    std::string tonesPath;  // empty: no tones file
};

// The options given, checked and applied in order; false with what is wrong.
bool applyRunOptions(std::span<const GivenOption> given, RunSettings& settings, std::string& error);

// The options of a script's start line: those that decide the game, so that
// a recording replays with no options.
std::span<const OptionSpec* const> startOptions();

// The start line's options that give the settings: the exact start moment,
// then the level and the computer players where they are not the defaults.
std::vector<GivenOption> startLineOptions(const RunSettings& settings);

// The value of --time-of-day that starts the clock at exactly this moment of
// the day, to the timer cycle.
std::string timeOfDayValue(HostTime start);
