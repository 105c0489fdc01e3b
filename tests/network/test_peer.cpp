// A peer that misbehaves, for the network tests: it joins a runner that
// hosts and says a hello of another build, or plays the handshake through and
// then sends bytes that are no message. It prints what the host answered and
// exits 0 when the host closed the link for the expected reason.
//   vok-tirn-test-peer hello ADDRESS:PORT BUILD
//   vok-tirn-test-peer send ADDRESS:PORT HEXBYTES
#include <enet/enet.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "network/network_play.h"
#include "network/session.h"
#include "network/wire.h"

namespace {

ENetHost* client = nullptr;
ENetPeer* peer = nullptr;

// Reliably on the first channel, or unsequenced on the second, as the game does.
void sendBytes(const std::vector<uint8_t>& bytes, bool unsequenced = false) {
    enet_peer_send(peer, unsequenced ? 1 : 0,
                   enet_packet_create(bytes.data(), bytes.size(),
                                      unsequenced ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(client);
}

// The host's messages until it closes the link (or 10 s pass); its reason, or -1.
int untilClosed(bool playHandshake, const std::vector<uint8_t>& afterStart) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        ENetEvent event{};
        if (enet_host_service(client, &event, 50) <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            std::printf("closed %u\n", event.data);
            return static_cast<int>(event.data);
        }
        if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
        std::string error;
        const std::optional<Message> message = decodeMessage({event.packet->data, event.packet->dataLength}, error);
        enet_packet_destroy(event.packet);
        if (!message) {
            std::printf("bad %s\n", error.c_str());
            continue;
        }
        if (const Hello* hello = std::get_if<Hello>(&*message))
            std::printf("hello %s %s %u\n", hello->game.c_str(), hello->build.c_str(), hello->protocol);
        if (!playHandshake) continue;
        if (const Ping* ping = std::get_if<Ping>(&*message)) sendBytes(encodeMessage(Ping{ping->sequence, true}), true);
        if (std::get_if<StartGame>(&*message)) {
            std::printf("start\n");
            sendBytes(afterStart);
        }
    }
    return -1;
}

std::vector<uint8_t> hexBytes(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vok-tirn-test-peer hello|send ADDRESS:PORT BUILD|HEXBYTES\n");
        return 2;
    }
    const std::string mode = argv[1];
    std::string error;
    const std::optional<ENetAddress> address = parseJoinAddress(argv[2], error);
    if (!address || enet_initialize() != 0) {
        std::fprintf(stderr, "vok-tirn-test-peer: %s\n", error.c_str());
        return 2;
    }
    client = enet_host_create(nullptr, 1, 2, 0, 0);
    client->checksum = enet_crc32;
    peer = enet_host_connect(client, &*address, 2, 0);
    ENetEvent event{};
    if (enet_host_service(client, &event, 5000) <= 0 || event.type != ENET_EVENT_TYPE_CONNECT) {
        std::fprintf(stderr, "vok-tirn-test-peer: no host\n");
        return 1;
    }
    const bool otherBuild = mode == "hello";
    sendBytes(encodeMessage(Hello{PROTOCOL_VERSION, GAME_NAME, otherBuild ? argv[3] : VOK_TIRN_VERSION}));
    const int reason = untilClosed(!otherBuild, otherBuild ? std::vector<uint8_t>{} : hexBytes(argv[3]));
    enet_host_destroy(client);
    enet_deinitialize();
    const auto expected = otherBuild ? LeaveReason::MISMATCH : LeaveReason::BAD_MESSAGE;
    return reason == static_cast<int>(expected) ? 0 : 1;
}
