// A script as the headless host's timeline.
#pragma once

#include "platform/headless/headless_host.h"
#include "script/script.h"

// Key, ticks and idle lines as they stand; screenshot and state lines write
// their files at their moment from what the host shows then, and a file that
// cannot be written stops the run with status 1. Steps are named by their line.
// A start line gives no step: its options are taken before the run.
std::optional<RunStep> stepOf(ScriptLine line, const HeadlessHost& host);
Timeline timelineOf(Script script, const HeadlessHost& host);

// The steps of a script's text, each read from the text as the run comes to
// it: the run takes little more memory than the text. The text has been
// checked whole (by a ScriptReader) before.
StepSource stepsOf(std::string text, const HeadlessHost& host);
