// vok-tirn: the game in a window, for two players at one keyboard, either of
// them the computer if asked.
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "options/desktop_options.h"
#include "session/desktop_request.h"
#include "session/desktop_session.h"

int main(int argc, char** argv) {
    std::string error;
    bool usage = false;
    std::optional<DesktopRequest> request = desktopRequest(std::span(argv + 1, argv + argc), error, usage);
    if (!request) {
        std::fprintf(stderr, "vok-tirn: %s\n%s", error.c_str(), usage ? helpText(desktopProgram()).c_str() : "");
        return 2;
    }
    switch (request->action) {
    case DesktopRequest::SHOW_HELP: std::fputs(helpText(desktopProgram()).c_str(), stdout); return 0;
    case DesktopRequest::SHOW_VERSION: std::printf("vok-tirn %s\n", VOK_TIRN_VERSION); return 0;
    case DesktopRequest::PRINT_SETTINGS: std::fputs(settingsText(request->settings).c_str(), stdout); return 0;
    case DesktopRequest::PLAY: break;
    }
    return playDesktopGame(*request);
}
