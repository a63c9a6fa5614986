// The shipped kill camera across three peers on the Factory map: the death road names the killer
// (a human of another peer or a bot of the master), the camera observes or orbits it, switches
// between the other participants on request and falls back when the watched one goes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiDriver.h"
#include "game/match/kx_KillCam.h"
#include "game/match/kx_SpectatorModeBase.h"
#include "game/player/kx_HitBox.h"
#include "tests/game/bots/BotFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;

void NoProtectionNoRespawn(kx_GameData& data) {
    NoProtectionNoRegeneration(data);
    data.PlayerRespawnTime = 600;  // the victim stays dead while the camera is watched
}

enum class Killer { Human, Bot };

// Peer 0 is the master and drives the bots; peer 1's human (team 1) dies; peer 2 plays a team 2 human.
class KillCamPeers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peers_.Start(3));
        ASSERT_TRUE(peers_.SpawnHuman(1, Team::Team1));
        ASSERT_TRUE(peers_.SpawnHuman(2, Team::Team2));
        botA_ = peers_.SpawnBot("BOT Able", Team::Team2, Vec3(-6, 1, 6), 90);
        botB_ = peers_.SpawnBot("BOT Baker", Team::Team2, Vec3(6, 1, 6), 270);
        ASSERT_GT(botA_, 0);
        ASSERT_GT(botB_, 0);
        for (int id : {botA_, botB_}) peers_.Bot(0, id)->canAct = false;  // they stand where they are
        peers_.Step(20);
    }
    void UseCamera(KillCameraType type) {
        peers_.In(1, [&] { kx_GameData::Instance()->killCameraType = type; });
    }
    kx_KillCam* Cam() {
        return peers_.In(1, [] { return dynamic_cast<kx_KillCam*>(kx_KillCamBase::Instance()); });
    }
    // What peer 1 sees of the owner's character or the bot.
    engine::Transform* Seen(int viewId) {
        engine::GameObject* o = peers_.Object(1, viewId);
        return o ? o->transform() : nullptr;
    }
    engine::Transform* Human2() { return Seen(peers_.HumanView(2)); }
    void HeadShot(int peer, engine::GameObject* victim, const DamageInfo& shot) {
        peers_.In(peer, [&] {
            ASSERT_NE(victim, nullptr);
            for (auto* box : victim->GetComponentsInChildren<kx_HitBoxBase>(true)) {
                if (box->gameObject()->name() == "Head")
                    box->gameObject()->GetComponent<IDamageable>()->ReceiveDamage(shot);
            }
        });
        peers_.Step(20);
    }
    // Peer 2's human shoots its copy of peer 1's human; or a bot's bullet reaches the master's copy.
    void Kill(Killer killer, const std::string& botName = "BOT Able") {
        DamageInfo shot;
        shot.Damage = 24;  // x 5 on the head
        shot.GunID = 0;
        if (killer == Killer::Human) {
            shot.SenderName = peers_.Harness().Client(2).NickName();
            shot.Cause = DamageCause::Player;
            HeadShot(2, peers_.Object(2, peers_.HumanView(1)), shot);
        } else {
            shot.SenderName = botName;
            shot.Cause = DamageCause::Bot;
            HeadShot(0, peers_.Object(0, peers_.HumanView(1)), shot);  // bots fight on the master
        }
    }
    // Peer 2 leaves the room with its human; the master removes a bot from every peer.
    void Remove(engine::Transform* seen) {
        if (seen == Human2()) {
            peers_.In(2, [&] { ASSERT_TRUE(peers_.Harness().Client(2).LeaveRoom()); });
        } else {
            const int id = seen == Seen(botA_) ? botA_ : botB_;
            peers_.In(0, [&] { ASSERT_TRUE(peers_.Harness().Client(0).Destroy(peers_.Object(0, id))); });
        }
        peers_.Step(20);
    }
    // The camera looks at the point and is no farther than `range` from it.
    void ExpectLooksAt(const Vec3& point, float range) {
        const engine::Transform* cam = Cam()->transform();
        const Vec3 to = point - cam->position();
        EXPECT_LE(to.Magnitude(), range);
        EXPECT_GT(Vec3::Dot(to.Normalized(), cam->forward()), 0.99f);
    }

    BotPeers peers_{3, NoProtectionNoRespawn, FactoryFakeOptions{.shippedKillCam = true}};
    int botA_ = 0;
    int botB_ = 0;
};

struct KillCase {
    const char* name;
    Killer killer;
    KillCameraType type;
};

class KillCamFollows : public KillCamPeers, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillCamFollows, TheKillerAndOnlyTheOrbitTakesTheLookInput) {
    const KillCase& c = GetParam();
    UseCamera(c.type);
    EXPECT_FALSE(peers_.In(1, [&] { return Cam()->gameObject()->activeSelf(); })) << "off while alive";
    ASSERT_NO_FATAL_FAILURE(Kill(c.killer));

    kx_KillCam* cam = Cam();
    ASSERT_TRUE(cam->isActive());
    engine::Transform* killer = c.killer == Killer::Human ? Human2() : Seen(botA_);
    ASSERT_NE(killer, nullptr);
    // Orbiting resolves the killer by name: a bot's aim point carries its name too.
    ASSERT_NE(cam->target.Get(), nullptr);
    EXPECT_TRUE(cam->target->IsChildOf(killer));
    engine::Transform* watched = cam->target.Get();
    const bool observing = c.type == KillCameraType::ObserveDeath;
    if (!observing) peers_.Step(120);  // the orbit's fly-in is over
    // Behind and above the killer, or on the orbit around a point above it.
    ExpectLooksAt(watched->position() + Vec3(0, observing ? 1.75f : 1.0f, 0),
                  observing ? 3.0f : cam->distance + 0.01f);

