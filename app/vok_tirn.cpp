// vok-tirn: the game in a window, for two players at one keyboard, either of
// them the computer if asked.
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "files/standard_output.h"
#include "options/desktop_options.h"
#include "platform/desktop/ending_signals.h"
#include "session/desktop_request.h"
#include "session/desktop_session.h"

namespace {

// The whole program, but for the standard output's close.
int run(int argc, char** argv) {
    std::string error;
    bool usage = false;
    std::optional<DesktopRequest> request = desktopRequest(std::span(argv + 1, argv + argc), error, usage);
    if (!request) {
        std::fprintf(stderr, "vok-tirn: %s\n%s", error.c_str(), usage ? helpText(desktopProgram()).c_str() : "");
        return 2;
    }
    switch (request->action) {
    case DesktopRequest::SHOW_HELP: printToStandardOutput(helpText(desktopProgram())); return 0;
    case DesktopRequest::SHOW_VERSION: std::printf("vok-tirn %s\n", VOK_TIRN_VERSION); return 0;
    case DesktopRequest::PRINT_SETTINGS: printToStandardOutput(settingsText(request->settings)); return 0;
    case DesktopRequest::PLAY: break;
    }
    if (request->replay && request->replay->versionNote)
        std::fprintf(stderr, "vok-tirn: %s\n", request->replay->versionNote->c_str());
    return playDesktopGame(*request);
}

}  // namespace

int main(int argc, char** argv) {
    catchEndingSignals();
    const int status = run(argc, argv);
    std::string error;
    if (closeStandardOutput(error)) return status;
    std::fprintf(stderr, "vok-tirn: %s\n", error.c_str());
    return status != 0 ? status : 1;
}
