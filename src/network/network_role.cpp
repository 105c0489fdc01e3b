/*
 * Reads from the command line whether a program hosts or joins, checks single option values, and
 * hashes state text. readRole() gathers in one pass and judges combinations afterwards, since
 * options may come in any order.
 */
#include "network/network_role.h"

#include "network/session.h"
#include "network/wire.h"
#include "options/network_options.h"
#include "options/runner_options.h"

std::optional<std::string> readRole(const CommandLine& commandLine, NetworkRole& role) {
    std::string error;
    const OptionSpec* gameOption = nullptr;
    bool delayGiven = false;
    for (const auto& [option, value] : commandLine.given) {
        if (option == &HOST_OPTION) {
            role.hostPort = parsePort(value, error);
            if (!role.hostPort) return "--host: " + error;
        } else if (option == &JOIN_OPTION) {
            role.joinAddress = parseJoinAddress(value, error);
            if (!role.joinAddress) return "--join: " + error;
        } else if (option == &INPUT_DELAY_OPTION) {
            delayGiven = true;
            // The word auto sets no number, yet delayGiven is already true, so without --host even
            // auto is refused.
            if (value == "auto") continue;
            const std::optional<long> ticks = wholeNumberIn(value, 1, MAX_INPUT_DELAY);
            if (!ticks) return "--input-delay needs a number of ticks from 1 to 8, or auto";
            role.inputDelay = static_cast<int>(*ticks);
        } else if (option == &TIME_OF_DAY_OPTION || option == &LEVEL_OPTION || option == &LEFT_OPTION ||
                   option == &RIGHT_OPTION) {
            // The first such option is kept so that the refusal can name it; --join may still
            // follow.
            if (!gameOption) gameOption = option;
        }
    }
    if (role.hostPort && role.joinAddress) return "--host and --join cannot be used together";
    if (delayGiven && !role.hostPort) return "--input-delay is the host's to choose (with --host)";
    if (role.joinAddress && gameOption) return std::string(gameOption->name) + " is the host's to decide";
    return std::nullopt;
}

// A join address is resolved here too, so this check can wait on a name lookup.
std::optional<std::string> networkValueFault(const OptionSpec& option, const std::string& value) {
    std::string error;
    if (&option == &HOST_OPTION && !parsePort(value, error)) return "is wrong: " + error;
    if (&option == &JOIN_OPTION && !parseJoinAddress(value, error)) return "is wrong: " + error;
    if (&option == &INPUT_DELAY_OPTION && value != "auto" && !wholeNumberIn(value, 1, MAX_INPUT_DELAY))
        return "needs a number of ticks from 1 to 8, or auto";
    return std::nullopt;
}

uint64_t hashOfState(const std::string& stateText) {
    uint64_t hash = 14695981039346656037ull;
    // FNV-1a, wrapping modulo 2^64. The cast keeps a byte such as 0xE9 at 233 where char is
    // signed, so that both machines get the same hash.
    for (char c : stateText) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}
