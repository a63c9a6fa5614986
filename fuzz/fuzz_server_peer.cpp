// Fuzz target: the room and chat servers handling one peer's packets while others are in a room and a
// channel. Whatever the peer sends, the servers must not fail, and everything they send must decode.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/Log.h"
#include "fuzz/FuzzRecords.h"
#include "net/ChatServer.h"
#include "net/RoomServer.h"

namespace {

using namespace net;

// Checks every packet a server sends against what a client accepts.
class CheckingSink final : public PacketSink {
public:
    explicit CheckingSink(bool chat) : chat_(chat) {}
    void SendPacket(PeerId, Channel, std::vector<std::uint8_t> packet) override {
        std::string why;
        auto messages = DecodePacket(packet, DecodeLimits{}, why);
        if (!messages) __builtin_trap();
        for (const Message& m : *messages) {
            if (!(chat_ ? CheckChatMessage(m, false, why) : CheckMessage(m, false, why))) __builtin_trap();
        }
    }
    void ClosePeer(PeerId) override {}

private:
    bool chat_;
};

std::vector<std::uint8_t> Packet(Op op, std::vector<Value> params) {
    return EncodePacket({EncodeMessage(MakeMessage(op, std::move(params)))});
}
std::vector<std::uint8_t> ChatPacket(ChatOp op, std::vector<Value> params) {
    return EncodePacket({EncodeMessage(MakeChatMessage(op, std::move(params)))});
}

constexpr PeerId kFuzzPeer = 3;

// Two players in room "r" (the first is master, with an object, a buffered call and a cached event).
void SetUpRooms(RoomServer& s, CheckingSink& sink) {
    RoomOptions o;
    o.playerTtl = 5;
    o.emptyRoomTtl = 2;
    o.masterOnlyKeys = {"mode"};
    o.customRoomPropertiesForLobby = {"map"};
    o.customRoomProperties.Set("map", Value("dust"));
    s.OnPeerConnected(1);
    s.OnPeerConnected(2);
    s.OnPacket(1, Channel::Reliable, Packet(Op::Hello, {Value("1.0"), Value("a"), Value("ua")}));
    s.OnPacket(2, Channel::Reliable, Packet(Op::Hello, {Value("1.0"), Value("b"), Value("ub")}));
    s.OnPacket(2, Channel::Reliable, Packet(Op::JoinLobby, {}));
    s.OnPacket(1, Channel::Reliable, Packet(Op::CreateRoom, {Value("r"), Value(o.ToTable()), Value("")}));
    s.OnPacket(1, Channel::Reliable,
               Packet(Op::Instantiate, {Value("P"), Value(engine::Vec3()), Value(engine::Quat::Identity()),
                                        Value(0), Value(List{}), Value(IntArray{1001}), Value(false)}));
    s.OnPacket(
        1, Channel::Reliable,
        Packet(Op::Rpc, {Value(1001), Value("M"), Value(static_cast<std::uint8_t>(RpcTarget::AllBuffered)),
                         Value(0), Value(List{Value(1)})}));
    s.OnPacket(1, Channel::Reliable,
               Packet(Op::RaiseEvent, {Value(static_cast<std::uint8_t>(9)), Value(Table{{"k", Value(1)}}),
                                       Value(static_cast<std::uint8_t>(0)), Value(IntArray{}),
                                       Value(static_cast<std::uint8_t>(1))}));
    s.OnPacket(2, Channel::Reliable, Packet(Op::JoinRoom, {Value("r"), Value("")}));
    s.Flush(sink);
}

void SetUpChat(ChatServer& s, CheckingSink& sink) {
    s.OnPeerConnected(1);
    s.OnPacket(1, ChatPacket(ChatOp::Hello, {Value("app"), Value("1.0"), Value("alice")}));
    s.OnPacket(1, ChatPacket(ChatOp::Subscribe, {Value(StringArray{"lobby"}), Value(0)}));
    s.OnPacket(1, ChatPacket(ChatOp::AddFriends, {Value(StringArray{"fuzz", "bob"})}));
    s.OnPacket(1, ChatPacket(ChatOp::Publish, {Value("lobby"), Value("hi")}));
    s.Flush(sink);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoLevel(static_cast<engine::LogLevel>(3));  // quiet: warnings are expected here
    return 0;
}

// Input: records of [control:u8][length:varint][bytes], any length. Control bit 0: the unreliable
// channel; bits 1-3: seconds of server time to advance first (x 0.5); bit 4: to the chat server;
// bit 5: the peer disconnects and connects again first; bit 6: the bytes are one message body (op,
// parameter count, values), sent as a packet of its own, so that big messages need no packet framing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ServerSettings roomSettings;
    roomSettings.appVersion = "1.0";
    RoomServer rooms(roomSettings);
    ChatSettings chatSettings;
    chatSettings.appVersion = "1.0";
    chatSettings.findUsers = [&rooms](const std::vector<std::string>& ids) { return rooms.FindUsers(ids); };
    ChatServer chat(chatSettings);
    CheckingSink roomSink(false), chatSink(true);
    SetUpRooms(rooms, roomSink);
    SetUpChat(chat, chatSink);
    rooms.OnPeerConnected(kFuzzPeer);
    chat.OnPeerConnected(kFuzzPeer);

    double now = 0;
    zarn::fuzz::RecordReader reader(data, size);
    std::uint8_t control = 0;
    std::span<const std::uint8_t> packet;
    while (reader.Next(control, packet)) {
        now += 0.5 * ((control >> 1) & 7);
        rooms.SetTime(now);
        chat.SetTime(now);
        const bool toChat = control & 0x10;
        if (control & 0x20) {
            if (toChat) {
                chat.OnPeerDisconnected(kFuzzPeer);
                chat.OnPeerConnected(kFuzzPeer);
            } else {
                rooms.OnPeerDisconnected(kFuzzPeer);
                rooms.OnPeerConnected(kFuzzPeer);
            }
        }
        if (toChat) {
            chat.OnPacket(kFuzzPeer, packet);
        } else {
            rooms.OnPacket(kFuzzPeer, (control & 1) ? Channel::Unreliable : Channel::Reliable, packet);
        }
        rooms.Update();
        chat.Update();
        rooms.Flush(roomSink);
        chat.Flush(chatSink);
    }
    return 0;
}
