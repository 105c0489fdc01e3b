// A script as the headless host's timeline.
#pragma once

#include "platform/headless/headless_host.h"
#include "runner/script.h"

// Key, ticks and idle lines as they stand; screenshot and state lines write
// their files at their moment from what the host shows then, and a file that
// cannot be written stops the run with status 1. Steps are named by their line.
Timeline timelineOf(const Script& script, const HeadlessHost& host);
