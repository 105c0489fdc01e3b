// A desktop game written down while it is played, as a runner script that
// replays it: a first comment naming the game, the start line, then the keys
// in "ticks N" and "key K ..." lines as they reached the game. Each line is
// handed to the system as it is written, so a recording cut short by a crash
// replays up to that point.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "files/output_file.h"
#include "options/option_table.h"
#include "platform/host/host_time.h"
#include "platform/host/key_queue.h"

class Recorder {
public:
    // Opens the file and writes the first comment and the start line, with
    // the options given and the exact start moment. False with the reason.
    bool open(const std::string& path, HostTime start, const std::vector<GivenOption>& options, std::string& error);

    // Keys that have reached the game together at the moment.
    void keys(HostTime moment, std::span<const KeyPress> keys);

    // The game has ended at the moment, or will have by then: the last line
    // lets a replay run to it. False, with the reason, when any line could not
    // be written; the recording then ends with the last line that could, and
    // the reason has been told on the standard error at once.
    bool finish(HostTime end, std::string& error);

private:
    void writeLine(const std::optional<std::string>& line);
    void fail(const std::string& reason);

    LineFile file;
    HostTime lastMoment = 0;
    bool failed = false;
    std::string failure;
};
