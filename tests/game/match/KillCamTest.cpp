// The kill cam and the idle-player detector on the shipped match scene: following the killer (human
// or bot), switching targets, falling back when the target goes, and the idle warning and leave.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_NetSession.h"
#include "game/match/kx_AFK.h"
#include "game/match/kx_KillCam.h"
#include "tests/game/core/MatchSceneFakes.h"
#include "tests/game/match/MatchModePeers.h"

namespace zarn::test {
namespace {

using net::Table;
using net::Value;

class KillCamTest : public ::testing::Test {
protected:
    void SetUp() override {
        match_ = std::make_unique<MatchModePeers>(1, Table{{"rGm", Value("TDM")}});
        ASSERT_TRUE(match_->Started());
    }
    template <class F>
    decltype(auto) In(F&& fn) {
        return match_->In(0, std::forward<F>(fn));
    }
    kx_GameManager* Manager() { return (*match_)[0].manager; }
    kx_KillCam* Cam() {
        return In([] { return dynamic_cast<kx_KillCam*>(kx_KillCamBase::Instance()); });
    }
    // A participant's character high above the map, where nothing blocks the camera.
    engine::Transform* AddOther(const std::string& name, float x, bool real = true, bool alive = true) {
        return In([&] {
            engine::GameObject* body = engine::World::Require().CreateGameObject(name);
            body->transform()->SetPosition({x, 200.0f, 0.0f});
            auto record = std::make_shared<ZarnPlayer>();
            record->Name = name;
            record->Actor.Reset(body->transform());
            record->isRealPlayer = real;
            record->isAlive = alive;
            Manager()->OthersActorsInScene.push_back(record);
            return body->transform();
        });
    }
    void Died(KillCameraType type, const KillCamInfo& info) {
        In([&] {
            kx_GameData::Instance()->killCameraType = type;
            kx_KillCamBase::Instance()->SetActive(true);
            kx_KillCamBase::Instance()->SetTarget(info);
        });
        match_->Step(2);
    }

    std::unique_ptr<MatchModePeers> match_;
};

TEST_F(KillCamTest, TheShippedCameraFollowsTheKillerHumanOrBot) {
    engine::Transform* human = AddOther("Human", 0.0f);
    engine::Transform* bot = AddOther("Bot Rex", 40.0f, false);
    ASSERT_NE(Cam(), nullptr);
    EXPECT_FALSE(In([&] { return Cam()->gameObject()->activeSelf(); }));

    struct Case {
        const char* name;
        KillCameraType type;
        bool byTransform;
        std::string targetName;
        engine::Transform* expected;
    };
    const std::vector<Case> cases = {
        {"human behind and above", KillCameraType::ObserveDeath, true, "Human", human},
        {"bot found by its record", KillCameraType::ObserveDeath, false, "Bot Rex", bot},
        {"bot orbited", KillCameraType::OrbitTarget, false, "Bot Rex", bot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KillCamInfo info;
        info.TargetName = c.targetName;
        if (c.byTransform) info.KillerTransform.Reset(c.expected);
        Died(c.type, info);
        kx_KillCam* cam = Cam();
        EXPECT_TRUE(cam->isActive());
        EXPECT_EQ(cam->target.Get(), c.expected);
        if (c.type == KillCameraType::ObserveDeath) {
            const engine::Vec3 expected =
                c.expected->position() + engine::Vec3(0, 1.5f, 0) - c.expected->forward() * 2.5f;
            EXPECT_NEAR((cam->transform()->position() - expected).Magnitude(), 0.0f, 1e-3f);
        }
    }
}

TEST_F(KillCamTest, AnUnknownKillerOrASuicideWithoutBodyLeavesTheCameraAlone) {
    engine::LogCapture log;
    KillCamInfo unknown;
    unknown.TargetName = "Nobody";
    Died(KillCameraType::ObserveDeath, unknown);
    EXPECT_FALSE(Cam()->isActive());
    EXPECT_TRUE(log.Contains("Couldn't found the kill cam target 'Nobody'."));

    KillCamInfo suicide;
    suicide.TargetName = In([&] { return Manager()->LocalName(); });
    Died(KillCameraType::OrbitTarget, suicide);
    EXPECT_FALSE(Cam()->isActive());
}

TEST_F(KillCamTest, ChangeTargetWrapsOverTheOtherPlayers) {
    std::vector<engine::Transform*> bodies = {AddOther("A", 0), AddOther("B", 20), AddOther("C", 40)};
    kx_KillCam* cam = Cam();
    In([&] { cam->SpectPlayer(bodies[0]); });
    std::vector<int> seen;
    for (bool next : {true, true, true, false, false}) {
        In([&] { cam->ChangeTarget(next); });
        seen.push_back(cam->TargetIndex());
        EXPECT_EQ(cam->target.Get(), bodies[static_cast<std::size_t>(cam->TargetIndex())]);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 2, 1}));
}

TEST_F(KillCamTest, ALeavingTargetFallsBackToTheNextLivingPlayerThenTheRoomCamera) {
    FakeRoomCamera* room = In([] {
        return engine::World::Require().CreateGameObject("RoomCamera")->AddComponent<FakeRoomCamera>();
    });
    engine::Transform* killer = AddOther("Killer", 0);
    AddOther("Dead", 20, true, false);
    engine::Transform* alive = AddOther("Alive", 40);
    KillCamInfo info;
    info.KillerTransform.Reset(killer);
    Died(KillCameraType::ObserveDeath, info);

    In([&] { engine::World::Require().Destroy(killer->gameObject()); });
    match_->Step(3);
    EXPECT_EQ(Cam()->target.Get(), alive);
    EXPECT_TRUE(Cam()->isActive());

    In([&] { engine::World::Require().Destroy(alive->gameObject()); });
    match_->Step(3);
    EXPECT_EQ(Cam()->target.Get(), nullptr);
    EXPECT_FALSE(Cam()->isActive());
    EXPECT_FALSE(In([&] { return Cam()->gameObject()->activeSelf(); }));
    EXPECT_EQ(room->calls, (std::vector<bool>{true}));
}

class AFKTest : public KillCamTest {
protected:
    void SetUp() override {
        KillCamTest::SetUp();
        In([&] {
            ASSERT_TRUE(Manager()->SpawnPlayer(Team::Team1));
            kx_GameData::Instance()->DetectAFK = true;
            kx_GameData::Instance()->AFKTimeLimit = 12.0f;
            engine::GameObject* object = engine::World::Require().CreateGameObject("Test AFK");
            text_ = engine::World::Require().CreateGameObject("Warning")->AddComponent<engine::ui::Text>();
            afk_ = object->AddComponent<kx_AFK>();
            afk_->afkText.Reset(text_);
        });
    }
    bool Warned() {
        return In([&] { return text_->gameObject()->activeSelf(); });
    }
    void Seconds(float s) { match_->Step(static_cast<int>(s * 60.0f)); }

