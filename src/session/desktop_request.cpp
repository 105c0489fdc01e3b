/*
 * Turns the command line into a checked request, in stages that depend on their order. The options
 * are first sorted into paths and actions; then the settings file is laid over the defaults and
 * the command line over that, and the network role is drawn from the result. The checks on files
 * follow, and a replay comes last, since it replaces what the settings say about the game. usage
 * is set ahead of each stage, so a failing return already carries the right value. Help and
 * version leave before the settings file is read.
 */
#include "session/desktop_request.h"

#include "files/input_file.h"
#include "files/output_file.h"
#include "files/same_file.h"
#include "options/desktop_options.h"
#include "options/excerpt.h"
#include "options/network_options.h"
#include "options/runner_options.h"

namespace {

// The paths and switches that the command line gives beside the settings.
struct Asked {
    DesktopRequest::Action action = DesktopRequest::PLAY;
    std::string settingsPath = defaultSettingsPath();
    // Passed on as mustExist: a settings file named by the user has to be there, the default one
    // may be missing.
    bool namedSettings = false;
    const OptionSpec* gameOption = nullptr;  // the first option that decides the game
    std::string replayPath;
};

// Writes the two output paths straight into the request and returns the rest. Options not handled
// here are passed over, as setFromCommandLine and networkLine read the same line later.
Asked askedOf(const CommandLine& line, DesktopRequest& request) {
    Asked asked;
    for (const auto& [option, value] : line.given) {
        // The first of these two ends the scan, so help after --replay still shows help, and
        // nothing given after it counts.
        if (option == &HELP_OPTION || option == &VERSION_OPTION) {
            asked.action = option == &HELP_OPTION ? DesktopRequest::SHOW_HELP : DesktopRequest::SHOW_VERSION;
            return asked;
        }
        if (option == &CONFIG_OPTION) {
            asked.settingsPath = value;
            asked.namedSettings = true;
        } else if (option == &PRINT_SETTINGS_OPTION) {
            asked.action = DesktopRequest::PRINT_SETTINGS;
        } else if (option == &LEVEL_OPTION || option == &LEFT_OPTION || option == &RIGHT_OPTION) {
            // Only the first is kept, because it is just named in the message that refuses it
            // beside a replay: after --left and then --level, the message names --left.
            if (!asked.gameOption) asked.gameOption = option;
        } else if (option == &RECORD_OPTION) {
            request.recordPath = value;
        } else if (option == &REPLAY_OPTION) {
            asked.replayPath = value;
        } else if (option == &SAVE_STATE_OPTION) {
            request.savePath = value;
        }
    }
    return asked;
}

struct NamedFile {
    const char* by;    // the option or setting that names it
    std::string path;  // "" when none is named
    bool written;
};

// Two of the files named being one, of which at least one is written: what
// is wrong, or "".
std::string fileNamedTwice(const std::vector<NamedFile>& files) {
    // b starts after a, so each pair is compared once and no file with itself.
    for (std::size_t a = 0; a < files.size(); ++a)
        for (std::size_t b = a + 1; b < files.size(); ++b) {
            const NamedFile &first = files[a], &second = files[b];
            // Two files that are only read may be the same one. With --replay and --record on one
            // path the second is written, so that pair goes on to the comparison.
            if (first.path.empty() || second.path.empty() || !(first.written || second.written)) continue;
            if (sameFile(first.path, second.path))
                return std::string(first.by) + " and " + second.by + " name one file, " + quotedExcerpt(second.path);
        }
    return "";
}

// The network play that the settings ask for, the command line's over the
// file's, beside the command line's options that decide the game (which a
// guest may not give).
CommandLine networkLine(const NetworkSettings& network, const CommandLine& line) {
    // Reads the settings after the command line has been laid over them, so it must run after
    // setFromCommandLine.
    CommandLine asked;
    if (!network.host.empty()) asked.given.emplace_back(&HOST_OPTION, network.host);
    if (!network.join.empty()) asked.given.emplace_back(&JOIN_OPTION, network.join);
    // A delay from the settings goes along only with a host. One left in the settings file is
    // therefore dropped when this machine joins or plays alone, while one typed on the command
    // line is still handed on by the loop below for readRole to judge. The loop's test for an
    // empty host keeps a host's delay from being added twice.
    if (!network.inputDelay.empty() && !network.host.empty())
        asked.given.emplace_back(&INPUT_DELAY_OPTION, network.inputDelay);
    for (const GivenOption& given : line.given)
        if (given.first == &LEVEL_OPTION || given.first == &LEFT_OPTION || given.first == &RIGHT_OPTION ||
            (given.first == &INPUT_DELAY_OPTION && network.host.empty()))
            asked.given.push_back(given);
    return asked;
}

}  // namespace

