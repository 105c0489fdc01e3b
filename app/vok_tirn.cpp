// vok-tirn: the game in a window, for two players at one keyboard.
#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "flow/main_sequence.h"
#include "platform/desktop/desktop_host.h"

namespace {

constexpr const char* USAGE =
    "usage: vok-tirn [--fullscreen] [--scale N] [--mute]\n"
    "  --fullscreen  start on the whole screen (F11 or Alt+Enter switch at any time)\n"
    "  --scale N     open the window at N times 640 x 480 (default: the largest that fits)\n"
    "  --mute        play without sound\n"
    "  --help        show this and exit\n"
    "  --version     show the version and exit\n"
    "Keys: left player d a s w (turn right, turn left, turn back, bite); right player\n"
    "the arrows Right Left Down Up; + faster, - slower; Escape asks whether to quit.\n";

constexpr int MAX_SCALE = 16;

int usageError(const std::string& what) {
    std::fprintf(stderr, "vok-tirn: %s\n%s", what.c_str(), USAGE);
    return 2;
}

bool parseScale(const char* text, int& scale) {
    const char* end = text + std::strlen(text);
    const auto [stop, ec] = std::from_chars(text, end, scale);
    return *text && ec == std::errc{} && stop == end && scale >= 1 && scale <= MAX_SCALE;
}

}  // namespace

int main(int argc, char** argv) {
    DesktopOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("vok-tirn %s\n", VOK_TIRN_VERSION);
            return 0;
        } else if (arg == "--fullscreen") {
            options.window.fullscreen = true;
        } else if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--scale") {
            if (i + 1 == argc || !parseScale(argv[++i], options.window.scale))
                return usageError("--scale needs a whole number from 1 to " + std::to_string(MAX_SCALE));
        } else {
            return usageError("unknown option " + arg);
        }
    }

    DesktopHost host;
    std::string error;
    if (!host.open(options, error)) {
        std::fprintf(stderr, "vok-tirn: %s\n", error.c_str());
        host.close();
        SDL_Quit();
        return 1;
    }
    useHost(host);
    try {
        gameMain();
    } catch (const WindowClosed&) {
        // The player closed the window: the game ends here, as it stands.
    }
    host.close();
    SDL_Quit();
    return 0;
}
