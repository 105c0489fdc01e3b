// One ENet link between the two machines of a game: the host listens on a
// UDP port of every local address and takes one peer, refusing any other;
// the guest connects to it. Messages go reliably and in order on one channel,
// or unsequenced on another.
// Each end gives the other up after 5 s without an answer; a guest gives up
// connecting after 10 s.
#pragma once

#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "network/wire.h"

// Why an end closed the link, as the other end is told.
enum class LeaveReason : uint32_t {
    SILENCE = 0,  // no close at all: ENet gave the other end up
    LEAVING = 1,  // the player or the run is done
    BUSY = 2,     // the host already has its peer
    BAD_MESSAGE = 3,
    MISMATCH = 4,  // another game, protocol or build
    DESYNC = 5,
};

// The silence after which a peer is given up.
constexpr std::chrono::milliseconds PEER_TIMEOUT{5000};
constexpr std::chrono::milliseconds CONNECT_TIMEOUT{10000};

// An IPv4 address (or a host name, resolved) and a port, from "ADDRESS:PORT".
std::optional<ENetAddress> parseJoinAddress(const std::string& text, std::string& error);
// A UDP port, 1 to 65535.
std::optional<uint16_t> parsePort(const std::string& text, std::string& error);

struct SessionEvent {
    enum Kind {
        NOTHING,   // the wait ended with nothing new
        CONNECTED,
        MESSAGE,
        BAD,       // the peer sent something that is no message: what says why
        LEFT,      // the peer closed the link, for the reason
    };
    Kind kind = NOTHING;
    Message message{};
    std::string what;
    LeaveReason reason = LeaveReason::SILENCE;
    bool unsequenced = false;  // a MESSAGE or BAD that came unsequenced
};

class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // False with the system's reason when the port cannot be had.
    bool listen(uint16_t port, std::string& error);
    // Starts connecting; the CONNECTED event tells when it is done.
    bool connect(const ENetAddress& address, std::string& error);

    bool connected() const { return peer != nullptr && linked; }
    // The peer's address as "a.b.c.d:port".
    std::string peerName() const;

    // Reliably and in order.
    void send(const Message& message);
    // Unsequenced, on the channel of signs of life, in a datagram of its
    // own: lost or not, it gets through as soon as it can, whatever the
    // reliable channel still waits to resend.
    void sendUnsequenced(const Message& message);
    // The next event, waiting at most the time; connections beyond the first
    // are refused and their traffic dropped here.
    SessionEvent next(std::chrono::milliseconds wait);

    // Close the link, telling the peer why, once what was sent has arrived
    // (waiting at most a second for that).
    void close(LeaveReason reason);

    uint64_t bytesSent() const;
    uint64_t bytesReceived() const;
    // The addresses of this machine's interfaces, for a host to show.
    static std::string localAddresses();

private:
    void showLife();
    bool silentPeer() const;
    SessionEvent leftInSilence();

    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;  // the one peer, connected or (the guest's) connecting
    bool linked = false;
    std::chrono::steady_clock::time_point lastHeard;      // from the peer, or the link made
    std::chrono::steady_clock::time_point lastLifeShown;  // to the peer
};