std::optional<DesktopRequest> desktopRequest(std::span<char* const> arguments, std::string& error, bool& usage) {
    usage = true;
    const std::optional<CommandLine> line = parseCommandLine(desktopProgram(), arguments, error);
    if (!line) return std::nullopt;
    if (!line->operands.empty()) {
        error = "unexpected argument " + quotedExcerpt(line->operands[0]);
        return std::nullopt;
    }
    DesktopRequest request;
    const Asked asked = askedOf(*line, request);
    request.action = asked.action;
    if (request.action == DesktopRequest::SHOW_HELP || request.action == DesktopRequest::SHOW_VERSION)
        return request;
    Settings& settings = request.settings;
    // What goes wrong in the next step lies in the settings file, not in how the program was
    // called.
    usage = false;
    // An empty path means there is no place to look, and the defaults stand. Reading has to come
    // before setFromCommandLine, or the file would override the command line.
    if (!asked.settingsPath.empty() && !readSettingsFile(asked.settingsPath, asked.namedSettings, settings, error))
        return std::nullopt;
    usage = true;
    if (auto wrong = setFromCommandLine(settings, *line)) {
        error = *wrong;
        return std::nullopt;
    }
    if (auto wrong = readRole(networkLine(settings.network, *line), request.network)) {
        error = *wrong;
        return std::nullopt;
    }
    usage = false;
    const std::string environmentMappings = environmentMappingsFile();
    // Only whether the file can be read matters here; its text is dropped. The variable's name is
    // put before the message because no option or setting named this file.
    if (!environmentMappings.empty() && !readInputFile(environmentMappings, PAD_MAPPINGS_INPUT, error)) {
        error = "SDL_GAMECONTROLLERCONFIG_FILE: " + error;
        return std::nullopt;
    }
    if (request.action == DesktopRequest::PRINT_SETTINGS) return request;

    // No file is written over another the game reads or writes.
    usage = true;
    // The result goes directly into error, where an empty string means that no two files clash.
    error = fileNamedTwice({
        {"the settings file", asked.settingsPath, false},
        {"the pad mappings file", settings.desktop.padMappingsFile, false},
        {"--replay", asked.replayPath, false},
        {"--record", request.recordPath, true},
        {"--save-state", request.savePath, true},
    });
    if (!error.empty()) return std::nullopt;
    // The state is written at the game's end: whether it can be is found now.
    usage = false;
    if (!request.savePath.empty() && !OutputFile::check(request.savePath, error)) {
        error = "--save-state: " + error;
        return std::nullopt;
    }

    // Taken from the settings for now; a replay overwrites the whole of run further down.
    request.run.firstLevel = static_cast<int16_t>(settings.level);
    request.run.players = settings.players;
    if (!asked.replayPath.empty()) {
        usage = true;
        if (!request.recordPath.empty()) {
            error = "--record and --replay cannot be used together";
            return std::nullopt;
        }
        if (request.network.any()) {
            error = "a replay is played alone, without --host or --join";
            return std::nullopt;
        }
        // Only options typed on the command line are refused. A level or player in the settings
        // file is no conflict: it is simply replaced by the recording's.
        if (asked.gameOption) {
            error = std::string(asked.gameOption->name) + " comes from the recording's start line in a replay";
            return std::nullopt;
        }
        usage = false;
        request.replay = loadReplay(asked.replayPath, error);
        if (!request.replay) return std::nullopt;
        // Must come before the loop over the pads, which has to see the recording's players and
        // not those of the settings.
        request.run = request.replay->settings;
        settings.desktop.startTime = request.run.startTime;
    }
    // The pads go to the human players: a side the computer plays takes none.
    for (int16_t player : {LEFT_PLAYER, RIGHT_PLAYER})
        if (request.run.players[static_cast<std::size_t>(player)] != PlayerKind::HUMAN)
            settings.desktop.pads[player] = {PadChoice::NONE, {}};
    return request;
}
