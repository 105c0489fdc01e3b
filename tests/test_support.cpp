#include "test_support.h"

#include <algorithm>
#include <array>
#include <vector>
#include <cstdio>
#include <fstream>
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
        ADD_FAILURE() << "bad script: " << error;
        return {};
    }
    return timelineOf(*script, host);
}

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

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Picture readScreenshot(const std::filesystem::path& path) {
    const std::string png = fileBytes(path);
    const auto bigEndian = [&](std::size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(png[at + i]);
        return v;
    };
    Picture picture;
    std::string zlib;
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const uint32_t length = bigEndian(at);
        const std::string type = png.substr(at + 4, 4);
        if (type == "IHDR") {
            picture.width = static_cast<int>(bigEndian(at + 8));
            picture.height = static_cast<int>(bigEndian(at + 12));
        } else if (type == "IDAT") {
            zlib += png.substr(at + 8, length);
        }
        at += 12 + length;
    }
    std::string raw;
    for (std::size_t at = 2; at + 5 <= zlib.size();) {
        const bool last = zlib[at] & 1;
        const std::size_t n = static_cast<uint8_t>(zlib[at + 1]) | static_cast<uint8_t>(zlib[at + 2]) << 8;
        raw += zlib.substr(at + 5, n);
        at += 5 + n;
        if (last) break;
    }
    if (raw.size() < static_cast<std::size_t>(picture.height) * (picture.width + 1)) return Picture{};
    for (int y = 0; y < picture.height; ++y) {
        const std::size_t rowStart = static_cast<std::size_t>(y) * (picture.width + 1) + 1;
        picture.pixels.insert(picture.pixels.end(), raw.begin() + rowStart, raw.begin() + rowStart + picture.width);
    }
    return picture;
}
