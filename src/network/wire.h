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
constexpr uint16_t PROTOCOL_VERSION = 1;

// What a machine says first: the game, the protocol and the build it runs.
struct Hello {
    uint16_t protocol = PROTOCOL_VERSION;
    std::string game;   // "vok-tirn"
    std::string build;  // the build's version, as --version prints it
};

// The host's word on the game both machines play: what decides it, and how
// many ticks ahead each machine's keys fall due.
struct StartGame {
    HostTime startTime = 0;  // the moment of the day both clocks start at
    int16_t firstLevel = 1;
    PlayerKind left = PlayerKind::HUMAN, right = PlayerKind::HUMAN;
    uint8_t inputDelay = 1;
};

// The keys one machine typed for one tick; ended once that machine's script
// (or its player) has nothing more to type.
struct KeyBatch {
    uint32_t tick = 0;
    bool ended = false;
    std::vector<KeyPress> keys;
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

using Message = std::variant<Hello, StartGame, KeyBatch, StateHash, PauseChange, Ping>;

// What a message may hold.
constexpr std::size_t MAX_NAME_BYTES = 32;       // a hello's game and build names
constexpr std::size_t MAX_KEYS_PER_TICK = 255;   // one tick's keys from one machine
constexpr uint8_t MAX_INPUT_DELAY = 8;
constexpr std::size_t MAX_MESSAGE_BYTES = 8 + 2 * MAX_KEYS_PER_TICK;

std::vector<uint8_t> encodeMessage(const Message& message);

// The message, or nothing with what is wrong in error ("a key batch of 9
// bytes for 2 keys").
std::optional<Message> decodeMessage(std::span<const uint8_t> bytes, std::string& error);
