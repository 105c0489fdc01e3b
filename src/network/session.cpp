/*
 * Keeps one link to another machine over ENet. listen() or connect() must first succeed in opening
 * the UDP host; next() then takes in the traffic and hands out one event at a time, while send()
 * and sendUnsequenced() encode and flush at once. No thread runs here: signs of life and the
 * silence check happen inside next(), so the owner has to keep calling it. On the guest, peer is
 * set from connect() on, on the host from the first CONNECT event; linked becomes true only with
 * that event.
 */
#include "network/session.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>

#include "options/option_table.h"

namespace {

// Messages go reliably and in order on channel 0; channel 1 carries signs of
// life (empty packets) and the messages that go unsequenced, so that they
// get through as soon as they can, whatever the reliable channel still
// waits to resend.
constexpr std::size_t CHANNELS = 2;
constexpr uint8_t LIFE_CHANNEL = 1;
// Also the longest that next() sleeps in one go while linked, so that a long wait still shows life
// about four times a second.
constexpr std::chrono::milliseconds LIFE_PERIOD{250};
// The host takes a second connection only to refuse it.
constexpr std::size_t HOST_PEERS = 2;

struct EnetLibrary {
    EnetLibrary() { ok = enet_initialize() == 0; }
    ~EnetLibrary() {
        if (ok) enet_deinitialize();
    }
    bool ok = false;
};

// The static is built at the first call and ENet is shut down at program exit; a failed start is
// remembered and not tried again.
bool enetReady() {
    static EnetLibrary library;
    return library.ok;
}

// Every datagram carries a checksum, a message is small, and so is what a
// peer may leave waiting: anything else is dropped by ENet.
void harden(ENetHost* host) {
    // Both ends must set the same checksum, or each drops the other's datagrams.
    host->checksum = enet_crc32;
    host->maximumPacketSize = MAX_MESSAGE_BYTES;
    host->maximumWaitingData = 64 * 1024;
}

// ENet's own timeout, which it checks only at its ever later resends, is
// left well beyond the silence the session watches for itself.
void giveUpAfter(ENetPeer* peer, std::chrono::milliseconds silence) {
    const auto ms = static_cast<enet_uint32>(silence.count());
    // For a silence of 5 s, ENet would give up no sooner than 10 s and no later than 30 s of
    // unanswered resends, so silentPeer() decides first.
    enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, 2 * ms, 6 * ms);
}

// ENet drops unsequenced packets on the sending side, a share growing with
// the round trip's jitter, to spare a link it takes for congested. A game's
// few small datagrams congest nothing, and each one dropped is a key batch
// late: the throttle is told never to close.
void keepEveryDatagram(ENetPeer* peer) {
    // The two zeros are acceleration and deceleration. With neither, the throttle can't move, so
    // the next line has to set it fully open by hand.
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
    peer->packetThrottle = ENET_PEER_PACKET_THROTTLE_SCALE;
}

std::string addressName(const ENetAddress& address) {
    char ip[INET_ADDRSTRLEN] = "?";
    in_addr in{};
    // ENet holds the host in network byte order, as in_addr does, but the port in the machine's
    // own order, so neither is swapped.
    in.s_addr = address.host;
    inet_ntop(AF_INET, &in, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(address.port);
}

SessionEvent connectedEvent() {
    SessionEvent event;
    event.kind = SessionEvent::CONNECTED;
    return event;
}

}  // namespace

std::optional<uint16_t> parsePort(const std::string& text, std::string& error) {
    const std::optional<long> port = wholeNumberIn(text, 1, 65535);
    if (!port) {
        error = "a port is a number from 1 to 65535";
        return std::nullopt;
    }
    return static_cast<uint16_t>(*port);
}

std::optional<ENetAddress> parseJoinAddress(const std::string& text, std::string& error) {
    // The last colon splits the text: "box:7000" gives the name "box" and port 7000, while ":7000"
    // is refused for its empty name.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        error = "--join needs ADDRESS:PORT";
        return std::nullopt;
    }
    const std::optional<uint16_t> port = parsePort(text.substr(colon + 1), error);
    if (!port) return std::nullopt;
    ENetAddress address{};
    const std::string name = text.substr(0, colon);
    // ENet must be started before it resolves a name. It takes a C string, so a NUL inside would
    // silently cut the name short.
    if (!enetReady() || name.find('\0') != std::string::npos || enet_address_set_host(&address, name.c_str()) != 0) {
        error = "no IPv4 address is known for " + name.substr(0, 64);
        return std::nullopt;
    }
    address.port = *port;
    return address;
}

