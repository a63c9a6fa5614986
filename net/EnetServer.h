// EnetServer: the room service and the chat service on one UDP port, ticked at a fixed rate.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "net/ChatServer.h"
#include "net/EnetTransport.h"
#include "net/RoomServer.h"

namespace net {

struct EnetServerOptions {
    // What the server takes in is held a little below what clients take (64 KiB a message), so that a
    // message at the limit still fits once the server has stamped its sender and time on the relay.
    EnetServerOptions() {
        rooms.limits.maxMessageBytes = kServerMessageBytes;
        chat.limits.maxMessageBytes = kServerMessageBytes;
    }
    static constexpr std::size_t kServerMessageBytes = 60 * 1024;
    EnetServerSettings transport;
    ServerSettings rooms;
    ChatSettings chat;  // its room look-up is wired to the room service by the server
    // Server ticks per second. Input is taken as it arrives; output waits for the tick, so that each
    // peer gets one datagram per tick however many messages it was sent (a send per message would cost
    // the kernel more than everything else the relay does).
    double tickRate = 60;
    // A connection whose hello has not been accepted this long after connecting is closed (it holds a
    // peer slot). Only an accepted hello ends the wait; junk or a refused hello does not.
    double helloTimeout = 10;
    // Logs peers connecting and leaving, and rooms opening and closing, as info lines.
    bool logActivity = false;
    // A chat connection must prove its user id with the ticket the room service gave the same client
    // (see ChatSettings::userIdOfTicket), so nobody can claim another player's chat id first.
    bool bindChatToRoomIdentity = true;
};

// A connection belongs to the service of its first message: chat ops (kFirstChatOp on) make it a chat
// connection, anything else a room connection, and it stays so. Everything runs on the calling thread.
class EnetServer {
public:
    explicit EnetServer(EnetServerOptions options);
    EnetServer(const EnetServer&) = delete;
    EnetServer& operator=(const EnetServer&) = delete;

    // Binds; false with the reason (the address in use, a bad address...).
    bool Start(std::string& error);
    std::uint16_t Port() const { return transport_.Port(); }
    std::string Address() const { return transport_.Address(); }

    // One tick: every waiting event to its service, both services' output out, one flush.
    void Tick();
    // Waits (taking traffic as it comes) until the next tick is due, then ticks.
    void RunOnce();
    // Runs ticks for `seconds` of wall time; for tests and tools.
    void RunFor(double seconds);
    // Tells every peer the server is going (a Closing message with `text`, then the disconnect notice)
    // and waits up to lingerMs for the notices to be taken. The server serves nothing afterwards.
    void Shutdown(const std::string& text, std::uint32_t lingerMs = 1000);

    RoomServer& Rooms() { return rooms_; }
    ChatServer& Chat() { return chat_; }
    EnetServerTransport& Transport() { return transport_; }
    double Now() const { return transport_.Now(); }
    std::uint64_t Ticks() const { return ticks_; }

private:
    enum class Route : std::uint8_t { Undecided, Room, Chat };
    struct PeerRoute {
        Route route = Route::Undecided;
        double connectedAt = 0;
        bool greeted = false;
    };
    class Sink final : public PacketSink {
    public:
        explicit Sink(EnetServerTransport& t) : transport_(t) {}
        void SendPacket(PeerId peer, Channel channel, std::vector<std::uint8_t> packet) override {
            transport_.Send(peer, channel, std::move(packet));
        }
        void ClosePeer(PeerId peer) override { transport_.Close(peer); }

    private:
        EnetServerTransport& transport_;
    };

    void Deliver(PeerId peer, PeerRoute& r, Channel channel, const std::vector<std::uint8_t>& data);
    ChatSettings ChatWithLookup(ChatSettings chat);
    void LogRooms();

    EnetServerOptions options_;
    EnetServerTransport transport_;
    RoomServer rooms_;
    ChatServer chat_;
    Sink sink_;
    std::map<PeerId, PeerRoute> routes_;
    std::set<std::string> knownRooms_;
    double nextTick_ = 0;
    double nextRoomLog_ = 0;
    std::uint64_t ticks_ = 0;
    bool stopped_ = false;
};

}  // namespace net
