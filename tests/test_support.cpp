/*
 * Implements the helpers the tests share. Some prepare or inspect game code inside the test
 * process, while runRunner starts the headless runner as a child process through the shell. The
 * child writes its files into the test's scratch directory, where fileBytes can read them back.
 * The in-process helpers work on global state, the game and the screen, so the order of resetting,
 * printing and comparing matters.
 */
#include "test_support.h"

#include <algorithm>
#include <array>
#include <vector>
#include <cstdio>
#include <fstream>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/wait.h>

#include "flow/play_loop.h"
#include "platform/host/run_reset.h"
#include "platform/internal/framebuffer.h"
#include "platform/text.h"
#include "runner/script_run.h"

void resetRunState() {
    resetServices();
    game = GameState{};
    resetPaceWait();
}

Timeline timelineOfText(std::string_view scriptText, const HeadlessHost& host) {
    std::string error;
    const std::optional<Script> script = parseScript(scriptText, error);
    if (!script) {
        // ADD_FAILURE marks the test failed without leaving it, so the caller still gets an empty
        // timeline and runs on.
        ADD_FAILURE() << "bad script: " << error;
        return {};
    }
    return timelineOf(std::move(*script), host);
}

RunnerResult runRunner(const std::string& arguments, std::string_view scriptText, const std::string& wrapper) {
    const std::filesystem::path dir = scratchDir();
    const std::filesystem::path scriptPath = dir / "run.script";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the runner opens it.
    std::ofstream(scriptPath) << scriptText;
    const std::string command = "cd '" + dir.string() + "' && " + wrapper + " '" + HEADLESS_RUNNER + "' " +
                                arguments + " '" + scriptPath.string() + "' 2>&1";
    // A status of -1 means there is no exit code: popen failed, or the shell did not exit
    // normally.
    RunnerResult result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
    const int status = pclose(pipe);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool showsText(int16_t row, int16_t column, std::string_view text, int16_t colour) {
    const std::vector<uint8_t> before(screen().pixels.begin(), screen().pixels.end());
    const int16_t colourBefore = textColor();
    setTextColor(colour);
    locate(row, column);
    printText(text, NO_LINE_END);
    // Compare before the copy below puts the old pixels back, or the answer would always be true.
    const bool unchanged = std::equal(before.begin(), before.end(), screen().pixels.begin());
    std::copy(before.begin(), before.end(), framebuffer());
    setTextColor(colourBefore);
    return unchanged;
}

std::string fileBytes(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty string, just as an empty one does.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

SmallFilesystem::SmallFilesystem(const std::filesystem::path& at, const char* size) : place(at) {
    umount2(place.c_str(), MNT_DETACH);  // left mounted by a run that crashed
    std::filesystem::create_directories(place);
    if (mount("tmpfs", place.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0)
        why = std::string("no small filesystem can be mounted here: ") + std::strerror(errno);
}

SmallFilesystem::~SmallFilesystem() {
    if (mounted()) umount2(place.c_str(), MNT_DETACH);
}
