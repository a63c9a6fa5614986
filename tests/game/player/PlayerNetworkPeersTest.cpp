// The character's network synchronisation across peers: the per-tick record and the remote pose, the
// weapon model shown, the replays by weapon type, the owner-only calls, the blocked flag for late
// joiners and the hurt rules of remote bodies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/CharacterController.h"
#include "game/content/HumanCharacter.h"
#include "game/content/ZarnContent.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_UpdateManager.h"
#include "game/player/kx_FirstPersonController.h"
#include "game/player/kx_FirstPersonControllerBase.h"
#include "game/player/kx_PlayerAnimationsBase.h"
#include "game/player/kx_PlayerHealthManagerBase.h"
#include "game/player/kx_PlayerNetwork.h"
#include "game/player/kx_PlayerRagdollBase.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/kx_GunManagerBase.h"
#include "game/weapons/kx_NetworkGunBase.h"
#include "net/Net.h"
#include "tests/game/player/FakeController.h"
#include "tests/support/NetHarness.h"

namespace zarn::test {
namespace {

using engine::Vec3;
using net::Value;

// Stands in for the body animations and keeps only the fire and block calls. The body state and
// first-person state that the tests read come from the base class.
class FakeBody : public kx_PlayerAnimationsBase {
public:
    std::vector<GunType> fireAnimations;
    // Each state is kept in order of arrival, repeats included, so a test can tell one block
    // message from two.
    std::vector<int> blocks;
    void PlayFireAnimation(GunType type) override { fireAnimations.push_back(type); }
    void UpdateAnimatorParameters() override {}
    void OnGetHit() override {}
    void BlockWeapons(int state) override { blocks.push_back(state); }
};

class FakeGunManager : public kx_GunManagerBase {
public:
    // -1 means no weapon in hand. The tests change this on peer 0 to switch weapons; the id then
    // reaches the other peers through the owner's record.
    int current = -1;
    int GetCurrentGunID() override { return current; }
    void SetInfinityAmmoToAllEquippeds(bool) override {}
};

// One third-person model; records what is replayed on it.
class FakeNetworkGun : public kx_NetworkGunBase {
public:
    // Compared with the synchronised weapon id to choose the model to show; it is not a position
    // in NetworkGuns.
    int id = 0;
    GunType type = GunType::Machinegun;
    std::vector<std::string> calls;
    // Counts how often the model was set up on being shown, which separates a new selection from a
    // model that merely stayed active.
    int setUps = 0;
    int GetWeaponID() override { return id; }
    GunType GetGunType() override { return type; }
    void SetUpType() override { ++setUps; }
    void Fire(const Vec3&, const Vec3&) override { calls.push_back("Fire"); }
    void KnifeFire() override { calls.push_back("Knife"); }
    void GrenadeFire(float spread, const Vec3&, const engine::Quat&, const Vec3&) override {
        // The fraction of the spread is cut off to keep the text simple: 2.0 is recorded as
        // "Grenade 2".
        calls.push_back("Grenade " + std::to_string(static_cast<int>(spread)));
    }
    void DesactiveGrenade(bool active, const std::shared_ptr<engine::Material>&) override {
        calls.push_back(active ? "GrenadeOn" : "GrenadeOff");
    }
    bool FireCustomLogic(const net::Table&) override {
        calls.push_back("Custom");
        return true;
    }
};

class FakeRagdoll : public kx_PlayerRagdollBase {
public:
    // Counts how often the ragdoll was told to ignore the player's collider, which the hurt rules
    // expect for team mates only.
    int ignores = 0;
    void Ragdolled(const RagdollInfo&) override {}
    void SetLocalRagdoll(const RagdollInfo&) override {}
    void SetActiveRagdollPhysics(bool) override {}
    void IgnoreColliders(const std::vector<engine::Collider*>&, bool) override {}
    void IgnorePlayerCollider() override { ++ignores; }
    void AddExplosionPush(const engine::Vec3&) override {}
};

// The name under which each peer registers the character and by which peer 0 instantiates it, so
// both uses have to stay the same.
constexpr const char* kTemplate = "Realistic_Player1";

// The human character with recording stand-ins for the body, the weapon slots, the controller, the
// ragdoll and two third-person models: a machine gun (id 0) and a pistol (id 3).
engine::GameObject* BuildCharacterWithFakes(engine::World& w) {
    engine::GameObject* root = Zarn::Content::BuildHumanCharacter(w);
    auto* refs = root->GetComponent<kx_PlayerReferences>();
    // The stand-in slot manager replaces the real one, whose drawn weapon would report its own state.
    if (kx_GunManagerBase* real = refs->gunManager.Get()) real->gameObject()->SetActive(false);
    refs->playerAnimations.Reset(root->AddComponent<FakeBody>());
    refs->gunManager.Reset(root->AddComponent<FakeGunManager>());
    // The stand-in takes the shipped controller's place, which would move the character itself.
    root->GetComponent<Zarn::PlayerController::kx_FirstPersonController>()->SetEnabled(false);
    refs->firstPersonController.Reset(root->AddComponent<FakeController>());
    refs->playerRagdoll.Reset(root->AddComponent<FakeRagdoll>());
    auto* network = root->GetComponent<kx_PlayerNetwork>();
    // Without the clearing, a shipped model that shares an id with a recording one could be picked
    // in its place.
    network->NetworkGuns.clear();  // the template's own models make way for the recording ones
    engine::Transform* remote = refs->RemotePlayerObjects()->transform();
    engine::GameObject* gunsRoot = w.CreateGameObject("NetGuns");
    gunsRoot->transform()->SetParent(remote, false);
    // The ids leave a gap on purpose for the checks: the pistol has id 3 but is second in the
    // list, so a lookup that took the id for an index would not find it.
    for (auto [id, type] : {std::pair{0, GunType::Machinegun}, std::pair{3, GunType::Pistol}}) {
        engine::GameObject* model = w.CreateGameObject("Gun" + std::to_string(id));
        model->transform()->SetParent(gunsRoot->transform(), false);
        auto* gun = model->AddComponent<FakeNetworkGun>();
        // Id and type are filled in before the model enters NetworkGuns, so the list holds no
        // model with default values.
        gun->id = id;
        gun->type = type;
        network->NetworkGuns.emplace_back(gun);
    }
    return root;
}

// Peers in one room, each with the session, the dispatcher and the character template; peer 0 owns
// the character under test.
class SyncPeers {
public:
    // Prepares each peer's world before a room exists. Calls such as GameObject::Create and
    // EnsureSession take no world argument, so they have to run inside InWorld to reach the right
    // peer.
    explicit SyncPeers(int peers, GameMode mode = GameMode::TDM) : h_(peers), mode_(mode) {
        for (int i = 0; i < peers; ++i) {
            h_.InWorld(i, [&] {
                // One capture per peer, added in peer order, so that the index into logs_ is the
                // peer number.
                logs_.push_back(std::make_unique<engine::LogCapture>());
                Zarn::Content::RegisterAll(h_.World(i));
                h_.World(i).resources().RegisterTemplate(kTemplate, BuildCharacterWithFakes);
                kx_NetSession::EnsureSession();
                engine::GameObject::Create("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
            });
        }
    }
    ~SyncPeers() {
        // Each capture is released inside the world it was taken in, while the harness still
        // exists. Left to the member destructors, the captures would be released outside InWorld.
        for (int i = 0; i < h_.PeerCount(); ++i) h_.InWorld(i, [&] { logs_[i].reset(); });
    }

    // Brings the first count peers into the room. The count may be smaller than the number of
    // peers built, which leaves the others to arrive later through Join. The game mode travels as
    // a room property, in its text form.
    bool Start(int count) {
        net::RoomOptions options;
        options.customRoomProperties.Set(RoomPropertyKeys::GameMode, Value(EnumToString(mode_)));
        return h_.StartRoomOf(count, "Sync", options);
    }
    // The room name has to match the one used in Start.
    bool Join(int peer) { return h_.ConnectAndJoin(peer, "Sync"); }
    void SetTeams(const std::vector<Team>& teams) {
        // Entry i belongs to peer i, and each peer sets the team of its own local player. The
        // frames afterwards let the properties reach the others.
        for (std::size_t i = 0; i < teams.size(); ++i) {
            const int peer = static_cast<int>(i);
            h_.InWorld(peer,
                       [&] { PlayerPropertyExtensions::SetTeam(h_.Client(peer).LocalPlayer(), teams[i]); });
        }
        Step(10);
    }
    // Peer 0's character; its copies appear on the other peers a few frames later.
    void Spawn() {
        h_.InWorld(0, [&] {
            owner_ = h_.Client(0).Instantiate(kTemplate, {0, 0, 0}, engine::Quat::Identity(), 0,
                                              net::List{Value("Team1")});
        });
        ASSERT_NE(owner_, nullptr);
        // The view id is the same on each peer and is how Copy finds the character's counterpart
        // elsewhere.
        viewId_ = owner_->GetComponent<net::NetworkView>()->ViewID();
        Step(10);
    }
    // Looks the copy up anew on each call and returns null while the peer has none, for example
    // before a late joiner has received the character.
    engine::GameObject* Copy(int peer) {
        if (peer == 0) return owner_;
        net::NetworkView* view = h_.Client(peer).FindView(viewId_);
        return view ? view->gameObject() : nullptr;
    }
    template <class T>
    T* On(int peer) {
        // Null when either the copy or the component is absent, so tests assert on the result
        // where arrival is in question.
        engine::GameObject* copy = Copy(peer);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    kx_PlayerNetwork* Network(int peer) { return On<kx_PlayerNetwork>(peer); }
    FakeNetworkGun* Gun(int peer, int id) {
        engine::GameObject* copy = Copy(peer);
        if (!copy) return nullptr;
        // The true includes inactive objects. Models start hidden and are hidden again by blocking
        // or putting the weapon away, and the tests still need to reach them then.
        for (auto* gun : copy->GetComponentsInChildren<FakeNetworkGun>(true)) {
            if (gun->id == id) return gun;
        }
        return nullptr;
    }
    template <class F>
    decltype(auto) In(int peer, F&& fn) {
        // Passes on what the function returns, so a test can also use In to read a value from a
        // peer's world.
        return h_.InWorld(peer, std::forward<F>(fn));
    }
    void Step(int frames = 10) { h_.Step(frames); }
    NetHarness& Harness() { return h_; }
    engine::LogCapture& Log(int peer) { return *logs_[peer]; }
    int ViewId() const { return viewId_; }

private:
    NetHarness h_;
    GameMode mode_;
    std::vector<std::unique_ptr<engine::LogCapture>> logs_;
    engine::GameObject* owner_ = nullptr;
    int viewId_ = 0;
};

TEST(PlayerNetworkRecord, TheOwnerWritesItsFieldsInTheirFixedOrder) {
    SyncPeers peers(2);
    ASSERT_TRUE(peers.Start(2));
    peers.Spawn();
    peers.In(0, [&] {
        // The fields are given recognisable values, because several share a type: three are
        // vectors and three are bytes, and the type check alone would not notice two of them
        // swapped.
        auto* controller = peers.On<FakeController>(0);
        controller->SetState(PlayerState::Crouching);
        controller->grounded = false;
        controller->velocity = {1, 2, 3};
        peers.Network(0)->FPState = PlayerFPState::FireAiming;
        peers.Copy(0)->transform()->SetPosition({4, 0, 5});

        net::SerializeStream stream;
        // The serialiser is called directly on a local stream, so the raw record can be examined
        // without sending or receiving.
        peers.Network(0)->OnNetSerializeView(stream, net::MessageInfo{});
        const net::List& v = stream.Values();
        ASSERT_EQ(v.size(), 8u);
        const std::vector<net::ValueType> types = {
            net::ValueType::Vec3, net::ValueType::Quat, net::ValueType::Vec3, net::ValueType::Byte,
            net::ValueType::Bool, net::ValueType::Byte, net::ValueType::Byte, net::ValueType::Vec3};
        // Pins the type at each position: position, rotation, a vector, body state, grounded,
        // weapon id, first-person state, velocity. A field added, removed or moved shows up here.
        for (std::size_t i = 0; i < types.size(); ++i) EXPECT_EQ(v[i].Type(), types[i]) << "field " << i;
        EXPECT_EQ(v[0], Value(Vec3(4, 0, 5)));
        EXPECT_EQ(v[3], Value(static_cast<std::uint8_t>(PlayerState::Crouching)));
        EXPECT_EQ(v[4], Value(false));
        EXPECT_EQ(v[5], Value(std::uint8_t{255})) << "no weapon travels as 255";
        EXPECT_EQ(v[6], Value(static_cast<std::uint8_t>(PlayerFPState::FireAiming)));
        EXPECT_EQ(v[7], Value(Vec3(1, 2, 3)));
    });
}

TEST(PlayerNetworkRecord, WeaponIdsFitOneByte) {
    // Ids 0 to 254 travel as they are and 255 is kept for no weapon, so -1 goes out as 255 and
    // comes back as -1.
    EXPECT_EQ(EncodeWeaponId(-1), 255);
    EXPECT_EQ(DecodeWeaponId(255), -1);
    EXPECT_EQ(EncodeWeaponId(0), 0);
    EXPECT_EQ(DecodeWeaponId(EncodeWeaponId(254)), 254);
    EXPECT_EQ(EncodeWeaponId(255), 255) << "an id a byte cannot hold reads back as no weapon";
    // Too large an id has to become 255 and not be cut to its low byte: 1000 would turn into 232,
    // which reads as some other weapon.
    EXPECT_EQ(EncodeWeaponId(1000), 255);
}

TEST(PlayerNetworkPeers, ARemoteCopyFollowsTheOwnersPoseStateAndWeapon) {
    SyncPeers peers(2);
    ASSERT_TRUE(peers.Start(2));
    peers.Spawn();
    ASSERT_NE(peers.Copy(1), nullptr);
    // The owner has drawn nothing yet, so the copy has received no weapon and selects no model.
    EXPECT_EQ(peers.Network(1)->CurrenGun(), nullptr);
    EXPECT_FALSE(peers.Gun(1, 0)->gameObject()->activeSelf()) << "models start hidden";

    peers.In(0, [&] {
        auto* controller = peers.On<FakeController>(0);
        controller->SetState(PlayerState::Running);
        controller->grounded = false;
        controller->velocity = {0, 0, 6};
        // The id of the pistol, the second of the two models, so that the model at id 0 has to
        // stay hidden.
        peers.On<FakeGunManager>(0)->current = 3;
        peers.Network(0)->FPState = PlayerFPState::Aiming;
        peers.Copy(0)->transform()->SetPositionAndRotation({2, 0, 1}, engine::Quat::Euler(0, 90, 0));
    });
    // Leaves the copy time to settle at the owner's pose, which is why position and rotation are
    // compared within a small tolerance while the states have to match exactly.
    peers.Step(60);

    peers.In(1, [&] {
        kx_PlayerNetwork* remote = peers.Network(1);
        EXPECT_EQ(remote->NetworkBodyState(), PlayerState::Running);
        EXPECT_FALSE(remote->NetworkGrounded());
        EXPECT_EQ(remote->NetworkVelocity(), Vec3(0, 0, 6));
        EXPECT_EQ(remote->FPState, PlayerFPState::Aiming);
        EXPECT_EQ(remote->networkGunID(), 3);
        const engine::Transform* t = peers.Copy(1)->transform();
        EXPECT_LT(Vec3::Distance(t->position(), {2, 0, 1}), 0.01f);
        EXPECT_LT(engine::Quat::Angle(t->rotation(), engine::Quat::Euler(0, 90, 0)), 1.0f);

        // The body plays what the owner does, and holds the pistol's model.
        auto* body = peers.On<FakeBody>(1);
        // The state has to go one step further than the network component: from the received
        // record on to the body that animates it.
        EXPECT_EQ(body->BodyState(), PlayerState::Running);
        EXPECT_EQ(body->FPState(), PlayerFPState::Aiming);
        EXPECT_EQ(remote->CurrenGun(), peers.Gun(1, 3));
        EXPECT_TRUE(peers.Gun(1, 3)->gameObject()->activeSelf());
        EXPECT_FALSE(peers.Gun(1, 0)->gameObject()->activeSelf());
        // Many frames with id 3 have passed by now, yet the model was set up a single time.
        EXPECT_EQ(peers.Gun(1, 3)->setUps, 1) << "an unchanged id does not select again";
        EXPECT_EQ(remote->RemotePlayerName(), "Player1");
        EXPECT_EQ(peers.Copy(1)->name(), "Player1");
    });

    // Putting the weapon away: no model, and nothing left to replay on.
    peers.In(0, [&] { peers.On<FakeGunManager>(0)->current = -1; });
    peers.Step(20);
    peers.In(1, [&] {
        EXPECT_EQ(peers.Network(1)->networkGunID(), -1);
        EXPECT_EQ(peers.Network(1)->CurrenGun(), nullptr);
        EXPECT_FALSE(peers.Gun(1, 3)->gameObject()->activeSelf());
    });
}

// One weapon type and what a remote copy should do with it. The model's replay and the body
// animation are separate: a shotgun fires on the model with no body animation, a pistol does both.
struct ReplayCase {
    GunType type;
    const char* gunCall;  // what the model replays; null: nothing
    bool bodyAnimation;
};

TEST(PlayerNetworkPeers, ShotsReplayByWeaponType) {
    SyncPeers peers(2);
    ASSERT_TRUE(peers.Start(2));
    peers.Spawn();
    // Id 0 stays in hand for all cases. Its own type is Machinegun throughout, so the replay is
    // chosen by the type sent with the shot: a Knife shot gives "Knife" on this same model.
    peers.In(0, [&] { peers.On<FakeGunManager>(0)->current = 0; });
    peers.Step(20);
    ASSERT_EQ(peers.Network(1)->CurrenGun(), peers.Gun(1, 0));

    const std::vector<ReplayCase> cases = {
        {GunType::Shotgun, "Fire", false},  {GunType::Sniper, "Fire", false},
        {GunType::Burst, "Fire", false},    {GunType::Machinegun, "Fire", true},
        {GunType::Pistol, "Fire", true},    {GunType::Knife, "Knife", true},
        {GunType::Grenade, nullptr, false}, {GunType::Launcher, nullptr, false},
    };
    for (const ReplayCase& c : cases) {
        FakeNetworkGun* gun = peers.Gun(1, 0);
        FakeBody* body = peers.On<FakeBody>(1);
        // The records and the log are emptied for each case. Without that, the warning from the
        // Grenade case would also satisfy the Launcher case.
        gun->calls.clear();
        body->fireAnimations.clear();
        peers.Log(1).Clear();
        peers.In(0, [&] { peers.Network(0)->ReplicateFire(c.type, {1, 1, 1}, {0, 0, 1}); });
        peers.Step(10);
        const std::string name(EnumToString(c.type));
        if (c.gunCall) {
            EXPECT_EQ(gun->calls, std::vector<std::string>{c.gunCall}) << name;
        } else {
            EXPECT_TRUE(gun->calls.empty()) << name;
            // For types with no replay the remote peer says so in its log, so the empty call list
            // is not mistaken for a shot that never arrived.
            EXPECT_TRUE(peers.Log(1).ContainsWarning("Not defined weapon type to sync bullets.")) << name;
        }
        EXPECT_EQ(body->fireAnimations,
                  c.bodyAnimation ? std::vector<GunType>{c.type} : std::vector<GunType>{})
            << name;
        EXPECT_TRUE(peers.Gun(0, 0)->calls.empty()) << "the owner's own copy replays nothing: " << name;
    }
}

TEST(PlayerNetworkPeers, GrenadeAndCustomCallsReachTheHeldModel) {
    SyncPeers peers(2);
    ASSERT_TRUE(peers.Start(2));
    peers.Spawn();

    // Before a model is held: the grenade state has nowhere to go.
    peers.In(0, [&] { peers.Network(0)->SetActiveGrenade(false); });
    peers.Step(10);
    // The message did arrive; with no model held, it ends in this log line and nothing is recorded
    // on a gun.
    EXPECT_TRUE(peers.Log(1).Contains("Grenade is not active on TPS Player"));

    peers.In(0, [&] { peers.On<FakeGunManager>(0)->current = 3; });
    peers.Step(20);
    peers.In(0, [&] {
        kx_PlayerNetwork* owner = peers.Network(0);
        owner->SetActiveGrenade(true);
        // This shot has its own call and does not go through ReplicateFire, which replays nothing
        // for the Grenade type.
        owner->IsFireGrenade(2.0f, {0, 1, 0}, engine::Quat::Identity(), {0, 0, 10});
        owner->SyncCustomProjectile(
            net::Table{{"position", Value(Vec3(0, 1, 0))}, {"rotation", Value(engine::Quat::Identity())}});
        // Broken on two counts: the position is text and the rotation is absent. The receiver
        // drops it with a warning, so the list below has one "Custom" and not two.
        owner->SyncCustomProjectile(net::Table{{"position", Value("here")}});
    });
    peers.Step(10);
    // The calls were sent in one frame and have to be replayed in the order they were sent.
    EXPECT_EQ(peers.Gun(1, 3)->calls, (std::vector<std::string>{"GrenadeOn", "Grenade 2", "Custom"}));
    // Pistol is the type of the held model; none of the calls above passes a weapon type.
    EXPECT_EQ(peers.On<FakeBody>(1)->fireAnimations, std::vector<GunType>{GunType::Pistol});
    EXPECT_TRUE(peers.Log(1).ContainsWarning("RPCFireCustom was ignored"));
}

TEST(PlayerNetworkPeers, CallsOnTheCharacterFromAnyoneButItsOwnerAreIgnored) {
    SyncPeers peers(3);
    ASSERT_TRUE(peers.Start(3));
    peers.Spawn();
    peers.In(0, [&] { peers.On<FakeGunManager>(0)->current = 0; });
    peers.Step(20);

    // Peer 2 aims the calls at peer 0's character itself, as a modified client could.
    peers.In(2, [&] {
        net::NetworkClient& c = peers.Harness().Client(2);
        const auto machinegun = static_cast<std::int32_t>(GunType::Machinegun);
        // Sent by name through the client, passing by the owner's methods on kx_PlayerNetwork. The
        // receiving side therefore has to check the sender itself.
        c.Rpc(peers.ViewId(), "FireSync", net::RpcTarget::Others,
              {Value(machinegun), Value(Vec3::Zero()), Value(Vec3::Zero())});
        c.Rpc(peers.ViewId(), "RPCSetWBlocked", net::RpcTarget::Others, {Value(std::int32_t{1})});
        // Carries a vector position and a rotation, the same form that is accepted from the owner,
        // so the content is no reason to refuse it.
        c.Rpc(peers.ViewId(), "RPCFireCustom", net::RpcTarget::Others,
              {Value(net::Table{{"position", Value(Vec3::Zero())},
                                {"rotation", Value(engine::Quat::Identity())}})});
        c.Rpc(peers.ViewId(), "SyncOffAmmoGrenade", net::RpcTarget::Others, {Value(true)});
        c.Rpc(peers.ViewId(), "FireGrenadeRpc", net::RpcTarget::Others,
              {Value(2.0f), Value(Vec3::Zero()), Value(engine::Quat::Identity()), Value(Vec3(0, 0, 10))});
    });
    peers.Step(5);
    // Others leaves out the sender, so both the owner and the uninvolved peer receive the calls
    // and both have to refuse them.
    for (int peer : {0, 1}) {
        EXPECT_TRUE(peers.Gun(peer, 0)->calls.empty()) << "peer " << peer;
        EXPECT_FALSE(peers.Network(peer)->isWeaponsBlocked()) << "peer " << peer;
        // Peer 2 is actor 3: peers are counted from 0 here, actors from 1.
        EXPECT_TRUE(peers.Log(peer).ContainsWarning("FireSync was ignored: it came from actor 3"))
            << "peer " << peer;
        EXPECT_TRUE(peers.Log(peer).ContainsWarning("RPCSetWBlocked was ignored")) << "peer " << peer;
        for (const char* call : {"SyncOffAmmoGrenade", "FireGrenadeRpc"}) {
            EXPECT_TRUE(
                peers.Log(peer).ContainsWarning(std::string(call) + " was ignored: it came from actor 3"))
                << call << " on peer " << peer;
        }
    }
    // Had the block call been let through, it would have hidden this model.
    EXPECT_TRUE(peers.Gun(1, 0)->gameObject()->activeSelf());
}

TEST(PlayerNetworkPeers, BlockedWeaponsHideTheModelUntilReleasedAndReachALateJoiner) {
    SyncPeers peers(3);
    // Only two of the three peers enter now; peer 2 comes in after the weapons are blocked.
    ASSERT_TRUE(peers.Start(2));
    peers.Spawn();
    peers.In(0, [&] { peers.On<FakeGunManager>(0)->current = 0; });
    peers.Step(20);

    peers.In(0, [&] { peers.Network(0)->SetWeaponBlocked(1); });
    peers.Step(5);
    // The owner's own flag is set as well as the copies'.
    EXPECT_TRUE(peers.Network(0)->isWeaponsBlocked());
    EXPECT_TRUE(peers.Network(1)->isWeaponsBlocked());
    EXPECT_FALSE(peers.Gun(1, 0)->gameObject()->activeSelf());
    EXPECT_EQ(peers.On<FakeBody>(1)->blocks, std::vector<int>{1});

    // The newcomer is told by the owner on its arrival.
    ASSERT_TRUE(peers.Join(2));
    peers.Step(10);
    ASSERT_NE(peers.Network(2), nullptr);
    // The block was sent before this peer was in the room, so it can know of it only from what the
    // owner sends on its arrival.
    EXPECT_TRUE(peers.Network(2)->isWeaponsBlocked());

    // Unblocking shows the model again although the id never changed.
    const int setUps = peers.Gun(1, 0)->setUps;
    peers.In(0, [&] { peers.Network(0)->SetWeaponBlocked(0); });
    peers.Step(5);
    EXPECT_FALSE(peers.Network(1)->isWeaponsBlocked());
    EXPECT_TRUE(peers.Gun(1, 0)->gameObject()->activeSelf());
    // The model has to be selected afresh here. The rule that an unchanged id selects nothing
    // would otherwise leave it hidden after the release.
    EXPECT_GT(peers.Gun(1, 0)->setUps, setUps);
    // The newcomer's arrival told every other peer again.
    EXPECT_EQ(peers.On<FakeBody>(1)->blocks, (std::vector<int>{1, 1, 0}));
    // The newcomer also knows the weapon id, so its model appears as soon as the block ends.
    EXPECT_TRUE(peers.Gun(2, 0)->gameObject()->activeSelf());
}

// One setting and how peer 1 should treat peer 0's body under it. Damage and collider are listed
// apart because friendly fire changes only the first: a team mate who can be hurt still has its
// character controller switched off.
struct HurtCase {
    const char* name;
    GameMode mode;
    // The team of peer 0, whose body is being judged. The observer, peer 1, is on Team1 in each
    // case.
    Team remoteTeam;
    bool friendlyFire;
    bool damageEnabled;
    bool colliderEnabled;
    int ragdollIgnores;
};

TEST(PlayerNetworkPeers, HurtRulesOfARemoteBodyFollowModeTeamsAndFriendlyFire) {
    const std::vector<HurtCase> cases = {
        {"enemy in a team mode", GameMode::TDM, Team::Team2, false, true, true, 0},
        {"team mate, friendly fire off", GameMode::TDM, Team::Team1, false, false, false, 1},
        {"team mate, friendly fire on", GameMode::TDM, Team::Team1, true, true, false, 1},
        {"same team in free for all", GameMode::FFA, Team::Team1, false, true, true, 0},
    };
    for (const HurtCase& c : cases) {
        // New peers for each case, because the mode is fixed when the room is made and the
        // ragdoll's count has to start at 0.
        SyncPeers peers(2, c.mode);
        ASSERT_TRUE(peers.Start(2)) << c.name;
        peers.In(0, [&] {
            kx_NetSession::SetRoomProperties(
                net::Table{{std::string(RoomPropertyKeys::FriendlyFire), Value(c.friendlyFire)}});
        });
        // Set before the spawn. Spawn passes "Team1" in its data in each case, yet the friend flag
        // expected below follows the team given here.
        peers.SetTeams({c.remoteTeam, Team::Team1});
        peers.Spawn();
        // 70 frames are a little over a second, so at least one refresh has run with the final
        // teams and room settings.
        peers.Step(70);  // the identity refresh runs every second
        peers.In(1, [&] {
            auto* refs = peers.On<kx_PlayerReferences>(1);
            // The friend flag compares teams only and ignores the mode. In the free for all case
            // it is true, while damage and collider stay on as for an enemy.
            EXPECT_EQ(peers.Network(1)->isFriend(), c.remoteTeam == Team::Team1) << c.name;
            EXPECT_EQ(refs->playerHealthManager->DamageEnabled(), c.damageEnabled) << c.name;
            EXPECT_EQ(refs->characterController->enabled(), c.colliderEnabled) << c.name;
            EXPECT_EQ(peers.On<FakeRagdoll>(1)->ignores, c.ragdollIgnores) << "once per life: " << c.name;
        });
    }
}

}  // namespace
}  // namespace zarn::test
