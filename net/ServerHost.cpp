// ServerHost: the glue between a transport and the room server's pure logic.
#include "net/ServerHost.h"

namespace net {

void ServerHost::Service() {
    server_.SetTime(transport_.Now());
    ServerTransportEvent e;
    while (transport_.Poll(e)) {
        switch (e.type) {
            case ServerTransportEvent::Type::Connected:
                server_.OnPeerConnected(e.peer);
                break;
            case ServerTransportEvent::Type::Disconnected:
                server_.OnPeerDisconnected(e.peer);
                break;
            case ServerTransportEvent::Type::Received:
                server_.OnPacket(e.peer, e.channel, e.data);
                break;
        }
    }
    server_.Update();
    server_.Flush(*this);
    transport_.Flush();
}

}  // namespace net
