// ServerHost: runs a RoomServer over a ServerTransport, one Service() call per server tick.
#pragma once

#include "net/RoomServer.h"
#include "net/Transport.h"

namespace net {

class ServerHost final : private PacketSink {
public:
    ServerHost(RoomServer& server, ServerTransport& transport) : server_(server), transport_(transport) {}

    // Feeds every waiting transport event to the server (in arrival order, with the server clock set
    // from the transport), expires what has timed out and sends the server's output.
    void Service();

private:
    void SendPacket(PeerId peer, Channel channel, std::vector<std::uint8_t> packet) override {
        transport_.Send(peer, channel, std::move(packet));
    }
    void ClosePeer(PeerId peer) override { transport_.Close(peer); }

    RoomServer& server_;
    ServerTransport& transport_;
};

}  // namespace net
