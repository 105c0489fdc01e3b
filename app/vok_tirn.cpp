// vok-tirn: the game in a window, for two players at one keyboard, either of
// them the computer if asked.
#include <SDL.h>

#include <array>
#include <cstdio>
#include <span>
#include <string>

#include "computer/computer_players.h"
#include "flow/main_sequence.h"
#include "maze/game_state.h"
#include "options/desktop_options.h"
#include "platform/desktop/desktop_host.h"

namespace {

int usageError(const std::string& what) {
    std::fprintf(stderr, "vok-tirn: %s\n%s", what.c_str(), helpText(desktopProgram()).c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto commandLine = parseCommandLine(desktopProgram(), std::span(argv + 1, argv + argc), error);
    if (!commandLine) return usageError(error);
    if (!commandLine->operands.empty()) return usageError("unexpected argument " + commandLine->operands[0]);
    DesktopOptions options;
    std::array<PlayerKind, 2> players{PlayerKind::HUMAN, PlayerKind::HUMAN};
    for (const auto& [option, value] : commandLine->given) {
        if (option == &HELP_OPTION) {
            std::fputs(helpText(desktopProgram()).c_str(), stdout);
            return 0;
        } else if (option == &VERSION_OPTION) {
            std::printf("vok-tirn %s\n", VOK_TIRN_VERSION);
            return 0;
        } else if (option == &FULLSCREEN_OPTION) {
            options.window.fullscreen = true;
        } else if (option == &MUTE_OPTION) {
            options.mute = true;
        } else if (option == &SCALE_OPTION) {
            const auto scale = wholeNumberIn(value, 1, MAX_SCALE);
            if (!scale) return usageError("--scale needs a whole number from 1 to " + std::to_string(MAX_SCALE));
            options.window.scale = static_cast<int>(*scale);
        } else if (option == &LEFT_OPTION || option == &RIGHT_OPTION) {
            const auto kind = playerKindNamed(value);
            if (!kind) return usageError(std::string(option->name) + " needs one of " + playerKindNames());
            players[option == &LEFT_OPTION ? LEFT_PLAYER : RIGHT_PLAYER] = *kind;
        }
    }

    DesktopHost host;
    if (!host.open(options, error)) {
        std::fprintf(stderr, "vok-tirn: %s\n", error.c_str());
        host.close();
        SDL_Quit();
        return 1;
    }
    useHost(host);
    installPlayers(players[LEFT_PLAYER], players[RIGHT_PLAYER]);
    int status = 0;
    try {
        gameMain();
    } catch (const GameInterrupted& interrupted) {
        // A signal's end is told by the shell's convention: 128 and its number.
        if (interrupted.signal != 0) status = 128 + interrupted.signal;
    }
    host.close();
    SDL_Quit();
    return status;
}
