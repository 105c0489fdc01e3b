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
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) return std::nullopt;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = -1.0;
    in >> std::noskipws >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof() || !(value >= 0.0 && value < 86400.0))
        return std::nullopt;
    return value;
}

}  // namespace

bool applyRunOptions(std::span<const GivenOption> given, RunSettings& settings, std::string& error) {
    for (const auto& [option, value] : given) {
        if (option == &TIME_OF_DAY_OPTION) {
            const std::optional<double> seconds = secondsIn(value);
            if (!seconds) {
                error = "--time-of-day needs seconds from 0 up to 86400";
                return false;
            }
            settings.startTime = static_cast<HostTime>(*seconds * TIMER_HZ);
        } else if (option == &LEVEL_OPTION) {
            const auto level = wholeNumberIn(value, 1, MAX_LEVEL);
            if (!level) {
                error = "--level needs a level from 1 to 99";
                return false;
            }
            settings.firstLevel = static_cast<int16_t>(*level);
        } else if (option == &TONES_OPTION) {
            settings.tonesPath = value;
        } else if (option == &LEFT_OPTION || option == &RIGHT_OPTION) {
            const std::optional<PlayerKind> kind = playerKindNamed(value);
            if (!kind) {
                error = std::string(option->name) + " needs one of " + playerKindNames();
                return false;
            }
            settings.players[option == &LEFT_OPTION ? LEFT_PLAYER : RIGHT_PLAYER] = *kind;
        }
    }
    return true;
}

std::span<const OptionSpec* const> startOptions() { return START_OPTIONS; }

// Seconds half a cycle past the moment, to seven places (a cycle is 0.84 µs):
// the value times the timer's rate, cut to a whole cycle, is the moment again.
std::string timeOfDayValue(HostTime start) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7f", (static_cast<double>(start % DAY_CYCLES) + 0.5) / TIMER_HZ);
    return text;
}
