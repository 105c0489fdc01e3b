// A desktop game written down while it is played, as a runner script that
// replays it: a first comment naming the game, the start line, then the keys
// in "ticks N" and "key K ..." lines as they reached the game. Each line is
// handed to the system as it is written, so a recording cut short by a crash
// replays up to that point.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/output_file.h"
#include "platform/host/host_time.h"
#include "platform/host/key_queue.h"
#include "script/run_settings.h"

// A line that cannot be written is told at once on the standard error, with
// the path and the system's reason, and the recording ends with the last line
// that could; the game plays on.
class Recorder {
public:
    // Opens the file, before the game starts; the program names itself in
    // the messages.
    bool open(const std::string& path, std::string programName = "vok-tirn");
    // Writes the first comment, saying how the game was played, and the
    // start line of the settings (their start time is the exact start moment).
    bool start(const RunSettings& settings, std::string_view playedHow = "a game recorded on the desktop");

    // Keys that have reached the game together at the moment.
    void keys(HostTime moment, std::span<const KeyPress> keys);

    // The game has reached the moment, a tick start, with no key due before
    // it: the recording runs to it, so that it replays to there as it is.
    void reach(HostTime moment) { writeTicksTo(moment); }

    // The game has ended at the moment, or will have by then: the last line
    // lets a replay run to it. False when any line could not be written.
    bool finish(HostTime end);

private:
    void writeLine(const std::optional<std::string>& line);
    void fail(const std::string& reason);

    LineFile file;
    std::string program;
    void writeTicksTo(HostTime moment);

    HostTime lastMoment = 0;
    bool started = false;
    bool failed = false;
};