Session::Session() = default;

Session::~Session() {
    // Destroying the host tells the other machine nothing; close() has to come first if it is to
    // learn the reason.
    if (host) enet_host_destroy(host);
}

bool Session::listen(uint16_t port, std::string& error) {
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // If ENet did not start, host stays null and the check below reports it. The last two zeros
    // set no bandwidth limit.
    if (enetReady()) host = enet_host_create(&address, HOST_PEERS, CHANNELS, 0, 0);
    if (!host) {
        error = "cannot listen on UDP port " + std::to_string(port) + ": " + std::strerror(errno);
        return false;
    }
    harden(host);
    return true;
}

bool Session::connect(const ENetAddress& address, std::string& error) {
    if (enetReady()) host = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
    if (!host) {
        error = std::string("cannot open a UDP socket: ") + std::strerror(errno);
        return false;
    }
    harden(host);
    ENetPeer* connecting = enet_host_connect(host, &address, CHANNELS, 0);
    if (!connecting) {
        error = "cannot connect to " + addressName(address);
        return false;
    }
    giveUpAfter(connecting, CONNECT_TIMEOUT);
    // The connection has only been asked for; it stands once next() returns CONNECTED.
    peer = connecting;
    return true;
}

void Session::sendUnsequenced(const Message& message) {
    // A peer can agree to fewer channels than asked for, and then there is no life channel to send
    // on.
    if (!connected() || peer->channelCount <= LIFE_CHANNEL) return;
    const std::vector<uint8_t> bytes = encodeMessage(message);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_UNSEQUENCED);
    // ENet owns the packet once the send succeeds; after a failure it is still ours to destroy.
    if (packet && enet_peer_send(peer, LIFE_CHANNEL, packet) != 0) enet_packet_destroy(packet);
    enet_host_flush(host);
}

std::string Session::peerName() const { return peer ? addressName(peer->address) : std::string("nobody"); }

void Session::send(const Message& message) {
    if (!connected()) return;
    const std::vector<uint8_t> bytes = encodeMessage(message);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet && enet_peer_send(peer, 0, packet) != 0) enet_packet_destroy(packet);
    enet_host_flush(host);
}

SessionEvent Session::next(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (true) {
        showLife();
        // With 1000 ms to wait and life last shown 100 ms ago, ENet waits about 150 ms, then the
        // loop shows life again and goes on waiting.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            (linked ? std::min(until, lastLifeShown + LIFE_PERIOD) : until) - std::chrono::steady_clock::now());
        ENetEvent event{};
        // The time left can be negative, which as an unsigned number would become a wait of weeks;
        // hence the floor of 0.
        const int got = enet_host_service(host, &event, static_cast<enet_uint32>(std::max<int64_t>(0, left.count())));
        if (got <= 0) {
            if (silentPeer()) return leftInSilence();
            if (std::chrono::steady_clock::now() >= until) return {};
            continue;
        }
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // Someone is already playing here, so the newcomer is sent away as BUSY. Its later
            // events fail the comparisons with peer below and never reach the caller.
            if (peer && event.peer != peer) {
                enet_peer_disconnect(event.peer, static_cast<enet_uint32>(LeaveReason::BUSY));
                break;
            }
            peer = event.peer;
            linked = true;
            lastHeard = std::chrono::steady_clock::now();
            // Replaces the longer or shorter limit that connect() set for the connecting phase.
            giveUpAfter(peer, PEER_TIMEOUT);
            keepEveryDatagram(peer);
            return connectedEvent();
        case ENET_EVENT_TYPE_RECEIVE: {
            const bool ours = event.peer == peer;
            if (ours) lastHeard = std::chrono::steady_clock::now();
            // An empty packet has done its work by refreshing lastHeard, and the wait goes on.
            if (event.channelID == LIFE_CHANNEL && event.packet->dataLength == 0) {
                enet_packet_destroy(event.packet);
                break;
            }
            SessionEvent result;
            result.kind = SessionEvent::MESSAGE;
            result.unsequenced = event.channelID == LIFE_CHANNEL;
            if (ours) {
                // Decoding reads the packet's own bytes, so it must come before the packet is
                // destroyed. A message that can't be decoded is returned as BAD, with the link
                // left standing.
                std::optional<Message> message = decodeMessage({event.packet->data, event.packet->dataLength}, result.what);
                if (message) result.message = std::move(*message);
                else result.kind = SessionEvent::BAD;
            }
            enet_packet_destroy(event.packet);
            if (ours) return result;
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            // A connection attempt that fails also ends here, as LEFT, since connect() has already
            // set peer.
            if (event.peer != peer) break;
            peer = nullptr;
            linked = false;
            {
                SessionEvent result;
                result.kind = SessionEvent::LEFT;
                // The number comes from the other machine; one above DESYNC is taken as LEAVING
                // rather than cast to a value the enum lacks.
                result.reason = event.data <= static_cast<enet_uint32>(LeaveReason::DESYNC)
                                    ? static_cast<LeaveReason>(event.data)
                                    : LeaveReason::LEAVING;
                return result;
            }
        case ENET_EVENT_TYPE_NONE: break;
        }
        // Reached after an event that gave the caller nothing. The deadline is checked here as
        // well, or a stream of such events could hold the caller beyond its wait.
        if (silentPeer()) return leftInSilence();
        if (std::chrono::steady_clock::now() >= until) return {};
    }
}

