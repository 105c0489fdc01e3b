#include "recording/recorder.h"

#include <algorithm>
#include <cstdio>

#include "script/recorded_version.h"
#include "script/run_settings.h"
#include "script/script.h"

namespace {

// The line as a script writes it, without its newline.
std::optional<std::string> lineOf(const ScriptLine& line) {
    std::optional<std::string> text = writeScript({line});
    if (text) text->pop_back();
    return text;
}

}  // namespace

bool Recorder::open(const std::string& path, std::string programName) {
    program = std::move(programName);
    std::string reason;
    if (!file.open(path, reason)) fail(reason);
    return !failed;
}

bool Recorder::start(const RunSettings& settings, std::string_view playedHow) {
    started = true;
    lastMoment = settings.startTime;
    const ScriptLine startLine{0, ScriptLine::START, {}, 0, {}, startLineOptions(settings)};
    writeLine(recordingHeader(playedHow));
    writeLine(lineOf(startLine));
    return !failed;
}

void Recorder::fail(const std::string& reason) {
    failed = true;
    std::fprintf(stderr, "%s: %s%s\n", program.c_str(), reason.c_str(), started ? "; the recording ends here" : "");
}

void Recorder::writeLine(const std::optional<std::string>& line) {
    if (failed) return;
    std::string reason = "a key reached the game that a script cannot name";
    if (!line || !file.writeLine(*line, reason)) fail(reason);
}

// A long wait is written as several ticks lines, none above what a script may hold.
void Recorder::writeTicksTo(HostTime moment) {
    for (int64_t ticks = ticksBetween(lastMoment, moment); ticks > 0; ticks -= MAX_TICKS)
        writeLine(lineOf({0, ScriptLine::TICKS, {}, std::min(ticks, MAX_TICKS), {}}));
    lastMoment = moment;
}

// More keys at one moment than a line may hold go on as many lines as they
// need, with no ticks between: a replay types them all at that moment, as the
// desktop did, and the key queue keeps of them what it kept then.
void Recorder::keys(HostTime moment, std::span<const KeyPress> keys) {
    writeTicksTo(moment);
    for (std::size_t first = 0; first < keys.size(); first += MAX_KEYS_PER_LINE) {
        const auto line = keys.subspan(first, std::min(MAX_KEYS_PER_LINE, keys.size() - first));
        writeLine(lineOf({0, ScriptLine::KEY, {line.begin(), line.end()}, 0, {}}));
    }
}

bool Recorder::finish(HostTime end) {
    writeTicksTo(end);
    std::string reason;
    if (!failed && !file.close(reason)) fail(reason);
    return !failed;
}
