// vok-tirn-headless: runs the whole game on a virtual clock, with keys typed by
// a script, writing screenshots and state where the script says; alone, or in
// lockstep with another machine over the network.
#include <csignal>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "capture/state_json.h"
#include "computer/computer_players.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "files/same_file.h"
#include "files/standard_output.h"
#include "flow/main_sequence.h"
#include "maze/game_state.h"
#include "network/key_sides.h"
#include "network/network_play.h"
#include "network/network_role.h"
#include "options/desktop_options.h"
#include "options/network_options.h"
#include "options/runner_options.h"
#include "platform/headless/headless_host.h"
#include "recording/recorder.h"
#include "runner/script_run.h"
#include "runner/tones_text.h"
#include "script/recorded_version.h"
#include "script/run_settings.h"
#include "script/script.h"

namespace {

// Turns a command line and a script into one run of the game and an exit status. The command line
// gives the settings, the output paths and the network role, and the script is checked to its end
// before anything is played. Over the network the two machines then agree on how the game starts,
// and only after that is the host built and gameMain entered. The settings are filled in that same
// order, so each later source builds on or replaces what came before. A wrong command line or
// script gives status 2.
constexpr const char* PROGRAM = "vok-tirn-headless";

// A runner that hosts gives up when no one has joined by then.
constexpr std::chrono::seconds HOST_WAIT{60};

// Gives back the exit status, so that a caller can tell the fault and leave in one statement.
int usageError(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n%s", PROGRAM, what.c_str(), helpText(runnerProgram()).c_str());
    return 2;
}

// Also handed to NetworkPlay as its way to report, so a line comes without its newline.
void tell(const std::string& line) { std::fprintf(stderr, "%s: %s\n", PROGRAM, line.c_str()); }

// An option both on the command line and in the script's start line, if any.
const OptionSpec* givenTwice(const CommandLine& commandLine, const ScriptLine& start) {
    // Options are matched by the address of their OptionSpec, not by name. The first match in the
    // start line's order is the one told.
    for (const auto& [option, value] : start.options)
        for (const auto& [given, _] : commandLine.given)
            if (given == option) return option;
    return nullptr;
}

// Gives back what is wrong, or nothing if the role can be used. The role is filled in before the
// loop because the rule on --record depends on it.
std::optional<std::string> readRunnerRole(const CommandLine& commandLine, NetworkRole& role) {
    if (std::optional<std::string> wrong = readRole(commandLine, role)) return wrong;
    for (const auto& [option, value] : commandLine.given)
        if (option == &RECORD_OPTION && !role.any()) return "--record needs --host or --join: a script is its own record";
    return std::nullopt;
}

void printFigures(const NetworkFigures& f) {
    // The durations count microseconds: a round trip of 1250 prints as 1.25 ms, and a play time of
    // 2500000 as 2.500 s. The losses are fractions, so 0.025 prints as 2.5%. The casts match each
    // argument to its format.
    std::fprintf(stderr,
                 "%s: network: input delay %d, round trip %.2f ms, %lld ticks, %lld waits for %.1f ms (longest %.1f), "
                 "%lld stalls, %d changes of plan to delay %d with %d copies, %.1f%% lost coming and %.1f%% going, "
                 "%llu bytes sent, %llu received, in %.3f s\n",
                 PROGRAM, f.inputDelay, static_cast<double>(f.roundTrip.count()) / 1000.0,
                 static_cast<long long>(f.ticks), static_cast<long long>(f.waits),
                 static_cast<double>(f.waited.count()) / 1000.0, static_cast<double>(f.longestWait.count()) / 1000.0,
                 static_cast<long long>(f.stalls), f.planChanges, f.lastInputDelay, f.copies, 100 * f.lossIn,
                 100 * f.lossOut, static_cast<unsigned long long>(f.bytesSent),
                 static_cast<unsigned long long>(f.bytesReceived), static_cast<double>(f.playTime.count()) / 1e6);
}

// The whole run, but for the standard output's close.
int run(int argc, char** argv) {
    std::string error;
    const auto commandLine = parseCommandLine(runnerProgram(), std::span(argv + 1, argv + argc), error);
    if (!commandLine) return usageError(error);
    std::string recordPath, savePath;
    // Help and version are answered here, before the settings, role or script are looked at, so
    // they need no script; if both are given, the first one wins.
    for (const auto& [option, value] : commandLine->given) {
        if (option == &HELP_OPTION) {
            printToStandardOutput(helpText(runnerProgram()));
            return 0;
        }
        if (option == &VERSION_OPTION) {
            std::printf("vok-tirn-headless %s\n", VOK_TIRN_VERSION);
            return 0;
        }
        if (option == &RECORD_OPTION) recordPath = value;
        if (option == &SAVE_STATE_OPTION) savePath = value;
    }
    RunSettings settings;
    if (!applyRunOptions(commandLine->given, settings, error)) return usageError(error);
    NetworkRole role;
    if (const std::optional<std::string> wrong = readRunnerRole(*commandLine, role)) return usageError(*wrong);
    if (commandLine->operands.empty()) return usageError("no script given");
    if (commandLine->operands.size() > 1) return usageError("only one script can run");
    const char* scriptPath = commandLine->operands[0].c_str();
    // An output written over the script would destroy it, so this comes before any file is opened
    // for writing. An empty path is passed over as not asked for.
    for (const auto& [option, path] : {std::pair{&TONES_OPTION, settings.tonesPath}, std::pair{&RECORD_OPTION, recordPath},
                                       std::pair{&SAVE_STATE_OPTION, savePath}})
        if (!path.empty() && sameFile(path, scriptPath))
            return usageError(std::string(option->name) + " names the script's own file, " + path);

    std::optional<std::string> text = readInputFile(scriptPath, SCRIPT_INPUT, error);
    if (!text) {
        tell(error);
        return 2;
    }
    // Checked whole before the run, then read again command by command as the
    // run comes to each; only a start line is kept from the check. Over the
    // network a script types this machine's player's keys and the shared ones.
    const int16_t player = role.joinAddress ? RIGHT_PLAYER : LEFT_PLAYER;
    std::optional<ScriptLine> start;
    // The reader gives no line both at the script's end and at a fault; only the error text tells
    // them apart afterwards, so it must start empty.
    error.clear();
    for (ScriptReader check(*text); std::optional<ScriptLine> line = check.next(error);) {
        if (line->kind == ScriptLine::START) start = std::move(line);
        else if (role.any() && line->kind == ScriptLine::KEY)
            for (KeyPress key : line->keys)
                if (!typableBy(player, key)) {
                    // A key may have no name, hence the fallback. The temporary string lasts until
                    // fprintf has returned.
                    std::fprintf(stderr, "%s: line %d: %s is the other machine's player's command\n", scriptPath,
                                 line->number, keyName(key).value_or("that key").c_str());
                    return 2;
                }
    }
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", scriptPath, error.c_str());
        return 2;
    }
    if (start) {
        if (role.joinAddress) {
            std::fprintf(stderr, "%s: line %d: the host decides the game; a joining script has no start line\n",
                         scriptPath, start->number);
            return 2;
        }
        if (const OptionSpec* twice = givenTwice(*commandLine, *start)) {
            // The name is printed by its length, since a view need not end in a null.
            std::fprintf(stderr, "%s: line %d: %.*s is given both on the command line and in the start line\n",
                         scriptPath, start->number, static_cast<int>(twice->name.size()), twice->name.data());
            return 2;
        }
        // No option can be in both places by now, so the start line adds to the command line's
        // settings without overriding one given there.
        applyRunOptions(start->options, settings, error);
    }
    if (const std::optional<std::string> note = otherVersionNote(*text, settings))
        std::fprintf(stderr, "vok-tirn-headless: %s: %s\n", scriptPath, note->c_str());

