/*
 * Carries a run's settings between options and RunSettings, both ways. applyRunOptions checks and
 * stores what was given; startLineOptions lists the options that bring the same game back. The
 * time of day has its own reader and writer, since it must pass through decimal text without
 * losing a timer cycle.
 */
#include "script/run_settings.h"

#include <cctype>
#include <cstdio>
#include <locale>
#include <sstream>

#include "maze/game_state.h"
#include "options/player_options.h"
#include "options/runner_options.h"

namespace {

const OptionSpec* const START_OPTIONS[] = {&TIME_OF_DAY_OPTION, &LEVEL_OPTION, &LEFT_OPTION, &RIGHT_OPTION};

// A plain decimal number: digits with an optional fraction and exponent, read
// the same whatever the locale.
std::optional<double> secondsIn(const std::string& text) {
    // The first character is tested because the stream alone would also accept a sign.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) return std::nullopt;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = -1.0;
    in >> std::noskipws >> value;
    // The whole text must be used up, so "12x" is refused; 86400 itself is out of range.
    if (in.fail() || in.peek() != std::char_traits<char>::eof() || !(value >= 0.0 && value < 86400.0))
        return std::nullopt;
    return value;
}

}  // namespace

// Options ahead of a faulty one stay applied when this returns false, and of an option given twice
// the later value holds.
bool applyRunOptions(std::span<const GivenOption> given, RunSettings& settings, std::string& error) {
    for (const auto& [option, value] : given) {
        if (option == &TIME_OF_DAY_OPTION) {
            const std::optional<double> seconds = secondsIn(value);
            if (!seconds) {
                error = "--time-of-day needs seconds from 0 up to 86400";
                return false;
            }
            // The cast cuts to a whole cycle; timeOfDayValue counts on that and not on rounding.
            settings.startTime = static_cast<HostTime>(*seconds * TIMER_HZ);
            continue;
        }
        if (const std::optional<std::string> fault = valueFault(*option, value)) {
            error = std::string(option->name) + " " + *fault;
            return false;
        }
        if (option == &LEVEL_OPTION) {
            settings.firstLevel = static_cast<int16_t>(wholeNumberOf(*option, value));
        } else if (option == &TONES_OPTION) {
            settings.tonesPath = value;
        } else if (option == &LEFT_OPTION || option == &RIGHT_OPTION) {
            // The choice's number becomes the PlayerKind directly, so the option's choices must
            // keep the order of the enumerators.
            settings.players[option == &LEFT_OPTION ? LEFT_PLAYER : RIGHT_PLAYER] =
                static_cast<PlayerKind>(choiceOf(*option, value));
        }
    }
    return true;
}

std::span<const OptionSpec* const> startOptions() { return START_OPTIONS; }

std::vector<GivenOption> startLineOptions(const RunSettings& settings) {
    std::vector<GivenOption> options{{&TIME_OF_DAY_OPTION, timeOfDayValue(settings.startTime)}};
    // A level left out means the default at replay, so changing the default in RunSettings changes
    // what existing recordings play. The same holds for the players below.
    if (settings.firstLevel != RunSettings{}.firstLevel)
        options.emplace_back(&LEVEL_OPTION, std::to_string(settings.firstLevel));
    for (const OptionSpec* side : {&LEFT_OPTION, &RIGHT_OPTION}) {
        const PlayerKind kind = settings.players[side == &LEFT_OPTION ? LEFT_PLAYER : RIGHT_PLAYER];
        if (kind != PlayerKind::HUMAN) options.emplace_back(side, std::string(playerKindName(kind)));
    }
    return options;
}

// Seconds half a cycle past the moment, to seven places (a cycle is 0.84 µs):
// the value times the timer's rate, cut to a whole cycle, is the moment again.
std::string timeOfDayValue(HostTime start) {
    char text[32];
    // Rounding to seven places moves the value by at most 0.05 µs, well inside the half cycle of
    // 0.42 µs. Moment 0 is written 0.0000004, about 0.48 of a cycle, and is cut back to 0. The
    // remainder drops whole days.
    std::snprintf(text, sizeof text, "%.7f", (static_cast<double>(start % DAY_CYCLES) + 0.5) / TIMER_HZ);
    return text;
}
