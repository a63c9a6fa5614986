// Network views across peers: instantiate and destroy, remote calls by name, buffering, ownership and
// sequenced state over a bad link.
#include <gtest/gtest.h>

#include "tests/support/NetHarness.h"

namespace {

using namespace net;
using engine::Quat;
using engine::Vec3;
using zarn::test::NetHarness;

// Sends a running number with the position, so a receiver's list of applied numbers shows which
// records were used and in what order.
class Mover : public engine::Behaviour, public NetworkObserver {
public:
    int counter = 0;
    std::vector<int> applied;
    // One method serves both directions. The reading branch must take the same types in the same
    // order as the writing branch puts them: the number first, then the position.
    void OnNetSerializeView(SerializeStream& s, const MessageInfo&) override {
        if (s.IsWriting()) {
            // Incremented before writing, so the first record carries 1 and the counter equals the
            // number of records written so far.
            s.Write(++counter);
            s.Write(transform()->position());
        } else {
            applied.push_back(s.Read<std::int32_t>());
            transform()->SetPosition(s.Read<Vec3>());
        }
    }
};

// Turns each call into a line of text, so one vector comparison checks the methods, their
// arguments and their order. Only SyncDamage fills infos, so indexes in calls and infos stop
// matching once PickUpHealth has run.
class Health : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    std::vector<MessageInfo> infos;
    void Awake() override {
        auto* view = GetComponent<NetworkView>();
        view->RegisterRpc("SyncDamage", this, &Health::SyncDamage);
        view->RegisterRpc("PickUpHealth", this, &Health::PickUpHealth);
    }
    // Callers pass three arguments; the MessageInfo is added on the receiving side. A player
    // argument may be null, which is recorded as "null". Damage 25 from Player2, actor 2, gives
    // "damage:25:Player2:2".
    void SyncDamage(std::int32_t damage, std::string attacker, const Player* sender,
                    const MessageInfo& info) {
        calls.push_back("damage:" + std::to_string(damage) + ":" + attacker + ":" +
                        (sender ? std::to_string(sender->actorNumber) : "null"));
        infos.push_back(info);
    }
    void PickUpHealth(std::int32_t hp) { calls.push_back("health:" + std::to_string(hp)); }
};

// The view comes first because Health::Awake looks it up. Mover must also be registered as
// observed, since that is what links its serialize method to the view.
engine::GameObject* BuildPlayer(engine::World& w) {
    auto* go = w.CreateGameObject("Player");
    auto* view = go->AddComponent<NetworkView>();
    view->AddObserved(go->AddComponent<Mover>());
    go->AddComponent<Health>();
    return go;
}

class NetworkViewTest : public ::testing::Test {
protected:
    void SetUpPeers(NetHarness& h) { h.RegisterTemplate("Player", BuildPlayer); }
    // Returns null when the peer has no such view. Tests that dereference the result directly have
    // checked the view beforehand.
    static Health* HealthOf(NetHarness& h, int peer, int viewId) {
        NetworkView* v = h.Client(peer).FindView(viewId);
        return v ? v->GetComponent<Health>() : nullptr;
    }
};