    const float yaw = cam->transform()->eulerAngles().y;
    peers_.In(1, [] { engine::Input::Device().MoveMouse({40, 0}); });
    peers_.Step(2);
    const float turned = cam->transform()->eulerAngles().y;
    if (c.type == KillCameraType::OrbitTarget) {
        EXPECT_GT(std::abs(turned - yaw), 1.0f) << "the look input turns the orbit";
    } else {
        EXPECT_FLOAT_EQ(turned, yaw) << "observing ignores the look input";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Killers, KillCamFollows,
    ::testing::Values(KillCase{"HumanObserved", Killer::Human, KillCameraType::ObserveDeath},
                      KillCase{"BotObserved", Killer::Bot, KillCameraType::ObserveDeath},
                      KillCase{"HumanOrbited", Killer::Human, KillCameraType::OrbitTarget},
                      KillCase{"BotOrbited", Killer::Bot, KillCameraType::OrbitTarget}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KillCamPeers, ChangeTargetWrapsOverTheOthersAndTheCameraFallsBackWhenTheWatchedGo) {
    UseCamera(KillCameraType::ObserveDeath);
    ASSERT_NO_FATAL_FAILURE(Kill(Killer::Bot));
    kx_KillCam* cam = Cam();
    const auto& others = peers_.Manager(1)->OthersActorsInScene;
    ASSERT_EQ(others.size(), 3u) << "peer 2's human and both bots";

    std::vector<int> indices;
    for (bool next : {true, true, true, false, false}) {
        peers_.In(1, [&] { cam->ChangeTarget(next); });
        indices.push_back(cam->TargetIndex());
        EXPECT_EQ(cam->target.Get(), others[static_cast<std::size_t>(cam->TargetIndex())]->Actor.Get());
    }
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 0, 2, 1}));

    // The watched one goes: the camera moves on to one of the two left.
    std::vector<engine::Transform*> left = {Human2(), Seen(botA_), Seen(botB_)};
    std::erase(left, cam->target.Get());
    ASSERT_EQ(left.size(), 2u);
    Remove(cam->target.Get());
    EXPECT_TRUE(cam->isActive());
    EXPECT_TRUE(cam->target.Get() == left[0] || cam->target.Get() == left[1]);

    // Everyone else goes: the room camera takes over and the kill camera switches off.
    Remove(left[0]);
    Remove(left[1]);
    EXPECT_FALSE(cam->isActive());
    EXPECT_EQ(cam->target.Get(), nullptr);
    EXPECT_FALSE(peers_.In(1, [&] { return cam->gameObject()->activeSelf(); }));
    ASSERT_FALSE(peers_.Fakes(1).roomCamera->calls.empty());
    EXPECT_TRUE(peers_.Fakes(1).roomCamera->calls.back());
}

// Orbiting looks the killer up by name: the participant comes before a scene object of that name.
TEST_F(KillCamPeers, AKillerNamedLikeASceneObjectIsStillTheOneWatched) {
    const int id = peers_.SpawnBot("Map", Team::Team2, Vec3(0, 1, 8), 180);
    ASSERT_GT(id, 0);
    peers_.Step(20);
    UseCamera(KillCameraType::OrbitTarget);
    ASSERT_NO_FATAL_FAILURE(Kill(Killer::Bot, "Map"));
    kx_KillCam* cam = Cam();
    ASSERT_TRUE(cam->isActive());
    ASSERT_NE(cam->target.Get(), nullptr);
    EXPECT_TRUE(cam->target->IsChildOf(Seen(id)));
}

// The master has no character of its own: it watches through the spectator overlay's buttons.
TEST_F(KillCamPeers, TheSpectatorOverlaysButtonsSwitchTheWatchedParticipant) {
    peers_.In(0, [&] {
        kx_SpectatorModeBase::Instance()->SetActiveSpectatorMode(true);
        engine::ui::UiDriver ui(peers_.Harness().World(0));
        auto* cam = dynamic_cast<kx_KillCam*>(kx_KillCamBase::Instance());
        const auto& others = peers_.Manager(0)->OthersActorsInScene;
        ASSERT_GE(others.size(), 2u);
        for (const auto& [button, index] : {std::pair{"Next", 1}, std::pair{"Previous", 0}}) {
            SCOPED_TRACE(button);
            ASSERT_TRUE(ui.Click(engine::Str("Spectator Mode/Overlay/", button)));
            EXPECT_TRUE(cam->isActive());
            EXPECT_EQ(cam->TargetIndex(), index);
            EXPECT_EQ(cam->target.Get(), others[static_cast<std::size_t>(index)]->Actor.Get());
        }
        ASSERT_TRUE(ui.Click("Spectator Mode/Overlay/Leave"));
        EXPECT_FALSE(kx_SpectatorModeBase::IsSpectating());
        EXPECT_FALSE(cam->isActive()) << "back to the team choice, not watching";
    });
}

TEST_F(KillCamPeers, AnUnknownKillerLogsAndASuicideWithoutBodyLeavesTheCameraAlone) {
    UseCamera(KillCameraType::OrbitTarget);
    peers_.In(1, [&] {
        kx_KillCamBase* cam = kx_KillCamBase::Instance();
        cam->SetActive(true);
        KillCamInfo unknown;
        unknown.TargetName = "Nobody";
        cam->SetTarget(unknown);
        KillCamInfo suicide;
        suicide.TargetName = peers_.Manager(1)->LocalName();
        cam->SetTarget(suicide);
    });
    EXPECT_TRUE(peers_.Log(1).Contains("Couldn't found the kill cam target 'Nobody'."));
    EXPECT_FALSE(Cam()->isActive());
    EXPECT_EQ(Cam()->target.Get(), nullptr);
}

}  // namespace
}  // namespace zarn::test
