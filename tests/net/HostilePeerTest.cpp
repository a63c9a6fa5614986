// A hostile peer over UDP: malformed and oversized input, floods, master-only and owner-only requests.
// The server stays up, drops each with a warning, and the other players carry on unaffected.
#include <gtest/gtest.h>

#include "tests/net/UdpHarness.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace net;
using engine::Quat;
using engine::Vec3;
using zarn::test::UdpHarness;

// Keeps the argument of every Hit that runs, so the end of the test can prove both that a genuine
// call arrived and that none of the hostile ones did.
class Target : public engine::Behaviour {
public:
    std::vector<int> hits;
    // The view is dereferenced without a check, which is why BuildTarget adds NetworkView before
    // Target.
    void Awake() override { GetComponent<NetworkView>()->RegisterRpc("Hit", this, &Target::Hit); }
    void Hit(std::int32_t n) { hits.push_back(n); }
};

engine::GameObject* BuildTarget(engine::World& w) {
    auto* go = w.CreateGameObject("Target");
    go->AddComponent<NetworkView>();
    go->AddComponent<Target>();
    return go;
}

// Wraps one message in one packet. The parameters go in as given, whatever the op expects, so the
// same helper builds valid requests and wrongly shaped ones such as a Kick with two values.
std::vector<std::uint8_t> Packet(Op op, std::vector<Value> params) {
    return EncodePacket({EncodeMessage(MakeMessage(op, std::move(params)))});
}

// Narrows to one byte so that the Value built from it holds a byte; a plain literal would make it
// an int.
std::uint8_t B(int v) {
    return static_cast<std::uint8_t>(v);
}

class HostilePeerTest : public zarn::test::EngineTest {};

