/*
 * Turns script lines into the steps a headless host runs. stepOf converts one line; timelineOf
 * applies it to a parsed script at once, while stepsOf reads and converts a line each time a step
 * is asked for. Capture steps, and the source stepsOf returns, keep a reference to the host, which
 * must outlive them.
 */
#include "runner/script_run.h"

#include <cstdio>
#include <memory>

#include "capture/screenshot.h"
#include "capture/state_json.h"

namespace {

// A screenshot or state line's work: write the file, or say why not and stop the run.
std::function<void()> captureOf(ScriptLine& line, const HeadlessHost& host) {
    const bool screenshot = line.kind == ScriptLine::SCREENSHOT;
    // The file name is moved in because the line is gone when the step runs. The host is read only
    // then, so the state written is that of the step's moment, not of the conversion.
    return [&host, screenshot, number = line.number, file = std::move(line.file)] {
        std::string error;
        const bool written = screenshot ? writeScreenshot(file, error)
                                        : writeStateJson(file, host.presentMoment(), host.ticksSinceStart(), error);
        if (written) return;
        std::fprintf(stderr, "line %d: %s\n", number, error.c_str());
        throw RunStopped{1};
    };
}

}  // namespace

// Takes the line by value, so that its keys or file name can be moved into the step.
std::optional<RunStep> stepOf(ScriptLine line, const HeadlessHost& host) {
    std::string label = "line " + std::to_string(line.number);
    switch (line.kind) {
    case ScriptLine::START: break;  // the run's settings, taken before it starts
    case ScriptLine::KEY: return RunStep{RunStep::TYPE, std::move(label), std::move(line.keys), 0, {}};
    case ScriptLine::TICKS: return RunStep{RunStep::TICKS, std::move(label), {}, line.ticks, {}};
    case ScriptLine::IDLE: return RunStep{RunStep::IDLE, std::move(label), {}, 0, {}};
    case ScriptLine::SCREENSHOT:
    case ScriptLine::STATE: return RunStep{RunStep::CALL, std::move(label), {}, 0, captureOf(line, host)};
    }
    return std::nullopt;
}

Timeline timelineOf(Script script, const HeadlessHost& host) {
    Timeline timeline;
    timeline.reserve(script.size());
    for (ScriptLine& line : script)
        if (std::optional<RunStep> step = stepOf(std::move(line), host)) timeline.push_back(std::move(*step));
    return timeline;
}

StepSource stepsOf(std::string text, const HeadlessHost& host) {
    struct Reading {
        // The reader holds a view of the text, so it must look at this member and not at the
        // argument; text is declared first to be ready before it.
        explicit Reading(std::string scriptText) : text(std::move(scriptText)), reader(text) {}
        const std::string text;
        ScriptReader reader;
    };
    // Shared, so that the reading stays at one address and copies of the returned function go on
    // from the same place.
    auto reading = std::make_shared<Reading>(std::move(text));
    return [reading, &host]() -> std::optional<RunStep> {
        std::string error;
        // Loops past lines that give no step; returning nothing for a start line would end the run
        // there.
        while (std::optional<ScriptLine> line = reading->reader.next(error))
            if (std::optional<RunStep> step = stepOf(std::move(*line), host)) return step;
        return std::nullopt;
    };
}
