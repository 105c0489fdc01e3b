// The game on a web page: its options from the page's address, the game
// recorded as it is played for the page's "Save recording", or a recording
// chosen on the page played back.
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "capture/state_json.h"
#include "computer/computer_players.h"
#include "flow/main_sequence.h"
#include "maze/game_state.h"
#include "options/desktop_options.h"
#include "options/player_options.h"
#include "options/runner_options.h"
#include "options/web_options.h"
#include "platform/player_commands.h"
#include "platform/host/screen_pixels.h"
#include "platform/web/web_host.h"
#include "recording/recorder.h"
#include "recording/replay.h"
#include "script/run_settings.h"

namespace {

constexpr const char* RECORDING_PATH = "/vok-tirn-recording.txt";

// The page names its parameters without the options' dashes.
std::string asParameters(std::string message) {
    for (std::size_t at; (at = message.find("--")) != std::string::npos;) message.erase(at, 2);
    return message;
}

int refused(const std::string& what) {
    tellPage("refused", asParameters(what));
    return 2;
}

// The page's key chart from the players' command table: a heading row, a row
// a command with each player's key, then the keys both share.
std::string keyChart() {
    std::string chart;
    for (int16_t player = 0; player < PLAYER_COUNT; ++player) {
        std::string side(PLAYER_SIDES[player]);
        side[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(side[0])));
        chart.append("\t").append(side).append(" player");
    }
    for (const PlayerCommandRow& row : PLAYER_COMMANDS) {
        if (row.player != LEFT_PLAYER) continue;
        chart.append("\n").append(row.words);
        for (int16_t player = 0; player < PLAYER_COUNT; ++player)
            chart.append("\t").append(PLAYER_COMMANDS[commandRow(player, row.command)].keyName);
    }
    return chart +
           "\n* Both players: + faster, - slower. Escape asks whether to quit: y or Enter quits, n or Escape "
           "plays on. Pause or F10 pauses, as does leaving the page; any key carries on. F11 or Alt+Enter: the "
           "whole screen. Gamepads: d-pad or stick to turn, south button to bite, shoulders - and +; Start "
           "asks whether to quit, the north button answers yes, the east one or Start no; Back pauses.\n";
}

// Cycles since local midnight, as the page's clock tells it.
HostTime localTimeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    const int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return seconds * TIMER_HZ + now.tv_nsec * TIMER_HZ / 1'000'000'000;
}

// The first tick start from the moment on: where a recording saved there ends.
HostTime tickStartFrom(HostTime moment) {
    return tickStart(tickIndex(moment)) == moment ? moment : nextTickStart(moment);
}

std::string fileText(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::string kinds;
    for (PlayerKind kind : {PlayerKind::HUMAN, PlayerKind::WANDERER, PlayerKind::EATER, PlayerKind::HUNTER})
        kinds += (kinds.empty() ? "" : " ") + std::string(playerKindName(kind));
    tellPage("kinds", kinds);
    tellPage("keys", keyChart());
    std::string error;
    const auto commandLine = parseCommandLine(webProgram(), std::span(argv + 1, argv + argc), error);
    if (!commandLine) return refused(error);
    if (commandLine->operands.size() > 1) return refused("more than one recording");
    WebOptions options;
    std::vector<GivenOption> gameOptions, timeOfDay;
    for (const auto& given : commandLine->given) {
        const OptionSpec* option = given.first;
        if (option == &TIME_OF_DAY_OPTION) {
            timeOfDay.push_back(given);
        } else if (option == &VOLUME_OPTION) {
            if (const auto fault = valueFault(VOLUME_OPTION, given.second))
                return refused(std::string(VOLUME_OPTION.name) + " " + *fault);
            options.volume = static_cast<int>(wholeNumberOf(VOLUME_OPTION, given.second));
        } else if (option == &MUTE_OPTION) {
            options.mute = true;
        } else if (option == &NO_PAUSE_ON_FOCUS_LOSS_OPTION) {
            options.pauseOnFocusLoss = false;
        } else {
            gameOptions.push_back(given);
        }
    }
    RunSettings run;
    if (!applyRunOptions(timeOfDay, run, error) || !applyRunOptions(gameOptions, run, error)) return refused(error);
    if (timeOfDay.empty()) run.startTime = localTimeOfDay();

    std::optional<Replay> replay;
    if (!commandLine->operands.empty()) {
        if (!gameOptions.empty() || !timeOfDay.empty())
            return refused("a replay takes who plays, the level and the time of day from its start line");
        replay = loadReplay(commandLine->operands[0], error);
        if (!replay) return refused(error);
        if (replay->versionNote) std::fprintf(stderr, "vok-tirn: %s\n", replay->versionNote->c_str());
        run = replay->settings;
    }
    options.startTime = run.startTime;

    WebHost host(options);
    Recorder recorder;
    if (!replay) {
        if (!recorder.open(RECORDING_PATH) || !recorder.start(run, "a game recorded in a browser"))
            return refused("the game cannot be recorded");
        host.watchKeys([&](HostTime moment, std::span<const KeyPress> keys) { recorder.keys(moment, keys); });
        // The game so far, to a tick start, with the state there: the game is
        // waiting, or goes on from there as the recording says.
    } else {
        host.replay(replay->keys, replay->end);
    }
    // The game so far ends at a tick start, with the state there: the game is
    // waiting, or goes on from there as the recording says.
    host.onAsked([&](const std::string& what) {
        const HostTime end = what == "save" ? tickStartFrom(host.presentMoment()) : host.presentMoment();
        tellPage("state", stateJson(end, tickIndex(end) - tickIndex(host.startMoment())));
        if (what != "save") return;
        if (!replay) recorder.reach(end);
        tellPage("saved", replay ? "" : fileText(RECORDING_PATH));
    });
    // A level is in play on the 640 x 480 screen while balls are left and no
    // one has quit; the quit dialog marks its wait.
    host.watchGame([] {
        return GamePhase{screen().mode == MODE_HIRES && game.ballsLeft > 0 && game.quitState == QUIT_STATE_PLAYING,
                         game.quitState == QUIT_STATE_ASKING};
    });
    for (int16_t player : {LEFT_PLAYER, RIGHT_PLAYER})
        if (run.players[static_cast<std::size_t>(player)] != PlayerKind::HUMAN) host.keepPadFrom(player);
    useHost(host);
    installPlayers(run.players[LEFT_PLAYER], run.players[RIGHT_PLAYER]);
    tellPage("started", "");
    gameMain(run.firstLevel);

    // The game has ended before the next tick start, where its recording ends.
    const HostTime end = nextTickStart(host.presentMoment());
    if (!replay) {
        recorder.finish(end);
        tellPage("state", stateJson(host.presentMoment(), host.ticksSinceStart()));
        tellPage("saved", fileText(RECORDING_PATH));
    }
    tellPage("ended", "");
    return 0;
}