TEST_F(HostilePeerTest, ServerDropsWhatIsWrongAndTheOthersCarryOn) {
    UdpHarness h(2);
    ASSERT_TRUE(h.Started()) << h.Error();
    h.RegisterTemplate("Target", BuildTarget);
    RoomOptions options;
    // The key starts as TDM and only the master may change it. The last checks read it back to
    // show that the attempt to write FFA left no trace.
    options.masterOnlyKeys = {"rGm"};
    options.customRoomProperties.Set("rGm", Value("TDM"));
    ASSERT_TRUE(h.StartRoom("r", options));
    engine::GameObject* own =
        h.InWorld(0, [&] { return h.Client(0).Instantiate("Target", Vec3(), Quat::Identity()); });
    ASSERT_NE(own, nullptr);
    const int ownView = own->GetComponent<NetworkView>()->ViewID();
    // Client 1 needs its copy before the attacks begin: it judges the state sent for this view
    // later, and makes the closing call through it.
    ASSERT_TRUE(h.StepUntil([&] { return h.Client(1).FindView(ownView) != nullptr; }));
    // Created with client 1's world current, so it records that client's log and not the server's.
    // The pointer keeps it alive after the lambda returns.
    auto victimLog = h.InWorld(1, [] { return std::make_unique<engine::LogCapture>(); });

    // The attacker speaks the protocol by hand over its own link.
    EnetClientTransport attacker(h.ClientSettings());
    ASSERT_TRUE(attacker.Connect());
    // The harness knows nothing of the attacker's link, so each frame also polls that link until
    // it is empty. The events are discarded; the test judges by the logs and by what the other
    // clients see.
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            h.Step();
            TransportEvent e;
            while (attacker.Poll(e)) {
            }
        }
    };
    auto send = [&](const std::vector<std::uint8_t>& bytes, Channel channel = Channel::Reliable) {
        attacker.Send(channel, bytes);
        attacker.Flush();
    };
    // The predicate steps as well, because StepUntil alone would not poll the attacker's link and
    // the connection could not be seen to complete.
    ASSERT_TRUE(h.StepUntil([&] {
        step(1);
        return attacker.IsConnected();
    }));
    send(Packet(Op::Hello, {Value("zarn-udp"), Value("Mallory"), Value("mallory")}));
    send(Packet(Op::JoinRoom, {Value("r"), Value("")}));
    ASSERT_TRUE(h.StepUntil([&] { return h.Server().Rooms().ActivePlayerCount("r") == 3; }));
    step(5);
    // Actor numbers follow the order of joining. Two harness clients are in the room first, so the
    // third player is actor 3, the number the expected kick warning spells out.
    const int attackerActor = 3;

    const std::string big(60 * 1024, 'x');
    // Within every per-value limit, but the relay (with sender and time added) would not fit a client.
    const Value bigArgs(List{Value(std::string(16000, 'z')), Value(std::string(16000, 'z')),
                             Value(std::string(16000, 'z')), Value(std::string(16000, 'z'))});
    // One row is one packet, built up front, and the piece of text that must appear in the
    // server's log after it is sent.
    struct Attack {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* warning;  // what the server logs
    };
    // The rows run in order over a single connection, so none may cost the attacker its place in
    // the room. In the last row four strings of 16000 make 64000 characters, already above the
    // 61440 its warning names.
    const std::vector<Attack> attacks = {
        {"garbage", {0xFF, 0x13, 0x37, 0x00, 0x42}, "rejected: wire version"},
        {"truncated", {kWireVersion, 1, 40, static_cast<std::uint8_t>(Op::Ping), 1}, "rejected: "},
        {"oversized string",
         Packet(Op::SetProperties, {Value(attackerActor), Value(Table{{"k", Value(big)}}), Value()}),
         "exceeds the limit"},
        {"server-only op", Packet(Op::Welcome, {Value(1.0)}), "not accepted in this direction"},
        {"extra parameter", Packet(Op::Kick, {Value(1), Value(2)}), "takes 1 parameters"},
        {"kick the master", Packet(Op::Kick, {Value(1)}), "kick of actor 1 by actor 3 refused"},
        {"take the master role", Packet(Op::SetMaster, {Value(attackerActor)}), "master hand-over"},
        {"close the room", Packet(Op::SetRoomFlags, {Value(Table{{"open", Value(false)}})}),
         "room flags from non-master"},
        {"master-only key",
         Packet(Op::SetProperties, {Value(0), Value(Table{{"rGm", Value("FFA")}}), Value()}),
         "is master-only"},
        {"another player's properties",
         Packet(Op::SetProperties, {Value(1), Value(Table{{"score", Value(999)}}), Value()}),
         "may not write the properties of actor 1"},
        {"room object",
         Packet(Op::Instantiate, {Value("Target"), Value(Vec3()), Value(Quat::Identity()), Value(0),
                                  Value(List{}), Value(IntArray{5}), Value(true)}),
         "not the master"},
        {"someone else's view ids",
         Packet(Op::Instantiate, {Value("Target"), Value(Vec3()), Value(Quat::Identity()), Value(0),
                                  Value(List{}), Value(IntArray{ownView + 1}), Value(false)}),
         "outside the sender's range"},
        {"destroy someone else's view", Packet(Op::Destroy, {Value(ownView)}), "may not destroy view"},
        {"a call too big to relay",
         Packet(Op::Rpc, {Value(ownView), Value("Hit"), Value(B(0)), Value(0), bigArgs}),
         "exceeds the limit of 61440"},
    };
    for (const Attack& a : attacks) {
        // Clearing per row ties each warning to its own attack. Two rows expect the words "exceeds
        // the limit", and a leftover line from the first could pass the second.
        log().Clear();
        send(a.bytes);
        step(4);
        EXPECT_TRUE(log().ContainsWarning(a.warning)) << a.name;
        // Still three players: the kick did not work, and a refused message does not by itself
        // disconnect its sender.
        EXPECT_EQ(h.Server().Rooms().ActivePlayerCount("r"), 3) << a.name;
    }

    // State for a view it does not own is relayed (owners are checked where the state is applied) and
    // dropped by every receiver with a warning.
    victimLog->Clear();
    send(Packet(Op::Serialize, {Value(99), Value(List{Value(List{Value(ownView), Value(List{Value(1)})})})}),
         Channel::Unreliable);
    step(6);
    EXPECT_TRUE(victimLog->ContainsWarning("does not own it"));

    // Floods: over the message rate, then (in a fresh second) over the byte rate.
    log().Clear();
    // All 1000 messages share one packet, so they meet the server together and cannot be spread
    // over several windows.
    std::vector<std::vector<std::uint8_t>> pings;
    for (int i = 0; i < 1000; ++i) pings.push_back(EncodeMessage(MakeMessage(Op::Ping, {Value(1.0 * i)})));
    send(EncodePacket(pings), Channel::Unreliable);
    step(4);
    EXPECT_TRUE(log().ContainsWarning("messages per second"));
    // The predicate is never true, so this simply runs for 1.1 seconds, longer than a one-second
    // window. The false result is expected and ignored.
    h.StepUntil([&] { return false; }, 1.1);
    log().Clear();
    const Value filler(List{Value(std::string(15000, 'y')), Value(std::string(15000, 'y')),
                            Value(std::string(15000, 'y'))});  // each part within the string limit
    // Ten events of 45000 characters, 450000 in all, are sent without stepping in between. Few
    // messages and many bytes make the byte budget the one that runs out.
    for (int i = 0; i < 10; ++i) {
        send(Packet(Op::RaiseEvent, {Value(B(1)), filler, Value(B(0)), Value(IntArray{}), Value(B(0))}));
    }
    step(6);
    EXPECT_TRUE(log().ContainsWarning("bytes per second"));
    EXPECT_LE(log().Count(engine::LogLevel::Warning), 2);  // one per window, not one per packet

    // Nothing the attacker tried took hold, and the others still play.
    const Room* room = h.Client(1).CurrentRoom();
    ASSERT_NE(room, nullptr);
    // Had the hand-over worked, this would be 3. The checks after it answer the attempts to close
    // the room, change the master-only key, write actor 1's properties and destroy its view.
    EXPECT_EQ(room->masterClientId, 1);
    EXPECT_TRUE(room->isOpen);
    EXPECT_EQ(room->customProperties.Get<std::string>("rGm"), "TDM");
    EXPECT_TRUE(h.Client(1).GetPlayer(1)->customProperties.empty());
    EXPECT_NE(h.Client(1).FindView(ownView), nullptr);
    h.InWorld(1, [&] { return h.Client(1).FindView(ownView)->RPC("Hit", RpcTarget::Others, 42); });
    // Client 1 is actor 2, so client 0 looks for this property on player 2.
    h.Client(1).SetLocalPlayerProperties(Table{{"ready", Value(true)}});
    ASSERT_TRUE(h.StepUntil([&] {
        const Player* p = h.Client(0).GetPlayer(2);
        return !own->GetComponent<Target>()->hits.empty() && p && p->customProperties.Has("ready");
    }));
    // Exactly one hit, with the value 42: the attacker's oversized call to the same method never
    // ran here.
    EXPECT_EQ(own->GetComponent<Target>()->hits, std::vector<int>{42});
}

}  // namespace
