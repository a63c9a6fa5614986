// Platform stand-ins: screen effects and the post-processing profile, analytics, drone flight.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/Analytics.h"
#include "engine/platform/DroneFlight.h"
#include "engine/platform/PostProcessing.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineFixture.h"

namespace engine::platform {
namespace {

class NightVision : public ScreenEffect {
public:
    NightVision() : ScreenEffect("Hidden/NightVision") {}
    // Copies the field into the material, so finding 2.0 under "_Zoom" proves that the effect
    // called this hook.
    void UpdateMaterial(Material& m) override { m.SetFloat("_Zoom", zoom); }
    float zoom = 2.0f;
};

class PlatformTest : public zarn::test::EngineTest {
protected:
    // Makes a new object on each call, so several effects can be tested side by side, each on its
    // own camera.
    GameObject* MakeCamera() {
        GameObject* go = world().CreateGameObject("PlayerCamera");
        go->AddComponent<Camera>();
        return go;
    }
};

TEST_F(PlatformTest, ScreenEffectBlitsThroughItsShaderEachRenderedFrame) {
    GameObject* cam = MakeCamera();
    auto* nv = cam->AddComponent<NightVision>();
    // Set before a frame has been rendered; the value must be kept and turn up on the material
    // checked below.
    nv->SetFloat("_LuminanceThreshold", 0.5f);
    Step(3);
    EXPECT_TRUE(nv->enabled());
    EXPECT_EQ(nv->renderedFrames(), 3);
    ASSERT_NE(nv->material(), nullptr);
    EXPECT_FLOAT_EQ(nv->material()->GetFloat("_LuminanceThreshold"), 0.5f);
    EXPECT_FLOAT_EQ(nv->material()->GetFloat("_Zoom"), 2.0f);
    EXPECT_FLOAT_EQ(nv->material()->GetFloat("_ColorAmplification"), 6.0f);  // shader default
    const auto& blits = world().Service<RenderSystem>().BlitsThisFrame();
    // Three frames were rendered, but the list covers the latest one alone, so it holds a single
    // blit.
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].shader, "Hidden/NightVision");

    nv->SetEnabled(false);
    EXPECT_FALSE(nv->HasMaterial());  // thrown away when disabled
    Step();
    // The count stays at 3: a disabled effect does not render, and switching it off does not reset
    // the count.
    EXPECT_EQ(nv->renderedFrames(), 3);
}

TEST_F(PlatformTest, ScreenEffectSwitchesItselfOffWithoutSupport) {
    SystemInfo::Current().supportsImageEffects = false;
    auto* a = MakeCamera()->AddComponent<NightVision>();
    Step();
    EXPECT_FALSE(a->enabled());
    EXPECT_EQ(a->renderedFrames(), 0);

    // Support is back before the next two effects are made, so what switches them off is their own
    // shader: one name that is not found, one shader marked as unsupported.
    SystemInfo::Current().supportsImageEffects = true;
    auto* b = MakeCamera()->AddComponent<ScreenEffect>("Hidden/Missing");
    Shader::Find("Hidden/ThermalVision")->SetSupported(false);
    auto* c = MakeCamera()->AddComponent<ScreenEffect>("Hidden/ThermalVision");
    Step();
    EXPECT_FALSE(b->enabled());
    EXPECT_FALSE(c->enabled());
    EXPECT_TRUE(log().ContainsWarning("Hidden/Missing"));
}

TEST_F(PlatformTest, PostProcessingProfileSwitches) {
    auto p = PostProcessProfile::FromJson(nlohmann::json::parse(R"({"bloom": false, "motionBlur": true})"));
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->bloom);
    EXPECT_TRUE(p->motionBlur);
    // The key is absent from the JSON, so this switch keeps its default of true.
    EXPECT_TRUE(p->antialiasing);
    // A number is not taken as a switch: the whole profile is refused and comes back empty. The
    // one warning counted next belongs to this, so the valid profile raised none.
    EXPECT_FALSE(PostProcessProfile::FromJson(nlohmann::json::parse(R"({"bloom": 1})")));
    EXPECT_EQ(log().Count(LogLevel::Warning), 1);

    auto* stack = MakeCamera()->AddComponent<PostProcessingBehaviour>();
    stack->SetProfile(p);
    Step(2);
    EXPECT_EQ(stack->renderedFrames(), 2);
    stack->SetEnabled(false);
    Step();
    EXPECT_EQ(stack->renderedFrames(), 2);
}