    Recorder recorder;
    // A record path implies a network role, as readRunnerRole refuses it otherwise. Opening it
    // before the network is set up lets a bad path end the run before the other machine is
    // involved.
    if (!recordPath.empty() && !recorder.open(recordPath, PROGRAM)) return 1;
    std::optional<NetworkPlay> network;
    if (role.any()) {
        network.emplace(tell);
        int status = 0;
        // A role without a port to host on joins instead. Without an agreement, the status set by
        // the call becomes the program's.
        std::optional<StartGame> agreed =
            role.hostPort ? network->host(*role.hostPort,
                                          {settings.startTime, settings.firstLevel, settings.players[LEFT_PLAYER],
                                           settings.players[RIGHT_PLAYER], 1},
                                          role.inputDelay, HOST_WAIT, nullptr, status)
                          : network->join(*role.joinAddress, nullptr, status);
        if (!agreed) return status;
        // Both the recording's start and the host's clock are taken from the settings below, so
        // the agreed values must be in place first.
        settings.startTime = agreed->startTime;
        settings.firstLevel = agreed->firstLevel;
        settings.players = {agreed->left, agreed->right};
        if (!recordPath.empty() && !recorder.start(settings, "a game played over the network"))
            return 1;
    }

    HeadlessHost host(settings.startTime);
    // The script's text is moved away here, so nothing may read it after this.
    host.setTimeline(stepsOf(std::move(*text), host), true);
    if (network) {
        // The hash covers just what stateJson writes, the same text that --save-state puts in its
        // file.
        network->hashStateWith([&host] { return hashOfState(stateJson(host.presentMoment(), host.ticksSinceStart())); });
        host.playInLockstep(*network, [&](HostTime moment, std::span<const KeyPress> keys) {
            if (!recordPath.empty()) recorder.keys(moment, keys);
        });
    }
    // gameMain is passed only a level, so the host it runs on must be set before it.
    useHost(host);
    installPlayers(settings.players[LEFT_PLAYER], settings.players[RIGHT_PLAYER]);
    int status = 0;
    bool endedItself = false;
    try {
        gameMain(settings.firstLevel);
        // Set before finishTimeline, so that a stop thrown from there changes the status but not
        // the fact that the game ended by itself.
        endedItself = true;
        host.finishTimeline();
    } catch (const RunStopped& stop) {
        // The stop goes no further than this, so the recording, state and tones are still written
        // after it.
        status = stop.exitStatus;
    }
    if (network) {
        // A game that ended by itself ends before the next tick, as on the desktop.
        const HostTime end = endedItself ? nextTickStart(host.presentMoment()) : host.presentMoment();
        // The recording is finished whatever the status, but a failure shows only in a status
        // still 0: a 2 stays 2.
        if (!recordPath.empty() && !recorder.finish(end) && status == 0) status = 1;
        network->finish();
        printFigures(network->figures());
    }
    if (!savePath.empty() &&
        !writeWholeFile(savePath, stateJson(host.presentMoment(), host.ticksSinceStart()), error)) {
        tell(error);
        if (status == 0) status = 1;
    }
    if (!settings.tonesPath.empty() && !writeWholeFile(settings.tonesPath, tonesText(host.tonesBegun()), error)) {
        tell(error);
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
    // Buffered output can fail as late as its closing, so a run that returned 0 may still end with
    // 1 here, while a 2 from run is kept.
    if (closeStandardOutput(error)) return status;
    std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
    return status != 0 ? status : 1;
}
