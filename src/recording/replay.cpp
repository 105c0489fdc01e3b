/*
 * Turns a recording into keys with moments. The text is parsed whole first, then one running
 * moment walks the lines: the start line sets it, ticks lines move it on, and keys are stamped
 * with it.
 */
#include "recording/replay.h"

#include "script/recorded_version.h"
#include "script/script.h"

std::optional<Replay> loadReplay(const std::string& path, std::string& error) {
    const std::optional<std::string> text = readInputFile(path, RECORDING_INPUT, error);
    if (!text) return std::nullopt;
    const std::optional<Script> script = parseScript(*text, error);
    if (!script) {
        error = path + ": " + error;
        return std::nullopt;
    }
    Replay replay;
    // Without a start line the walk begins at the default start time.
    HostTime moment = replay.settings.startTime;
    for (const ScriptLine& line : *script) {
        switch (line.kind) {
        case ScriptLine::START:
            // parseScript has already applied these same options to settings of its own and
            // refused the line if that failed, so the result is not tested again.
            applyRunOptions(line.options, replay.settings, error);
            moment = replay.settings.startTime;
            break;
        case ScriptLine::TICKS: moment = afterTicks(moment, line.ticks); break;
        case ScriptLine::KEY:
            for (KeyPress key : line.keys) replay.keys.push_back({moment, key});
            break;
        case ScriptLine::IDLE:
        case ScriptLine::SCREENSHOT:
        case ScriptLine::STATE:
            error = path + ": line " + std::to_string(line.number) +
                    ": a replay plays start, ticks and key lines only, as a recording holds";
            return std::nullopt;
        }
    }
    // Ticks after the last key count too, so the end may lie past it.
    replay.end = moment;
    replay.versionNote = otherVersionNote(*text, replay.settings);
    return replay;
}