TEST_F(PlatformTest, AnalyticsTablesKeepOrderAndTypesInJson) {
    AnalyticsParameters p;
    // The types carry through to the JSON: the string "3" stays quoted while 1, 0.5 and true do
    // not.
    p.Set("total_playtime_min", 1L).Set("days_in_game", 1).Set("session_number", "3").Set("ratio", 0.5);
    p.Set("flag", true).Set("days_in_game", 2);  // replaced in place
    EXPECT_EQ(p.ToJson(),
              R"({"total_playtime_min":1,"days_in_game":2,"session_number":"3","ratio":0.5,"flag":true})");

    auto& sink = AnalyticsSink::Current();
    std::vector<std::string> heard;
    const int id = sink.AddListener([&](const AnalyticsEvent& e) { heard.push_back(e.name); });
    sink.ReportEvent("game_start", p);
    sink.ReportEvent("player_use_drone");
    // From here on events are still stored but no longer heard, which is why the sink ends with
    // three events and the listener with two.
    sink.RemoveListener(id);
    sink.ReportEvent("player_kill");
    // An event without a name is refused with a warning and is not stored, so it does not add to
    // the count of three.
    sink.ReportEvent("");
    EXPECT_EQ(heard, (std::vector<std::string>{"game_start", "player_use_drone"}));
    EXPECT_EQ(sink.Events().size(), 3u);
    ASSERT_NE(sink.Last("game_start"), nullptr);
    EXPECT_EQ(std::get<std::string>(*sink.Last("game_start")->parameters.Get("session_number")), "3");
    EXPECT_TRUE(log().ContainsWarning("needs a name"));

    World other(4);
    // Current() follows the world in scope, so the events reported above do not show up in another
    // world's sink.
    World::Scope s(other);
    EXPECT_TRUE(AnalyticsSink::Current().Events().empty());
}

TEST_F(PlatformTest, DroneFliesByInputAndStopsWhenDisabled) {
    // A sixteenth is exact in binary floating point, so adding up the steps brings no rounding
    // error and the position can be compared directly.
    world().time().fixedDeltaTime = 1.0f / 16.0f;
    GameObject* go = world().CreateGameObject("Drone");
    auto* drone = go->AddComponent<DroneBody>();
    drone->acceleration = 1000.0f;     // reach the wanted speed in one step
    drone->SetInput({0, 2}, 0.5f, 0);  // clamped to full forward
    Step(16, 1.0f / 16.0f);            // one second
    // Forward input of 2 counts as 1, which gives 8 units per second; climbing at 0.5 gives 2.
    // Sixteen steps make one second, and full speed is reached in the first of them.
    EXPECT_TRUE(go->transform()->position() == Vec3(0, 2, 8)) << go->transform()->position();

    drone->SetInput({0, 0}, 0, 1);
    Step(8, 1.0f / 16.0f);  // first step brakes to a halt, all eight turn
    // Eight steps are half a second, so 45 degrees means a full turn input yields 90 degrees per
    // second.
    EXPECT_NEAR(go->transform()->eulerAngles().y, 45.0f, 1e-3f);
    drone->SetInput({0, 1}, 0, 0);  // forward is now the heading, 45 degrees right of +z
    const Vec3 before = go->transform()->position();
    Step(1, 1.0f / 16.0f);
    const Vec3 step = go->transform()->position() - before;
    // Movement follows the heading: at 45 degrees the step splits evenly between x and z.
    EXPECT_NEAR(step.x, step.z, 1e-4f);
    EXPECT_GT(step.x, 0.0f);

    drone->SetEnabled(false);
    // The velocity is cleared by the disabling itself, before another step runs.
    EXPECT_TRUE(drone->velocity() == Vec3::Zero());
    const Vec3 parked = go->transform()->position();
    Step(4, 1.0f / 16.0f);
    EXPECT_TRUE(go->transform()->position() == parked);
}

TEST_F(PlatformTest, OrbitRigFollowsWhileOnAndLetsGoWhenOff) {
    GameObject* drone = world().CreateGameObject("Drone");
    drone->transform()->SetPosition({10, 5, 0});
    GameObject* camGo = world().CreateGameObject("DroneCamera");
    auto* rig = camGo->AddComponent<DroneOrbitCamera>();
    rig->SetTarget(drone->transform());
    // With no smoothing the rig takes its place within one frame, so the exact position can be
    // checked after a single step.
    rig->followSharpness = 0.0f;
    Step();
    // Behind (-z) and above the look point (10, 6, 0), 4 m away at 15 degrees of pitch.
    const float s = std::sin(15.0f * Mathf::Deg2Rad);
    const float c = std::cos(15.0f * Mathf::Deg2Rad);
    EXPECT_TRUE(camGo->transform()->position() == Vec3(10, 6 + 4 * s, -4 * c))
        << camGo->transform()->position();
    EXPECT_NEAR(camGo->transform()->eulerAngles().x, 15.0f, 1e-3f);

    rig->SetOrbitInput({1, 0});
    // The frame lasts 0.75 s but counts as a third of a second, so 40 degrees means 120 per
    // second; the full frame would have turned the rig by 90.
    Step(1, 0.75f);  // at most a third of a second per frame: 40 degrees
    EXPECT_NEAR(rig->yawOffset(), 40.0f, 1e-3f);

    rig->SetEnabled(false);
    // Moved by hand after the rig is off: a rig still following would pull the camera back behind
    // the drone on the next step.
    camGo->transform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_TRUE(camGo->transform()->position() == Vec3::Zero());
}

}  // namespace
}  // namespace engine::platform
