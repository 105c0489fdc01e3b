// The messages two machines exchange, and their bytes on the wire. Every
// message is one ENet packet: a kind byte, then fixed-size little-endian
// fields. A packet from the network is untrusted: decoding checks its kind,
// its exact length and every field's range, and says what was wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "computer/player_kind.h"
#include "platform/host/host_time.h"
#include "platform/host/key_queue.h"

// Raised whenever a message's layout or meaning changes; the hello's own
// layout (kind, protocol, then the two names) never does, so that any two
// versions can tell each other apart.
constexpr uint16_t PROTOCOL_VERSION = 2;

// What a machine says first: the game, the protocol and the build it runs.
struct Hello {
    uint16_t protocol = PROTOCOL_VERSION;
    std::string game;   // "vok-tirn"
    std::string build;  // the build's version, as --version prints it
};

// The host's word on the game both machines play: what decides it, how
// many ticks ahead each machine's keys fall due at first, and how many
// copies of each tick's message go.
struct StartGame {
    HostTime startTime = 0;  // the moment of the day both clocks start at
    int16_t firstLevel = 1;
    PlayerKind left = PlayerKind::HUMAN, right = PlayerKind::HUMAN;
    uint8_t inputDelay = 1;
    uint8_t copies = 1;
    bool operator==(const StartGame&) const = default;
};

// Why a machine stops the game before it ends by itself: its player or
// its run leaves, or it found that the two games differ.
enum class StopReason : uint8_t { NONE = 0, LEAVING = 1, DIFFERING = 2 };

// The keys one machine gives the game at one tick; ended once that
// machine's script (or its player) has nothing more to type. A batch that
// stops the game is that machine's last: both stop at its tick's start.
struct KeyBatch {
    bool ended = false;
    std::vector<KeyPress> keys;
    StopReason stop = StopReason::NONE;
};

// What each machine sends at every tick start, unsequenced, and again while
// it waits: its batches from firstTick on that the other has not
// acknowledged, so that a datagram lost is made good by the next one. It
// acknowledges the other's: acknowledged is the first tick whose batch from
// the other it still lacks. sequence counts the sender's messages of this
// kind from 1, missed those of the other's that never came (the numbers
// skipped so far): the loss each way.
struct TickBatches {
    uint32_t sequence = 0;
    uint32_t missed = 0;
    uint32_t acknowledged = 0;
    uint32_t firstTick = 0;
    std::vector<KeyBatch> batches;
};

// The host's word on a new input delay and number of copies: both machines
// take it for the keys typed from the tick on.
struct Plan {
    uint32_t fromTick = 0;
    uint8_t inputDelay = 1;
    uint8_t copies = 1;
    bool operator==(const Plan&) const = default;
};

// A short hash of the game state at a tick start.
struct StateHash {
    uint32_t tick = 0;
    uint64_t hash = 0;
};

// A pause on the sending machine begins (paused) or ends.
struct PauseChange {
    bool paused = false;
};

// A round trip measured while connecting: the host pings, the guest echoes.
struct Ping {
    uint32_t sequence = 0;
    bool echo = false;
};

using Message = std::variant<Hello, StartGame, TickBatches, StateHash, PauseChange, Ping, Plan>;

// What a message may hold.
constexpr std::size_t MAX_NAME_BYTES = 32;       // a hello's game and build names
constexpr std::size_t MAX_KEYS_PER_TICK = 255;   // one tick's keys from one machine
constexpr uint8_t MAX_INPUT_DELAY = 8;
constexpr uint8_t MAX_COPIES = 3;                 // of each tick's message
constexpr std::size_t MAX_BATCHES_PER_MESSAGE = 64;
constexpr std::size_t MAX_MESSAGE_BYTES = 1100;  // one full batch and more fit

// How many of the batches, from the first, one message holds (at least one).
std::size_t batchesThatFit(std::span<const KeyBatch> batches);

std::vector<uint8_t> encodeMessage(const Message& message);

// The message, or nothing with what is wrong in error ("a key batch of 9
// bytes for 2 keys").
std::optional<Message> decodeMessage(std::span<const uint8_t> bytes, std::string& error);