    engine::ui::Text* text_ = nullptr;
    kx_AFK* afk_ = nullptr;
};

TEST_F(AFKTest, TheShippedSceneCarriesTheDetectorOffByDefault) {
    EXPECT_TRUE(In([] {
        engine::GameObject* shipped =
            engine::World::Require().FindByName(Zarn::Content::kAFKObjectName, true);
        return shipped && !shipped->activeSelf() && shipped->GetComponent<kx_AFK>();
    }));
}

TEST_F(AFKTest, IdleWarnsInTheLastTenSecondsAndAnyInputResetsIt) {
    struct Case {
        const char* name;
        std::function<void(engine::ScriptedInput&)> act;
        std::function<void(engine::ScriptedInput&)> undo;
    };
    const std::vector<Case> cases = {
        {"key", [](auto& d) { d.Press(engine::KeyCode::W); }, [](auto& d) { d.Release(engine::KeyCode::W); }},
        {"touch",
         [](auto& d) {
             d.BeginTouch(1, {10, 10});
         },
         [](auto& d) { d.EndTouch(1); }},
        {"look",
         [](auto& d) {
             d.MoveMouse({5, 3});
         },
         [](auto&) {}},
    };
    Seconds(1.5f);
    EXPECT_FALSE(Warned());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seconds(3.0f);
        ASSERT_TRUE(Warned());
        EXPECT_EQ(In([&] { return text_->text(); }).rfind("You are AFK, you will be kicked in: ", 0), 0u);
        In([&] { c.act(engine::Input::Device()); });
        match_->Step(2);
        EXPECT_FALSE(Warned());
        In([&] { c.undo(engine::Input::Device()); });
        match_->Step(3);
    }
    EXPECT_FALSE(afk_->Left());
}

TEST_F(AFKTest, TheIdlePlayerIsTakenOutOnce) {
    Seconds(13.0f);
    EXPECT_TRUE(afk_->Left());
    EXPECT_TRUE(In([] { return kx_NetSession::Instance()->hasAFKKick(); }));
}

}  // namespace
}  // namespace zarn::test
