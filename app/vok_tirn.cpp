// vok-tirn: the game in a window, for two players at one keyboard, either of
// them the computer if asked.
#include <SDL.h>

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "capture/state_json.h"
#include "computer/computer_players.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "flow/main_sequence.h"
#include "maze/game_state.h"
#include "options/desktop_options.h"
#include "options/player_options.h"
#include "options/runner_options.h"
#include "platform/desktop/desktop_host.h"
#include "platform/host/screen_pixels.h"
#include "recording/recorder.h"
#include "recording/replay.h"
#include "script/run_settings.h"
#include "settings/settings.h"

namespace {

int usageError(const std::string& what) {
    std::fprintf(stderr, "vok-tirn: %s\n%s", what.c_str(), helpText(desktopProgram()).c_str());
    return 2;
}

int closeDown(DesktopHost& host, int status) {
    host.close();
    SDL_Quit();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto commandLine = parseCommandLine(desktopProgram(), std::span(argv + 1, argv + argc), error);
    if (!commandLine) return usageError(error);
    if (!commandLine->operands.empty()) return usageError("unexpected argument " + commandLine->operands[0]);
    std::string settingsPath = defaultSettingsPath();
    bool namedSettings = false, printSettings = false;
    const OptionSpec* gameOptionGiven = nullptr;
    std::string recordPath, replayPath, savePath;
    for (const auto& [option, value] : commandLine->given) {
        if (option == &HELP_OPTION) {
            std::fputs(helpText(desktopProgram()).c_str(), stdout);
            return 0;
        } else if (option == &VERSION_OPTION) {
            std::printf("vok-tirn %s\n", VOK_TIRN_VERSION);
            return 0;
        } else if (option == &CONFIG_OPTION) {
            settingsPath = value;
            namedSettings = true;
        } else if (option == &PRINT_SETTINGS_OPTION) {
            printSettings = true;
        } else if (option == &LEVEL_OPTION || option == &LEFT_OPTION || option == &RIGHT_OPTION) {
            if (!gameOptionGiven) gameOptionGiven = option;
        } else if (option == &RECORD_OPTION) {
            recordPath = value;
        } else if (option == &REPLAY_OPTION) {
            replayPath = value;
        } else if (option == &SAVE_STATE_OPTION) {
            savePath = value;
        }
    }
    Settings settings;
    if (!settingsPath.empty() && !readSettingsFile(settingsPath, namedSettings, settings, error)) {
        std::fprintf(stderr, "vok-tirn: %s\n", error.c_str());
        return 2;
    }
    if (auto wrong = setFromCommandLine(settings, *commandLine)) return usageError(*wrong);
    const std::string environmentMappings = environmentMappingsFile();
    if (!environmentMappings.empty() && !readInputFile(environmentMappings, PAD_MAPPINGS_INPUT, error)) {
        std::fprintf(stderr, "vok-tirn: SDL_GAMECONTROLLERCONFIG_FILE: %s\n", error.c_str());
        return 2;
    }
    if (printSettings) {
        std::fputs(settingsText(settings).c_str(), stdout);
        return 0;
    }
    // Those of the settings that decide the game, as a recording's start line repeats them.
    RunSettings run;
    run.firstLevel = static_cast<int16_t>(settings.level);
    run.players = settings.players;
    std::optional<Replay> replay;
    if (!replayPath.empty()) {
        if (!recordPath.empty()) return usageError("--record and --replay cannot be used together");
        if (gameOptionGiven)
            return usageError(std::string(gameOptionGiven->name) + " comes from the recording's start line in a replay");
        replay = loadReplay(replayPath, error);
        if (!replay) {
            std::fprintf(stderr, "vok-tirn: %s\n", error.c_str());
            return 2;
        }
        run = replay->settings;
        settings.desktop.startTime = run.startTime;
    }
    // The pads go to the human players: a side the computer plays takes none.
    for (int16_t player : {LEFT_PLAYER, RIGHT_PLAYER})
        if (run.players[static_cast<std::size_t>(player)] != PlayerKind::HUMAN)
            settings.desktop.pads[player] = {PadChoice::NONE, {}};

    Recorder recorder;
    if (!recordPath.empty() && !recorder.open(recordPath)) return 1;

    DesktopHost host;
    if (!host.open(settings.desktop, error)) {
        std::fprintf(stderr, "vok-tirn: %s\n", error.c_str());
        return closeDown(host, 1);
    }
    if (!recordPath.empty()) {
        run.startTime = host.startMoment();
        if (!recorder.start(run)) return closeDown(host, 1);
        host.watchKeys([&](HostTime moment, std::span<const KeyPress> keys) { recorder.keys(moment, keys); });
    }
    if (replay) host.replay(replay->keys, replay->end);
    // A level is in play on the 640 x 480 screen while balls are left and no
    // one has quit; the quit dialog marks its wait.
    host.watchGame([] {
        return GamePhase{screen().mode == MODE_HIRES && game.ballsLeft > 0 && game.quitState == QUIT_STATE_PLAYING,
                         game.quitState == QUIT_STATE_ASKING};
    });
    useHost(host);
    installPlayers(run.players[LEFT_PLAYER], run.players[RIGHT_PLAYER]);

    int status = 0;
    bool interrupted = false;
    try {
        gameMain(run.firstLevel);
    } catch (const GameInterrupted& interruption) {
        interrupted = true;
        // A signal's end is told by the shell's convention: 128 and its number.
        if (interruption.signal != 0) status = 128 + interruption.signal;
    }
    // An interrupted game has run on to a tick start, where its recording
    // ends; one that ended by itself ends before the next.
    const HostTime end = interrupted ? host.presentMoment() : nextTickStart(host.presentMoment());
    if (!recordPath.empty() && !recorder.finish(end)) status = 1;
    if (!savePath.empty() &&
        !writeWholeFile(savePath, stateJson(host.presentMoment(), host.ticksSinceStart()), error)) {
        std::fprintf(stderr, "vok-tirn: %s\n", error.c_str());
        status = 1;
    }
    return closeDown(host, status);
}
