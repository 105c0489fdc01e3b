#include "test_support.h"

#include <algorithm>
#include <array>
#include <vector>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

#include "platform/text.h"

RunnerResult runRunner(const std::string& arguments, std::string_view scriptText) {
    const std::filesystem::path dir = scratchDir();
    const std::filesystem::path scriptPath = dir / "run.script";
    std::ofstream(scriptPath) << scriptText;
    const std::string command = "cd '" + dir.string() + "' && '" + HEADLESS_RUNNER + "' " + arguments +
                                " '" + scriptPath.string() + "' 2>&1";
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
    const bool unchanged = std::equal(before.begin(), before.end(), screen().pixels.begin());
    std::copy(before.begin(), before.end(), framebuffer());
    setTextColor(colourBefore);
    return unchanged;
}