void Session::showLife() {
    const auto now = std::chrono::steady_clock::now();
    if (!linked || now - lastLifeShown < LIFE_PERIOD) return;
    // Noted before sending, so a failed send is not repeated until the next period.
    lastLifeShown = now;
    ENetPacket* packet = enet_packet_create(nullptr, 0, ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet && enet_peer_send(peer, LIFE_CHANNEL, packet) != 0) enet_packet_destroy(packet);
    enet_host_flush(host);
}

// A peer is given up when nothing at all has come from it for the timeout:
// no message, no sign of life, no acknowledgement (which ENet notes).
bool Session::silentPeer() const {
    if (!linked) return false;
    // Both times are 32-bit milliseconds, and the unsigned difference stays right when the clock
    // wraps. The shorter silence counts: a packet 4 s ago and an acknowledgement 1 s ago make 1 s.
    const auto heard = std::chrono::milliseconds(enet_time_get() - peer->lastReceiveTime);
    const auto silence = std::min<std::chrono::steady_clock::duration>(std::chrono::steady_clock::now() - lastHeard, heard);
    return silence >= PEER_TIMEOUT;
}

SessionEvent Session::leftInSilence() {
    // A reset sends nothing and raises no DISCONNECT event, so the state is cleared and LEFT made
    // up here.
    enet_peer_reset(peer);
    peer = nullptr;
    linked = false;
    SessionEvent event;
    event.kind = SessionEvent::LEFT;
    event.reason = LeaveReason::SILENCE;
    return event;
}

void Session::close(LeaveReason reason) {
    if (!connected()) {
        if (peer) enet_peer_reset(peer);
        peer = nullptr;
        return;
    }
    // Disconnects only after what is already queued has gone out, so a last message sent just
    // before close() still has its chance.
    enet_peer_disconnect_later(peer, static_cast<enet_uint32>(reason));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    ENetEvent event{};
    // ENet moves only while serviced, so this blocks for up to about a second until the other
    // confirms. Messages arriving meanwhile are thrown away.
    while (peer && std::chrono::steady_clock::now() < until) {
        if (enet_host_service(host, &event, 20) <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == peer) peer = nullptr;
    }
    // No confirmation came in time: the link is dropped on this side alone.
    if (peer) enet_peer_reset(peer);
    peer = nullptr;
    linked = false;
}

// Counted for the whole ENet host, refused connections included; 0 before a host is open.
uint64_t Session::bytesSent() const { return host ? host->totalSentData : 0; }
uint64_t Session::bytesReceived() const { return host ? host->totalReceivedData : 0; }

std::string Session::localAddresses() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return "";
    std::string names;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Interfaces without an address, or with one that is not IPv4, are passed over; the
        // loopback address is not filtered out.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        char ip[INET_ADDRSTRLEN];
        const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (!inet_ntop(AF_INET, &in->sin_addr, ip, sizeof ip)) continue;
        if (!names.empty()) names += ", ";
        names += ip;
    }
    freeifaddrs(list);
    return names;
}
