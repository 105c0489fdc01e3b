#include "runner/script_run.h"

#include <cstdio>

#include "runner/capture.h"

namespace {

// A screenshot or state line's work: write the file, or say why not and stop the run.
std::function<void()> captureOf(const ScriptLine& line, const HeadlessHost& host) {
    const bool screenshot = line.kind == ScriptLine::SCREENSHOT;
    return [&host, screenshot, number = line.number, file = line.file] {
        std::string error;
        const bool written = screenshot ? writeScreenshot(file, error)
                                        : writeStateJson(file, host.presentMoment(), host.ticksSinceStart(), error);
        if (written) return;
        std::fprintf(stderr, "line %d: cannot write %s %s: %s\n", number, screenshot ? "screenshot" : "state",
                     file.c_str(), error.c_str());
        throw RunStopped{1};
    };
}

}  // namespace

Timeline timelineOf(const Script& script, const HeadlessHost& host) {
    Timeline timeline;
    for (const ScriptLine& line : script) {
        const std::string label = "line " + std::to_string(line.number);
        switch (line.kind) {
        case ScriptLine::START: break;  // the run's settings, taken before it starts
        case ScriptLine::KEY: timeline.push_back({RunStep::TYPE, label, line.keys, 0, {}}); break;
        case ScriptLine::TICKS: timeline.push_back({RunStep::TICKS, label, {}, line.ticks, {}}); break;
        case ScriptLine::IDLE: timeline.push_back({RunStep::IDLE, label, {}, 0, {}}); break;
        case ScriptLine::SCREENSHOT:
        case ScriptLine::STATE: timeline.push_back({RunStep::CALL, label, {}, 0, captureOf(line, host)}); break;
        }
    }
    return timeline;
}
