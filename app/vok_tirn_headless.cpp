// vok-tirn-headless: runs the whole game on a virtual clock, with keys typed by
// a script, writing screenshots and state where the script says.
#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>

#include "computer/computer_players.h"
#include "flow/main_sequence.h"
#include "maze/game_state.h"
#include "options/runner_options.h"
#include "platform/headless/headless_host.h"
#include "runner/script.h"
#include "runner/script_run.h"

namespace {

int usageError(const std::string& what) {
    std::fprintf(stderr, "vok-tirn-headless: %s\n%s", what.c_str(), helpText(runnerProgram()).c_str());
    return 2;
}

double secondsIn(const std::string& text) {
    double value = -1.0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc{} && stop == end ? value : -1.0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto commandLine = parseCommandLine(runnerProgram(), std::span(argv + 1, argv + argc), error);
    if (!commandLine) return usageError(error);
    double timeOfDay = 36000.0;
    int level = 1;
    const char* tonesPath = nullptr;
    std::array<PlayerKind, 2> players{PlayerKind::HUMAN, PlayerKind::HUMAN};
    for (const auto& [option, value] : commandLine->given) {
        if (option == &HELP_OPTION) {
            std::fputs(helpText(runnerProgram()).c_str(), stdout);
            return 0;
        } else if (option == &TIME_OF_DAY_OPTION) {
            timeOfDay = secondsIn(value);
            if (!(timeOfDay >= 0.0 && timeOfDay < 86400.0))
                return usageError("--time-of-day needs seconds from 0 up to 86400");
        } else if (option == &LEVEL_OPTION) {
            const auto first = wholeNumberIn(value, 1, 99);
            if (!first) return usageError("--level needs a level from 1 to 99");
            level = static_cast<int>(*first);
        } else if (option == &TONES_OPTION) {
            tonesPath = value.c_str();
        } else if (option == &LEFT_OPTION || option == &RIGHT_OPTION) {
            const auto kind = playerKindNamed(value);
            if (!kind) return usageError(std::string(option->name) + " needs one of " + playerKindNames());
            players[option == &LEFT_OPTION ? LEFT_PLAYER : RIGHT_PLAYER] = *kind;
        }
    }
    if (commandLine->operands.empty()) return usageError("no script given");
    if (commandLine->operands.size() > 1) return usageError("only one script can run");
    const char* scriptPath = commandLine->operands[0].c_str();

    std::ifstream scriptFile(scriptPath, std::ios::binary);
    if (!scriptFile) {
        std::fprintf(stderr, "vok-tirn-headless: cannot read script %s\n", scriptPath);
        return 2;
    }
    std::stringstream text;
    text << scriptFile.rdbuf();
    std::optional<Script> script = parseScript(text.str(), error);
    if (!script) {
        std::fprintf(stderr, "%s: %s\n", scriptPath, error.c_str());
        return 2;
    }

    std::FILE* tones = nullptr;
    if (tonesPath && !(tones = std::fopen(tonesPath, "w"))) {
        std::fprintf(stderr, "vok-tirn-headless: cannot write tones file %s\n", tonesPath);
        return 2;
    }

    HeadlessHost host(static_cast<HostTime>(timeOfDay * TIMER_HZ));
    host.setTimeline(timelineOf(*script, host), true);
    host.setToneLog(tones);
    useHost(host);
    installPlayers(players[LEFT_PLAYER], players[RIGHT_PLAYER]);
    int status = 0;
    try {
        gameMain(static_cast<int16_t>(level));
        host.finishTimeline();
    } catch (const RunStopped& stop) {
        status = stop.exitStatus;
    }
    if (tones) std::fclose(tones);
    return status;
}