TEST_F(NetworkViewTest, InstantiateReachesEveryPeerAndDestroyRemovesItEverywhere) {
    NetHarness h(3);
    SetUpPeers(h);
    ASSERT_TRUE(h.ConnectAll());
    ASSERT_TRUE(h.CreateRoom(0, "r"));
    ASSERT_TRUE(h.JoinRoom(1, "r"));
    engine::GameObject* mine =
        h.Client(0).Instantiate("Player", Vec3(1, 2, 3), Quat::Identity(), 0, List{Value("Team1")});
    ASSERT_NE(mine, nullptr);
    NetworkView* view = mine->GetComponent<NetworkView>();
    // The first id of actor 1. Ids are the same on every peer, so the test finds each copy by this
    // number.
    EXPECT_EQ(view->ViewID(), 1001);
    EXPECT_TRUE(view->IsMine());
    h.Step(10);
    ASSERT_TRUE(h.JoinRoom(2, "r"));  // a late joiner gets the cached instantiation
    h.Step(5);
    for (int peer = 1; peer < 3; ++peer) {
        NetworkView* copy = h.Client(peer).FindView(1001);
        ASSERT_NE(copy, nullptr) << peer;
        EXPECT_FALSE(copy->IsMine());
        EXPECT_EQ(copy->OwnerActor(), 1);
        EXPECT_EQ(copy->InstantiationData().at(0).Get<std::string>(), "Team1");
        EXPECT_EQ(copy->transform()->position(), Vec3(1, 2, 3));
        // All peers live in one process, so this makes sure the copy was built in its own peer's
        // world and not in the creator's.
        EXPECT_EQ(&copy->world(), &h.World(peer));
    }
    EXPECT_EQ(h.World(0).FindObjectsOfType<Mover>().size(), 1u);  // nothing came back to the creator

    // The refusal is a false return, and the object stays; the owner's Destroy just below still
    // has something to remove.
    EXPECT_FALSE(h.Client(1).Destroy(h.Client(1).FindView(1001)));  // neither owner nor master
    ASSERT_TRUE(h.Client(0).Destroy(mine));
    h.Step(10);
    for (int peer = 0; peer < 3; ++peer) {
        EXPECT_EQ(h.Client(peer).FindView(1001), nullptr) << peer;
        // Checked apart from the view lookup: an object could lose its registration and still be
        // left in the world.
        EXPECT_TRUE(h.World(peer).FindObjectsOfType<Mover>().empty()) << peer;
    }
}

TEST_F(NetworkViewTest, CallsRunByNameWithTypedArgumentsAndStampedSender) {
    NetHarness h(2);
    SetUpPeers(h);
    ASSERT_TRUE(h.StartRoom());
    engine::GameObject* go = h.Client(0).Instantiate("Player", Vec3(), Quat::Identity());
    h.Step(10);
    // Client 1's copy of a view that actor 1 owns. Calls made through it are sent by actor 2,
    // whoever owns the view.
    NetworkView* remote = h.Client(1).FindView(1001);
    ASSERT_NE(remote, nullptr);

    // Peer 2 hits peer 1's character: runs on the caller at once, then on the owner with the sender stamped.
    ASSERT_TRUE(
        remote->RPC("SyncDamage", RpcTarget::All, 25, std::string("Player2"), h.Client(1).LocalPlayer()));
    EXPECT_EQ(HealthOf(h, 1, 1001)->calls, (std::vector<std::string>{"damage:25:Player2:2"}));
    h.Step(10);
    Health* owner = go->GetComponent<Health>();
    ASSERT_EQ(owner->calls, (std::vector<std::string>{"damage:25:Player2:2"}));
    EXPECT_EQ(owner->infos[0].senderActor, 2);
    EXPECT_EQ(owner->infos[0].Sender()->nickName, "Player2");
    // The stamp must be set and may not lie ahead of the receiver's own clock.
    EXPECT_GT(owner->infos[0].timestamp, 0);
    EXPECT_LE(owner->infos[0].timestamp, h.Client(0).Time());

    // Wrong argument types and unknown names are reported and run nothing.
    {
        // The scope makes world 0 current, so the capture declared after it listens to the owner's
        // log. Keep this order: the capture is then destroyed before the scope ends.
        engine::World::Scope scope(h.World(0));
        engine::LogCapture inWorld;
        // The sender does not check types. The receiver compares them with the registered method,
        // finds a float where an int belongs, and runs nothing.
        remote->RPC("SyncDamage", RpcTarget::Others, 2.5f, std::string("x"), h.Client(1).LocalPlayer());
        remote->RPC("NoSuchMethod", RpcTarget::Others);
        h.Step(10);
        EXPECT_TRUE(inWorld.ContainsWarning("argument 0 should be int but is float"));
        EXPECT_TRUE(inWorld.ContainsWarning("no method 'NoSuchMethod'"));
    }
    EXPECT_EQ(owner->calls.size(), 1u);

    // Targets: to the master only, and to one player.
    remote->RPC("PickUpHealth", RpcTarget::MasterClient, 50);
    // This overload takes one player in place of a target group. It runs on client 1 alone, so the
    // owner's last call stays "health:50".
    go->GetComponent<NetworkView>()->RPC("PickUpHealth", h.Client(0).GetPlayer(2), 60);
    h.Step(10);
    EXPECT_EQ(owner->calls.back(), "health:50");
    EXPECT_EQ(HealthOf(h, 1, 1001)->calls.back(), "health:60");
}

