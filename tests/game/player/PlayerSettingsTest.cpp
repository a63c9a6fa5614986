// The character settings: the local and remote forms (scripts, objects, tag, layer, name), the
// announcement of remote characters, the field of view setting and the spawn flash.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/content/HumanCharacter.h"
#include "game/content/ZarnContent.h"
#include "game/core/EventHub.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_UpdateManager.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/player/kx_PlayerSettings.h"
#include "game/settings/kx_RuntimeSettingsProfileBase.h"
#include "net/Net.h"
#include "tests/game/core/OfflineRoomFixture.h"
#include "tests/support/NetHarness.h"

namespace zarn::test {
namespace {

using net::Value;
using Zarn::Runtime::Settings::kx_RuntimeSettingsProfileBase;

// Checks what the character settings do to a spawned character, across two networked peers, in an
// offline room and through the blend function alone. The peer test instantiates the template on
// one peer, steps until the other has its copy, and compares the two. The offline tests spawn
// through the fixture's client and then raise events or step frames. SetUpPeer must run in a world
// before a character is spawned there, because it registers the template. The two probes have no
// behaviour; their enabled flags show which script list was switched on.
class LocalOnlyProbe : public engine::Behaviour {};
// A type of its own, so that GetComponent can tell the two probes apart on the same root.
class RemoteOnlyProbe : public engine::Behaviour {};

constexpr const char* kTemplate = "Realistic_Player2";

// The probes join the script lists while the template is being built, so the lists are complete
// before the settings choose the local or remote form.
engine::GameObject* BuildCharacterWithProbes(engine::World& w) {
    engine::GameObject* root = Zarn::Content::BuildHumanCharacter(w);
    auto* settings = root->GetComponent<kx_PlayerSettings>();
    settings->LocalOnlyScripts.emplace_back(root->AddComponent<LocalOnlyProbe>());
    settings->RemoteOnlyScripts.emplace_back(root->AddComponent<RemoteOnlyProbe>());
    return root;
}

// The session and update manager calls take no world argument, so this has to run with the given
// world current. The peer test wraps it in InWorld for that reason.
void SetUpPeer(engine::World& world) {
    Zarn::Content::RegisterAll(world);
    // Registered after the stock content, so a spawn by this name uses the builder that adds the
    // probes.
    world.resources().RegisterTemplate(kTemplate, BuildCharacterWithProbes);
    kx_NetSession::EnsureSession();
    engine::GameObject::Create("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
}

TEST(PlayerSettingsPeers, TheOwnerGetsTheLocalFormAndEveryOtherPeerTheRemoteOne) {
    NetHarness h(2);
    std::vector<RemoteActorChange> announced;
    for (int i = 0; i < 2; ++i) h.InWorld(i, [&] { SetUpPeer(h.World(i)); });
    // The hub is reached without a world argument, so subscribing inside peer 1's world is what
    // limits the list to that peer's announcements. It happens before the room starts so that none
    // is missed.
    h.InWorld(1, [&] {
        EventHub::RemoteActorChanged().Add([&](const RemoteActorChange& c) { announced.push_back(c); });
    });
    ASSERT_TRUE(h.StartRoom());

    engine::GameObject* local = nullptr;
    h.InWorld(0, [&] {
        // The team travels as instantiation data. Both copies must end up with Team2, although
        // only the owner makes this call.
        local = h.Client(0).Instantiate(kTemplate, {0, 0, 0}, engine::Quat::Identity(), 0,
                                        net::List{Value("Team2")});
    });
    ASSERT_NE(local, nullptr);
    // The view ID is shared by all peers, so it is the key for finding the other peer's copy.
    const int viewId = local->GetComponent<net::NetworkView>()->ViewID();
    h.Step(10);
    net::NetworkView* remoteView = h.Client(1).FindView(viewId);
    ASSERT_NE(remoteView, nullptr);
    engine::GameObject* remote = remoteView->gameObject();

    // The expected state of one copy; the tag also labels failures inside the loop.
    struct Form {
        engine::GameObject* root;
        const char* tag;
        int layer;
        bool localObjects, remoteObjects, localScript, remoteScript;
    };
    // The two rows mirror each other: each flag that is true for the owner's copy is false for the
    // remote one. Team and name are the same for both and are checked as constants.
    for (const Form& f : {Form{local, "Player", 8, true, false, true, false},
                          Form{remote, "Remote", 9, false, true, false, true}}) {
        auto* settings = f.root->GetComponent<kx_PlayerSettings>();
        EXPECT_EQ(settings->PlayerTeam, Team::Team2) << f.tag;
        EXPECT_EQ(f.root->tag(), f.tag);
        EXPECT_EQ(f.root->layer(), f.layer) << f.tag;
        EXPECT_EQ(f.root->name(), "Player1") << f.tag;
        EXPECT_EQ(settings->LocalObjects->activeSelf(), f.localObjects) << f.tag;
        EXPECT_EQ(settings->RemoteObjects->activeSelf(), f.remoteObjects) << f.tag;
        EXPECT_EQ(f.root->GetComponent<LocalOnlyProbe>()->enabled(), f.localScript) << f.tag;
        EXPECT_EQ(f.root->GetComponent<RemoteOnlyProbe>()->enabled(), f.remoteScript) << f.tag;
    }
    EXPECT_TRUE(local->GetComponent<kx_PlayerSettings>()->isLocal());
    EXPECT_FALSE(remote->GetComponent<kx_PlayerSettings>()->isLocal());

    // Only the other peer announces, with the player's record.
    ASSERT_EQ(announced.size(), 1u);
    // Refers into the vector, which grows when the character leaves. Read it only before the
    // Destroy below, because growth can move the elements.
    const RemoteActorChange& appeared = announced.front();
    EXPECT_TRUE(appeared.isAlive);
    EXPECT_EQ(appeared.actorName, "Player1");
    EXPECT_EQ(appeared.actorView, viewId);
    ASSERT_NE(appeared.player, nullptr);
    EXPECT_EQ(appeared.player->Name, "Player1");
    EXPECT_EQ(appeared.player->Team, Team::Team2);
    EXPECT_TRUE(appeared.player->isRealPlayer);
    // The record points at peer 1's own copy, not at the owner's object in the other world.
    EXPECT_EQ(appeared.player->Actor.Get(), remote->transform());
    EXPECT_EQ(appeared.player->ActorView(), remoteView);
    EXPECT_EQ(appeared.player->AimPosition.Get(),
              remote->GetComponent<kx_PlayerSettings>()->AimPositionReference->transform());

    // Destroying on the owner must reach peer 1 as a second announcement, which carries the name
    // but no player record.
    h.InWorld(0, [&] { h.Client(0).Destroy(local); });
    h.Step(10);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_FALSE(announced.back().isAlive);
    EXPECT_EQ(announced.back().actorName, "Player1");
    EXPECT_EQ(announced.back().player, nullptr);
}

// Knows the single key FOV. For other names it returns false and leaves the output untouched. The
// value is public so that a test can change it between applies.
class FixedProfile : public kx_RuntimeSettingsProfileBase {
public:
    float fov = 75.0f;
    bool TryGetFloat(std::string_view name, float& out) const override {
        if (name != "FOV") return false;
        out = fov;
        return true;
    }
};

class PlayerSettingsOffline : public OfflineRoomTest {
protected:
    // The template is registered before the room is entered, and the base setup comes first
    // because it provides the world.
    void SetUp() override {
        OfflineRoomTest::SetUp();
        SetUpPeer(world());
        EnterRoom();
    }
    engine::GameObject* SpawnLocal() {
        return Client().Instantiate(kTemplate, {0, 0, 0}, engine::Quat::Identity(), 0,
                                    net::List{Value("Team1")});
    }
};

TEST_F(PlayerSettingsOffline, TheFieldOfViewSettingIsReadAtSpawnAndOnEveryApply) {
    auto profile = std::make_shared<FixedProfile>();
    // Set before the spawn, because the character takes its first field of view from the current
    // profile while spawning.
    kx_RuntimeSettingsProfileBase::SetCurrent(profile);
    engine::GameObject* character = SpawnLocal();
    ASSERT_NE(character, nullptr);
    auto* refs = character->GetComponent<kx_PlayerReferences>();
    EXPECT_FLOAT_EQ(refs->DefaultCameraFOV(), 75.0f);

    profile->fov = 90.0f;
    EventHub::RaiseGameSettingsApplied();
    EXPECT_FLOAT_EQ(refs->DefaultCameraFOV(), 90.0f);

    engine::LogCapture log;
    // 500 is refused with a warning, and the last accepted value, 90, stays in force.
    profile->fov = 500.0f;
    EventHub::RaiseGameSettingsApplied();
    EXPECT_FLOAT_EQ(refs->DefaultCameraFOV(), 90.0f);
    EXPECT_TRUE(log.ContainsWarning("is not a field of view"));
}

TEST_F(PlayerSettingsOffline, TheSpawnFlashTintsColouredMaterialsAndRestoresThem) {
    engine::GameObject* character = SpawnLocal();
    ASSERT_NE(character, nullptr);
    auto* settings = character->GetComponent<kx_PlayerSettings>();
    EXPECT_TRUE(settings->isSpawnFlashRunning());
    Step();  // the weapon in hand is drawn and hands over its own renderers first

    // One shader declares _Color and the other has no properties, so of the two materials on the
    // renderer only the first can be tinted.
    auto tinted = std::make_shared<engine::Shader>(
        "Tinted", std::vector<engine::ShaderProperty>{{"_Color", engine::ShaderPropertyType::Color}});
    auto plain = std::make_shared<engine::Shader>("Plain", std::vector<engine::ShaderProperty>{});
    auto coloured = std::make_shared<engine::Material>(tinted, "Gun");
    const engine::Color original{0.5f, 0.5f, 0.5f, 1.0f};
    coloured->SetColor(original);
    auto* renderer = engine::GameObject::Create("GunMesh")->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterials({coloured, std::make_shared<engine::Material>(plain, "Scope")});
    settings->DoSpawnWeaponRenderEffect({renderer});
    EXPECT_EQ(settings->SpawnFlashMaterialCount(), 1u) << "a material without _Color is never registered";

    // Collected over many frames, because the blend returns to zero twice a second and a single
    // sample could land on the untinted colour.
    bool tintedOnce = false;
    for (int i = 0; i < 30; ++i) {
        Step();
        tintedOnce = tintedOnce || coloured->color() != original;
    }
    EXPECT_TRUE(tintedOnce);
    // Runs past the end of the flash. The colour is then compared exactly, so it has to be put
    // back, not merely blended close to the original.
    Step(330);
    EXPECT_FALSE(settings->isSpawnFlashRunning());
    EXPECT_EQ(coloured->color(), original);
}

TEST_F(PlayerSettingsOffline, WithoutSpawnProtectionTheFlashEndsOnItsFirstFrame) {
    // Must be set before the spawn. No Step follows, so the flash has to be over by the time the
    // spawn returns.
    kx_GameData::Instance()->SpawnProtectedTime = 0;
    engine::GameObject* character = SpawnLocal();
    ASSERT_NE(character, nullptr);
    EXPECT_FALSE(character->GetComponent<kx_PlayerSettings>()->isSpawnFlashRunning());
}

TEST(PlayerSettingsRules, TheFlashBlendIsATriangleWaveTwiceASecond) {
    // The blend rises from 0 to 1 in 0.25 s and falls back in the next 0.25 s. At 0.375 s it is
    // halfway down, so 0.5; 0.75 s is one full period of 0.5 s plus 0.25 s, so 1 again.
    for (auto [t, f] : {std::pair{0.0f, 0.0f},
                        {0.125f, 0.5f},
                        {0.25f, 1.0f},
                        {0.375f, 0.5f},
                        {0.5f, 0.0f},
                        {0.75f, 1.0f}}) {
        EXPECT_NEAR(Zarn::PlayerController::SpawnFlashBlend(t), f, 1e-5f) << "t = " << t;
    }
}

}  // namespace
}  // namespace zarn::test
