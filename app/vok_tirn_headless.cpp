// vok-tirn-headless: runs the whole game on a virtual clock, with keys typed by
// a script, writing screenshots and state where the script says.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "flow/main_sequence.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"

namespace {

constexpr const char* USAGE =
    "usage: vok-tirn-headless [--time-of-day SECONDS] [--level N] [--tones FILE] SCRIPT\n"
    "  --time-of-day SECONDS  the virtual clock starts this many seconds past midnight\n"
    "                         (0 up to 86400, default 36000); the mazes follow from it\n"
    "  --level N              start the level sequence at level N (1 to 99, default 1)\n"
    "  --tones FILE           write every tone begun: frequency_hz sounding_ms silent_ms\n"
    "SCRIPT lines: key K ... | ticks N | idle | screenshot FILE | state FILE | # comment\n";

int usageError(const std::string& what) {
    std::fprintf(stderr, "vok-tirn-headless: %s\n%s", what.c_str(), USAGE);
    return 2;
}

template <typename T>
bool parseWhole(const char* text, T& value) {
    const char* end = text + std::strlen(text);
    const auto [stop, ec] = std::from_chars(text, end, value);
    return *text && ec == std::errc{} && stop == end;
}

}  // namespace

int main(int argc, char** argv) {
    double timeOfDay = 36000.0;
    int level = 1;
    const char* tonesPath = nullptr;
    const char* scriptPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takesValue = arg == "--time-of-day" || arg == "--level" || arg == "--tones";
        if (takesValue && i + 1 == argc) return usageError(arg + " needs a value");
        if (arg == "--help") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (arg == "--time-of-day") {
            if (!parseWhole(argv[++i], timeOfDay) || !(timeOfDay >= 0.0 && timeOfDay < 86400.0))
                return usageError("--time-of-day needs seconds from 0 up to 86400");
        } else if (arg == "--level") {
            if (!parseWhole(argv[++i], level) || level < 1 || level > 99)
                return usageError("--level needs a level from 1 to 99");
        } else if (arg == "--tones") {
            tonesPath = argv[++i];
        } else if (arg.starts_with("--")) {
            return usageError("unknown option " + arg);
        } else if (scriptPath) {
            return usageError("only one script can run");
        } else {
            scriptPath = argv[i];
        }
    }
    if (!scriptPath) return usageError("no script given");

    std::ifstream scriptFile(scriptPath, std::ios::binary);
    if (!scriptFile) {
        std::fprintf(stderr, "vok-tirn-headless: cannot read script %s\n", scriptPath);
        return 2;
    }
    std::stringstream text;
    text << scriptFile.rdbuf();
    std::string error;
    std::optional<Script> script = parseScript(text.str(), error);
    if (!script) {
        std::fprintf(stderr, "%s: %s\n", scriptPath, error.c_str());
        return 2;
    }

    std::FILE* tones = nullptr;
    if (tonesPath && !(tones = std::fopen(tonesPath, "w"))) {
        std::fprintf(stderr, "vok-tirn-headless: cannot write tones file %s\n", tonesPath);
        return 2;
    }

    HeadlessHost host(static_cast<HostTime>(timeOfDay * TIMER_HZ));
    host.setScript(std::move(*script), true);
    host.setToneLog(tones);
    useHost(host);
    int status = 0;
    try {
        gameMain(static_cast<int16_t>(level));
        host.finishScript();
    } catch (const RunStopped& stop) {
        status = stop.exitStatus;
    }
    if (tones) std::fclose(tones);
    return status;
}