TEST_F(NetworkViewTest, BufferedCallsReachLateJoinersUntilTheViewIsDestroyed) {
    NetHarness h(4);
    SetUpPeers(h);
    ASSERT_TRUE(h.ConnectAll());
    ASSERT_TRUE(h.CreateRoom(0, "r"));
    engine::GameObject* go = h.Client(0).Instantiate("Player", Vec3(), Quat::Identity());
    NetworkView* view = go->GetComponent<NetworkView>();
    // Nobody else is in the room yet, so peer 1 can learn of these calls only from the buffer.
    view->RPC("PickUpHealth", RpcTarget::AllBuffered, 80);
    view->RPC("PickUpHealth", RpcTarget::OthersBuffered, 70);
    view->RPC("PickUpHealth", RpcTarget::Others, 1);  // not buffered
    h.Step(10);
    ASSERT_TRUE(h.JoinRoom(1, "r"));
    h.Step(5);
    ASSERT_NE(HealthOf(h, 1, 1001), nullptr);
    EXPECT_EQ(HealthOf(h, 1, 1001)->calls, (std::vector<std::string>{"health:80", "health:70"}));

    // The caller drops its buffered calls: the next joiner sees the object but no calls.
    ASSERT_TRUE(h.Client(0).RemoveRpcs(1001));
    // Sent after the removal, so it is the one buffered call left: peer 2 sees 90 and neither 80
    // nor 70.
    view->RPC("PickUpHealth", RpcTarget::AllBuffered, 90);
    h.Step(10);
    ASSERT_TRUE(h.JoinRoom(2, "r"));
    h.Step(5);
    ASSERT_NE(HealthOf(h, 2, 1001), nullptr);
    EXPECT_EQ(HealthOf(h, 2, 1001)->calls, (std::vector<std::string>{"health:90"}));

    // The cached instantiation and the buffered 90 both go with the view, so the last joiner finds
    // neither the object nor a call for it.
    ASSERT_TRUE(h.Client(0).Destroy(go));
    h.Step(10);
    ASSERT_TRUE(h.JoinRoom(3, "r"));
    h.Step(5);
    EXPECT_EQ(h.Client(3).FindView(1001), nullptr);
    EXPECT_TRUE(h.World(3).FindObjectsOfType<Health>().empty());
}

