// Soak: sixteen clients in one room over UDP on loopback for a bounded run: calls, events, properties
// and state, the master dropping half-way; nothing reliable lost or reordered, one final state for all.
// The server runs its sockets on two I/O threads here (the other UDP tests run them inline).
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <map>

#include "tests/net/UdpHarness.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace net;
using engine::Quat;
using engine::Vec3;
using zarn::test::UdpHarness;

class Pulse : public engine::Behaviour, public NetworkObserver {
public:
    int written = 0;
    std::vector<int> applied;  // state records, in the order applied
    std::vector<int> calls;    // reliable call numbers, in arrival order
    void Awake() override { GetComponent<NetworkView>()->RegisterRpc("Seq", this, &Pulse::Seq); }
    void Seq(std::int32_t n) { calls.push_back(n); }
    void OnNetSerializeView(SerializeStream& s, const MessageInfo&) override {
        if (s.IsWriting()) {
            s.Write(++written);
            s.Write(transform()->position());
        } else {
            applied.push_back(s.Read<std::int32_t>());
            transform()->SetPosition(s.Read<Vec3>());
        }
    }
};

engine::GameObject* BuildPulse(engine::World& w) {
    auto* go = w.CreateGameObject("Pulse");
    auto* view = go->AddComponent<NetworkView>();
    view->AddObserved(go->AddComponent<Pulse>());
    return go;
}

constexpr int kPeers = 16;
constexpr int kFrames = 600;
constexpr int kDropAt = 300;
constexpr std::uint8_t kCountEvent = 7;

class UdpSoakTest : public zarn::test::EngineTest {};

TEST_F(UdpSoakTest, SixteenClientsKeepOrderAndAgreeAfterTheMasterDrops) {
    UdpHarness::Options o;
    o.peers = kPeers;
    o.sleepMs = 2;
    o.server.transport.ioThreads = 2;  // the sockets on their own threads, two sharing the port
    UdpHarness h(o);
    ASSERT_TRUE(h.Started()) << h.Error();
    h.RegisterTemplate("Pulse", BuildPulse);
    ASSERT_TRUE(h.StartRoom("soak"));

    std::vector<engine::GameObject*> mine(kPeers);
    std::vector<std::map<int, std::vector<int>>> events(kPeers);  // receiver -> sender -> numbers
    std::vector<int> masterSwitches(kPeers, 0);
    struct MasterWatch : InRoomCallbacks {
        int* count = nullptr;
        void OnMasterClientSwitched(const Player&) override { ++*count; }
    };
    std::vector<MasterWatch> watches(kPeers);
    std::map<int, int> peerOf;  // actor -> peer
    for (int p = 0; p < kPeers; ++p) {
        watches[p].count = &masterSwitches[p];
        h.Client(p).AddCallbackTarget(&watches[p]);
        h.Client(p).AddEventHandler([&events, p](const EventData& e) {
            if (e.code == kCountEvent) events[p][e.sender].push_back(e.content.Get<std::int32_t>());
        });
        mine[p] = h.InWorld(p, [&] { return h.Client(p).Instantiate("Pulse", Vec3(), Quat::Identity()); });
        ASSERT_NE(mine[p], nullptr);
        peerOf[h.Client(p).LocalActor()] = p;
    }
    ASSERT_TRUE(h.StepUntil([&] {
        for (int p = 0; p < kPeers; ++p) {
            if (static_cast<int>(h.World(p).FindObjectsOfType<Pulse>().size()) != kPeers) return false;
        }
        return true;
    }));

    std::vector<int> sent(kPeers, 0);
    int roomWrites = 0;
    int firstMaster = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);  // a bound, not a goal
    for (int f = 0; f < kFrames && std::chrono::steady_clock::now() < deadline; ++f) {
        if (f == kDropAt) {
            ASSERT_TRUE(h.Client(0).IsMasterClient());
            std::fill(masterSwitches.begin(), masterSwitches.end(), 0);
            firstMaster = h.Client(0).LocalActor();
            h.DropPeer(0);
        }
        for (int p = 0; p < kPeers; ++p) {
            if (!h.HasPeer(p) || (f + p) % 3 != 0) continue;
            NetworkClient& c = h.Client(p);
            const int n = ++sent[p];
            engine::World::Scope scope(h.World(p));
            mine[p]->transform()->SetPosition(Vec3(static_cast<float>(n), 0, 0));
            mine[p]->GetComponent<NetworkView>()->RPC("Seq", RpcTarget::Others, static_cast<std::int32_t>(n));
            c.RaiseEvent(kCountEvent, Value(static_cast<std::int32_t>(n)));
            c.SetLocalPlayerProperties(Table{{"n", Value(static_cast<std::int32_t>(n))}});
            if (c.IsMasterClient() && f % 10 == 0) {
                c.SetRoomCustomProperties(Table{{"round", Value(static_cast<std::int32_t>(++roomWrites))},
                                                {"by", Value(c.LocalActor())}});
            }
        }
        h.Step();
    }
    h.Step(120);  // quiet: let everything in flight land

    // The master role passes to the remaining player with the lowest actor number.
    int lowest = INT_MAX;
    for (int p = 1; p < kPeers; ++p) lowest = std::min(lowest, h.Client(p).LocalActor());
    for (int r = 1; r < kPeers; ++r) {
        const NetworkClient& c = h.Client(r);
        ASSERT_EQ(c.MasterClient()->actorNumber, lowest) << r;
        EXPECT_GE(masterSwitches[r], 1) << r;
        for (Pulse* copy : h.World(r).FindObjectsOfType<Pulse>()) {
            const int owner = copy->GetComponent<NetworkView>()->OwnerActor();
            if (owner == c.LocalActor()) continue;
            const int sender = peerOf.at(owner);
            ASSERT_FALSE(copy->calls.empty()) << r << " from " << sender;
            for (std::size_t i = 0; i < copy->calls.size(); ++i) {
                ASSERT_EQ(copy->calls[i], static_cast<int>(i) + 1) << "call lost or reordered at " << r;
            }
            ASSERT_EQ(static_cast<int>(copy->calls.size()), sent[sender]) << r << " from " << sender;
            ASSERT_FALSE(copy->applied.empty());
            EXPECT_TRUE(std::is_sorted(copy->applied.begin(), copy->applied.end()));
        }
        for (int s = 1; s < kPeers; ++s) {
            if (s == r) continue;
            const auto& got = events[r][h.Client(s).LocalActor()];
            ASSERT_EQ(static_cast<int>(got.size()), sent[s]) << r << " from " << s;
            for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], static_cast<int>(i) + 1);
        }
        // The same final properties everywhere.
        EXPECT_EQ(c.CurrentRoom()->customProperties, h.Client(1).CurrentRoom()->customProperties) << r;
        EXPECT_EQ(c.CurrentRoom()->customProperties.Get<std::int32_t>("round"), roomWrites);
        for (int s = 1; s < kPeers; ++s) {
            const Player* p = c.GetPlayer(h.Client(s).LocalActor());
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->customProperties.Get<std::int32_t>("n"), sent[s]) << r << " sees " << s;
        }
        EXPECT_EQ(c.PlayerList().size(), static_cast<std::size_t>(kPeers - 1));  // the dropped master is gone
    }
    // A dropped client's reliable stream is a prefix: nothing after a gap, nothing out of order.
    for (int r = 1; r < kPeers; ++r) {
        const auto& got = events[r][firstMaster];
        for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], static_cast<int>(i) + 1);
    }
}

}  // namespace
