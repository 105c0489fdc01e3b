#include "session/desktop_session.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "capture/state_json.h"
#include "computer/computer_players.h"
#include "files/output_file.h"
#include "flow/main_sequence.h"
#include "maze/game_state.h"
#include "network/network_play.h"
#include "platform/desktop/desktop_host.h"
#include "platform/host/screen_pixels.h"
#include "recording/recorder.h"

namespace {

// How long the window shows why the link ended the game or began none.
constexpr std::chrono::seconds LINK_NOTE_TIME{5};

int closeDown(DesktopHost& host, int status) {
    host.close();
    // SDL's goodbye to a display gone would wait on it for ever.
    if (!host.displayWentAway()) SDL_Quit();
    return status;
}

// A level is in play on the 640 x 480 screen while balls are left and no one
// has quit; the quit dialog marks its wait.
GamePhase gamePhase() {
    return GamePhase{screen().mode == MODE_HIRES && game.ballsLeft > 0 && game.quitState == QUIT_STATE_PLAYING,
                     game.quitState == QUIT_STATE_ASKING};
}

// Lines about the link for the player: on the terminal, and in the window.
void tellPlayer(DesktopHost& host, const std::string& line) {
    std::fprintf(stderr, "vok-tirn: %s\n", line.c_str());
    host.showLinkNote({line});
}

// For the trace: how often and how long this machine waited for the other, and the traffic.
std::string figuresLine(const NetworkFigures& f) {
    const auto us = [](std::chrono::microseconds span) { return std::to_string(span.count()); };
    return "network delay " + std::to_string(f.inputDelay) + " round-trip-us " + us(f.roundTrip) + " ticks " +
           std::to_string(f.ticks) + " waits " + std::to_string(f.waits) + " waited-us " + us(f.waited) +
           " longest-us " + us(f.longestWait) + " sent " + std::to_string(f.bytesSent) + " received " +
           std::to_string(f.bytesReceived) + " play-us " + us(f.playTime);
}

// The link to the other machine made and the game agreed, the host's start
// options deciding it; the exit status when no game starts.
std::optional<int> linkUp(DesktopRequest& request, DesktopHost& host, NetworkPlay& network) {
    RunSettings& run = request.run;
    const NetworkRole& role = request.network;
    int status = 0;
    auto cancelled = [&] { return host.linkWaitCancelled(); };
    const std::optional<StartGame> agreed =
        role.hostPort ? network.host(*role.hostPort,
                                     {host.startMoment(), run.firstLevel, run.players[LEFT_PLAYER],
                                      run.players[RIGHT_PLAYER], 1},
                                     role.inputDelay, std::nullopt, cancelled, status)
                      : network.join(*role.joinAddress, cancelled, status);
    if (!agreed) return status;
    run.startTime = agreed->startTime;
    run.firstLevel = agreed->firstLevel;
    run.players = {agreed->left, agreed->right};
    host.startAt(agreed->startTime);
    network.hashStateWith([&host] { return hashOfState(stateJson(host.presentMoment(), host.ticksSinceStart())); });
    network.whileWaiting([&host] { host.whileGateWaits(); });
    host.playInLockstep(network, {[&network](bool paused) { network.tellPause(paused); },
                                  [&network] { return network.otherPaused(); },
                                  [&network](std::chrono::milliseconds wait) { return network.keepInTouch(wait); }});
    return std::nullopt;
}

}  // namespace

int playDesktopGame(DesktopRequest& request) {
    RunSettings& run = request.run;
    const bool recording = !request.recordPath.empty();
    // Opened before the window, so that a path that cannot be written is
    // told at once; emptied only by its first line, once the game has started.
    Recorder recorder;
    if (recording && !recorder.open(request.recordPath)) return 2;

    DesktopHost host;
    std::string error;
    if (!host.open(request.settings.desktop, error)) {
        std::fprintf(stderr, "vok-tirn: %s\n", error.c_str());
        return closeDown(host, 1);
    }
    std::optional<NetworkPlay> network;
    if (request.network.any()) {
        network.emplace([&host](const std::string& line) { tellPlayer(host, line); });
        if (const std::optional<int> status = linkUp(request, host, *network)) {
            if (*status != 0) host.holdLinkNote(LINK_NOTE_TIME);
            return closeDown(host, *status);
        }
    }
    // A recording that cannot be written ends, told; the game plays on.
    if (recording) {
        run.startTime = host.startMoment();
        if (network) recorder.start(run, "a game played over the network");
        else recorder.start(run);
        host.watchKeys([&](HostTime moment, std::span<const KeyPress> keys) { recorder.keys(moment, keys); });
    }
    // The files as the game ends: the recording at the moment end, the state
    // as it stands at the moment stateAt; false when one could not be written.
    // Finished once: a display lost after that leaves them as they are.
    std::optional<bool> filesWritten;
    auto finishFiles = [&](HostTime end, HostTime stateAt) {
        if (filesWritten) return *filesWritten;
        bool written = !recording || recorder.finish(end);
        if (!request.savePath.empty() &&
            !writeWholeFile(request.savePath, stateJson(stateAt, ticksBetween(host.startMoment(), stateAt)), error)) {
            std::fprintf(stderr, "vok-tirn: %s\n", error.c_str());
            written = false;
        }
        filesWritten = written;
        return written;
    };
    // The game stands in a wait of its clock, its work up to the present tick
    // done: a replay of the recording stops where that tick ends, in the
    // same state.
    host.whenDisplayLost([&] {
        const HostTime end = nextTickStart(host.presentMoment());
        finishFiles(end, end);
    });
    if (request.replay) host.replay(request.replay->keys, request.replay->end);
    host.watchGame(gamePhase);
    useHost(host);
    installPlayers(run.players[LEFT_PLAYER], run.players[RIGHT_PLAYER]);

    int status = 0;
    bool interrupted = false;
    try {
        gameMain(run.firstLevel);
    } catch (const GameInterrupted& interruption) {
        interrupted = true;
        // A signal's end is told by the shell's convention: 128 and its number.
        if (interruption.signal != 0) status = 128 + interruption.signal;
    }
    // An interrupted game has run on to a tick start, where its recording
    // ends; one that ended by itself ends before the next.
    const HostTime end = interrupted ? host.presentMoment() : nextTickStart(host.presentMoment());
    if (!finishFiles(end, host.presentMoment()) || host.displayWentAway()) status = 1;
    host.filesFinished();
    if (network) {
        host.noteInTrace(figuresLine(network->figures()));
        network->finish();
        if (host.gateStatus()) status = std::max(status, *host.gateStatus());
        // The files are complete before the window shows why the game ended.
        if (host.gateStatus().value_or(0) != 0) host.holdLinkNote(LINK_NOTE_TIME);
    }
    return closeDown(host, status);
}