TEST_F(NetworkViewTest, SceneAndRoomViewsFollowTheMasterAndLeaversObjectsAreCleanedUp) {
    NetHarness h(3);
    SetUpPeers(h);
    ASSERT_TRUE(h.StartRoom());
    // The same scene object on every peer, with a fixed id.
    std::vector<NetworkView*> scene;
    for (int i = 0; i < 3; ++i) {
        // Nothing is sent here. Each peer builds its own object, and the shared id 5 alone ties
        // the three together, so every peer must set the same number.
        h.InWorld(i, [&] {
            auto* go = engine::GameObject::Create("Game Manager");
            auto* v = go->AddComponent<NetworkView>();
            v->SetViewID(5);
            go->AddComponent<Health>();
            scene.push_back(v);
        });
    }
    EXPECT_TRUE(scene[0]->IsMine());
    EXPECT_FALSE(scene[1]->IsMine());
    EXPECT_EQ(h.Client(1).InstantiateRoomObject("Player", Vec3(), Quat::Identity()), nullptr);  // master only
    engine::GameObject* bot = h.Client(0).InstantiateRoomObject("Player", Vec3(), Quat::Identity());
    ASSERT_NE(bot, nullptr);
    const int botId = bot->GetComponent<NetworkView>()->ViewID();
    // Room objects take ids below the per-actor ranges. They belong to no single player, which
    // lets them outlive the actor who created them.
    EXPECT_LT(botId, kViewsPerActor);
    h.Client(0).Instantiate("Player", Vec3(), Quat::Identity());  // 1001, goes with its creator
    scene[0]->RPC("PickUpHealth", RpcTarget::AllBuffered, 3);
    h.Step(10);
    EXPECT_EQ(scene[2]->GetComponent<Health>()->calls, (std::vector<std::string>{"health:3"}));

    ASSERT_TRUE(h.Client(0).LeaveRoom());
    // The hand-over reaches client 1 some frames after the leave, so ownership is read only once
    // that client sees itself as master.
    ASSERT_TRUE(h.StepUntil([&] { return h.Client(1).IsMasterClient(); }));
    h.Step(5);
    EXPECT_TRUE(scene[1]->IsMine());
    EXPECT_FALSE(scene[2]->IsMine());
    for (int peer = 1; peer < 3; ++peer) {
        EXPECT_EQ(h.Client(peer).FindView(1001), nullptr) << peer;
        NetworkView* roomView = h.Client(peer).FindView(botId);
        ASSERT_NE(roomView, nullptr) << peer;
        // The room object passed to the new master, actor 2, while view 1001 went with its
        // creator.
        EXPECT_EQ(roomView->OwnerActor(), 2);
        EXPECT_EQ(roomView->IsMine(), peer == 1);
    }
}

TEST_F(NetworkViewTest, StateIsSequencedOverAReorderingLink) {
    NetHarness::Options o;
    o.peers = 2;
    o.link.latency = 0.03;
    o.link.jitter = 0.04;
    o.link.reorder = 0.4;
    // Records go out every 0.1 seconds, so one held back by 0.25 arrives after two or so newer
    // ones. That is what makes the receiver meet stale records.
    o.link.reorderDelay = 0.25;
    o.link.duplicate = 0.2;
    o.link.loss = 0.1;
    NetHarness h(o);
    SetUpPeers(h);
    ASSERT_TRUE(h.StartRoom());
    engine::GameObject* go = h.Client(0).Instantiate("Player", Vec3(), Quat::Identity());
    ASSERT_TRUE(h.StepUntil([&] { return h.Client(1).FindView(1001) != nullptr; }));
    // 600 frames here and 120 below make the twelve seconds, at 60 frames a second.
    for (int f = 0; f < 600; ++f) {
        go->transform()->SetPosition(Vec3(static_cast<float>(f), 0, 0));
        h.Step();
    }
    // No frame of the loop sets 1000, so finding it at the end proves that a record written after
    // the loop was applied.
    go->transform()->SetPosition(Vec3(1000, 0, 0));
    h.Step(120);  // the link is still bad: some later record gets through
    Mover* remote = h.Client(1).FindView(1001)->GetComponent<Mover>();
    // Without a fair number of records the ordering loop below would pass while checking next to
    // nothing.
    ASSERT_GT(remote->applied.size(), 20u);
    for (std::size_t i = 1; i < remote->applied.size(); ++i) {
        // Strictly greater, so a duplicate applied twice fails as well as an older record applied
        // late.
        ASSERT_GT(remote->applied[i], remote->applied[i - 1]) << "record " << i << " went backwards";
    }
    // Shows that the link did deliver late or repeated records; otherwise the order could have
    // held by luck.
    EXPECT_GT(h.Client(1).Stats().staleRecords, 0u);
    EXPECT_EQ(remote->transform()->position(), Vec3(1000, 0, 0));
    // Ten records per second were written over the twelve seconds.
    EXPECT_NEAR(go->GetComponent<Mover>()->counter, 120, 3);
}

}  // namespace
