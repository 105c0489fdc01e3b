// vok-tirn-headless: runs the whole game on a virtual clock, with keys typed by
// a script, writing screenshots and state where the script says.
#include <csignal>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "computer/computer_players.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "files/same_file.h"
#include "files/standard_output.h"
#include "flow/main_sequence.h"
#include "maze/game_state.h"
#include "options/runner_options.h"
#include "platform/headless/headless_host.h"
#include "runner/script_run.h"
#include "runner/tones_text.h"
#include "script/run_settings.h"
#include "script/script.h"

namespace {

int usageError(const std::string& what) {
    std::fprintf(stderr, "vok-tirn-headless: %s\n%s", what.c_str(), helpText(runnerProgram()).c_str());
    return 2;
}

// An option both on the command line and in the script's start line, if any.
const OptionSpec* givenTwice(const CommandLine& commandLine, const ScriptLine& start) {
    for (const auto& [option, value] : start.options)
        for (const auto& [given, _] : commandLine.given)
            if (given == option) return option;
    return nullptr;
}

// The whole run, but for the standard output's close.
int run(int argc, char** argv) {
    std::string error;
    const auto commandLine = parseCommandLine(runnerProgram(), std::span(argv + 1, argv + argc), error);
    if (!commandLine) return usageError(error);
    for (const auto& [option, value] : commandLine->given) {
        if (option == &HELP_OPTION) {
            std::fputs(helpText(runnerProgram()).c_str(), stdout);
            return 0;
        }
    }
    RunSettings settings;
    if (!applyRunOptions(commandLine->given, settings, error)) return usageError(error);
    if (commandLine->operands.empty()) return usageError("no script given");
    if (commandLine->operands.size() > 1) return usageError("only one script can run");
    const char* scriptPath = commandLine->operands[0].c_str();
    if (!settings.tonesPath.empty() && sameFile(settings.tonesPath, scriptPath))
        return usageError("--tones names the script's own file, " + settings.tonesPath);

    std::optional<std::string> text = readInputFile(scriptPath, SCRIPT_INPUT, error);
    if (!text) {
        std::fprintf(stderr, "vok-tirn-headless: %s\n", error.c_str());
        return 2;
    }
    // Checked whole before the run, then read again command by command as the
    // run comes to each; only a start line is kept from the check.
    std::optional<ScriptLine> start;
    error.clear();
    for (ScriptReader check(*text); std::optional<ScriptLine> line = check.next(error);)
        if (line->kind == ScriptLine::START) start = std::move(line);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", scriptPath, error.c_str());
        return 2;
    }
    if (start) {
        if (const OptionSpec* twice = givenTwice(*commandLine, *start)) {
            std::fprintf(stderr, "%s: line %d: %.*s is given both on the command line and in the start line\n",
                         scriptPath, start->number, static_cast<int>(twice->name.size()), twice->name.data());
            return 2;
        }
        applyRunOptions(start->options, settings, error);
    }

    HeadlessHost host(settings.startTime);
    host.setTimeline(stepsOf(std::move(*text), host), true);
    useHost(host);
    installPlayers(settings.players[LEFT_PLAYER], settings.players[RIGHT_PLAYER]);
    int status = 0;
    try {
        gameMain(settings.firstLevel);
        host.finishTimeline();
    } catch (const RunStopped& stop) {
        status = stop.exitStatus;
    }
    if (!settings.tonesPath.empty() && !writeWholeFile(settings.tonesPath, tonesText(host.tonesBegun()), error)) {
        std::fprintf(stderr, "vok-tirn-headless: %s\n", error.c_str());
        return 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // A reader gone from a pipe is a write error, told as any other.
    std::signal(SIGPIPE, SIG_IGN);
    const int status = run(argc, argv);
    std::string error;
    if (closeStandardOutput(error)) return status;
    std::fprintf(stderr, "vok-tirn-headless: %s\n", error.c_str());
    return status != 0 ? status : 1;
}
