// Materials and shaders, renderer material copies, particles, trails, lines, terrain, settings per world.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Terrain.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Checks the state that rendering objects keep, by calling them directly and stepping frames only
// where time matters. Shaders, render settings and device capabilities belong to the current
// world, so some tests build a second world and enter it through a scope to show that nothing
// leaks across. Materials read their defaults from a shader and reach renderers either shared or
// as private copies. The particle and trail tests depend on exact step lengths, and the terrain
// test on the order of the weights in its JSON. Rejected input is expected to give an empty result
// and a logged warning.
class RenderStateTest : public zarn::test::EngineTest {};

TEST_F(RenderStateTest, MaterialPropertiesFollowTheirShader) {
    auto standard = Shader::Find("Standard");
    ASSERT_TRUE(standard);
    Material m(standard, "Arms");
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_FALSE(m.HasProperty("_Zoom"));
    EXPECT_TRUE(m.color() == Color::White());  // shader default
    EXPECT_TRUE(m.GetColor("_EmissionColor") == Color::Black());
    // Components above 1 are kept as they are, so emission can be brighter than white.
    m.SetColor("_EmissionColor", {5, 5, 5, 5});
    EXPECT_TRUE(m.GetColor("_EmissionColor") == Color(5, 5, 5, 5));
    m.EnableKeyword("_EMISSION");
    // Enabling the same keyword again must not add a second entry, or a single disable would leave
    // one behind.
    m.EnableKeyword("_EMISSION");
    EXPECT_EQ(m.shaderKeywords().size(), 1u);
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    auto tex = std::make_shared<Texture2D>("team1", 256, 128);
    m.SetMainTexture(tex);
    EXPECT_EQ(m.mainTexture(), tex);

    // Undeclared and unset: zero with one warning per name; set anyway: kept.
    EXPECT_FLOAT_EQ(m.GetFloat("_Zoom"), 0.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Zoom"), 0.0f);
    EXPECT_EQ(log().Count(LogLevel::Warning), 1);
    m.SetFloat("_Zoom", 4.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Zoom"), 4.0f);
    // Storing a value does not declare the property; HasProperty answers for the shader alone.
    EXPECT_FALSE(m.HasProperty("_Zoom"));

    auto night = Shader::Find("Hidden/NightVision");
    ASSERT_TRUE(night);
    EXPECT_FLOAT_EQ(Material(night).GetFloat("_ColorAmplification"), 6.0f);
    EXPECT_FALSE(Shader::Find("Hidden/Nothing"));
    EXPECT_TRUE(log().ContainsWarning("Hidden/Nothing"));
}

TEST_F(RenderStateTest, ShadersAddedToOneWorldStayThere) {
    // A property is either a bare type name, as for _WaveTime, or an object that also gives a
    // default, as for _Center.
    world().Service<ShaderLibrary>().Add(Shader::FromJson(
        nlohmann::json::parse(R"({"name": "Custom/Shock", "properties": {"_WaveTime": "Float",
            "_Center": {"type": "Vector", "default": [0.5, 0.5, 0, 0]}}})")));
    auto shock = Shader::Find("Custom/Shock");
    ASSERT_TRUE(shock);
    EXPECT_TRUE(Material(shock).GetVector("_Center") == Vec4(0.5f, 0.5f, 0, 0));
    World other(9);
    // From here to the end of the test the static lookups go to the other world. Standard is found
    // there as well, while the shader added above is not.
    World::Scope s(other);
    LogCapture otherLog;
    EXPECT_FALSE(Shader::Find("Custom/Shock"));
    EXPECT_TRUE(Shader::Find("Standard"));
    // Three ways to be rejected: no name, an unknown property type, and a colour default with too
    // few numbers.
    for (const char* bad : {R"({"properties": {}})", R"({"name": "X", "properties": {"_A": "Matrix"}})",
                            R"({"name": "X", "properties": {"_A": {"type": "Color", "default": [1]}}})"}) {
        // Clearing on each round keeps the count at one per bad shader. The first round also drops
        // whatever the failed Custom/Shock lookup logged.
        otherLog.Clear();
        EXPECT_FALSE(Shader::FromJson(nlohmann::json::parse(bad))) << bad;
        EXPECT_EQ(otherLog.Count(LogLevel::Warning), 1) << bad;
    }
}

TEST_F(RenderStateTest, RendererMaterialIsAPrivateCopySharedMaterialIsNot) {
    auto shared = std::make_shared<Material>(Shader::Find("Standard"), "Body");
    auto* a = world().CreateGameObject("A")->AddComponent<SkinnedMeshRenderer>();
    auto* b = world().CreateGameObject("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The first call to material() clones the shared material into the slot. Later calls return
    // that same copy, so the red set here is still there further down.
    a->material()->SetColor({1, 0, 0, 1});
    EXPECT_EQ(a->material()->name(), "Body (Instance)");
    EXPECT_EQ(a->material(), a->sharedMaterial());  // the slot now holds the copy
    EXPECT_TRUE(shared->color() == Color::White());
    // Writing through sharedMaterial() changes the common object. The other renderer already holds
    // its own copy and stays red.
    b->sharedMaterial()->SetColor({0, 1, 0, 1});
    EXPECT_TRUE(shared->color() == Color(0, 1, 0, 1));
    EXPECT_TRUE(a->material()->color() == Color(1, 0, 0, 1));

    b->SetSharedMaterials({shared, shared});
    // Both slots start from one material, yet each gets a separate copy, so changing one slot
    // leaves the other alone.
    auto mats = b->materials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_NE(mats[0], mats[1]);
    EXPECT_NE(mats[0], shared);
}

TEST_F(RenderStateTest, RendererBoundsFollowTheTransform) {
    auto* r = world().CreateGameObject("Box")->AddComponent<MeshRenderer>();
    r->transform()->SetPosition({1, 2, 3});
    r->transform()->SetLocalScale({2, 1, 1});
    r->transform()->SetEulerAngles({0, 90, 0});
    // The half sizes before rotation are (1, 0.5, 0.5); a quarter turn about y swaps x and z, and
    // the bounds are the axis-aligned box around the result.
    const Bounds b = r->bounds();
    EXPECT_TRUE(b.center == Vec3(1, 2, 3));
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);  // the scaled x axis now lies along z
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);
}

TEST_F(RenderStateTest, ParticleSystemEmitsOverTimeAndStopsAfterItsParticlesDie) {
    GameObject* go = world().CreateGameObject("Muzzle");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetLoop(false);
    ps->SetDuration(1.0f);
    ps->SetStartLifetime(0.5f);
    ps->SetEmissionRate(10.0f);
    EXPECT_FALSE(ps->isPlaying());  // play on wake waits for the first simulation step
    Step(1, 0.25f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 2);  // 2.5 due: whole particles only, the half carries over
    Step(3, 0.25f);                     // one second of emission in all
    // The running total after each step is 2, 5, 7 and 10. The first 5 have outlived their 0.5 s,
    // which leaves 5. Emission ends with the duration, but the system counts as playing while any
    // particle lives.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5);  // the last half second's; the first half's have died
    Step(2, 0.25f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());

    // Stop lets particles live out; stop-and-clear does not; re-enabling plays it again.
    ps->SetLoop(true);
    ps->Play();
    Step(2, 0.25f);
    ps->Stop();
    // Unlike running out by itself, an explicit stop ends playing at once, even with particles
    // still alive.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    Step(2, 0.25f);
    EXPECT_FALSE(ps->IsAlive());
    // Emit works on a stopped system, which gives the clearing stop something to remove.
    ps->Emit(3);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    go->SetActive(false);
    go->SetActive(true);
    // Activation alone does not start it; as on first wake, play waits for the next simulation
    // step.
    Step(1, 0.25f);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(RenderStateTest, ParticleCallsReachChildSystems) {
    GameObject* root = world().CreateGameObject("Blast");
    GameObject* child = world().CreateGameObject("Sparks");
    child->transform()->SetParent(root->transform());
    auto* a = root->AddComponent<ParticleSystem>();
    auto* b = child->AddComponent<ParticleSystem>();
    a->SetPlayOnAwake(false);
    b->SetPlayOnAwake(false);
    a->Play();
    EXPECT_TRUE(b->isPlaying());
    // Passing false limits the stop to this system. The plain Stop below still reaches the child,
    // although the parent has already stopped.
    a->Stop(false);
    EXPECT_TRUE(b->isPlaying());
    a->Stop();
    EXPECT_FALSE(b->isPlaying());
}

TEST_F(RenderStateTest, TrailRecordsMovesAndForgetsOldPoints) {
    GameObject* go = world().CreateGameObject("Bullet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->SetTime(0.5f);
    trail->SetMinVertexDistance(0.5f);
    // Leaves points at x = 0, 1, 2 and 3, recorded at t = 0.25, 0.5, 0.75 and 1.0.
    for (int i = 0; i < 4; ++i) {
        go->transform()->SetPosition({static_cast<float>(i), 0, 0});
        Step(1, 0.25f);
    }
    // A move of 0.2 is below the 0.5 minimum, so no point is added while time still advances and
    // ages the old ones.
    go->transform()->SetPosition({3.2f, 0, 0});  // too close to the last point
    Step(1, 0.25f);
    // Points at t = 0.75 (x 2) and 1.0 (x 3) remain within 0.5 s of t = 1.25.
    ASSERT_EQ(trail->positionCount(), 2);
    EXPECT_TRUE(trail->GetPosition(0) == Vec3(2, 0, 0));
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);

    auto* line = world().CreateGameObject("Laser")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {0, 0, 10});
    // Valid indices are 0 and 1. The call is ignored with a warning, so the bounds run from the
    // unset point at the origin to (0, 0, 10) and centre on z = 5.
    line->SetPosition(2, {1, 1, 1});
    EXPECT_TRUE(log().ContainsWarning("position index 2"));
    EXPECT_TRUE(line->bounds().center == Vec3(0, 0, 5));
}

TEST_F(RenderStateTest, TerrainAnswersLayerWeightsAtAPoint) {
    // Weights are listed per cell, one number per layer, with x running fastest and then z. Each
    // of the 2 by 2 cells covers 50 by 25 units.
    auto data = TerrainData::FromJson(nlohmann::json::parse(R"({
        "size": [100, 10, 50], "alphamapWidth": 2, "alphamapHeight": 2,
        "layers": [{"name": "Grass"}, {"name": "Rock"}, {"name": "Mud"}],
        "weights": [1, 0, 0,   0.5, 0.5, 0,
                    0, 0.2, 0.8,   0, 0, 0]})"));
    ASSERT_TRUE(data);
    GameObject* go = world().CreateGameObject("Terrain");
    // Shifts the patch to x -50..50, so lookups must subtract the object's position: world x = -40
    // is local 10, in column 0, and world x = 10 is local 60, in column 1.
    go->transform()->SetPosition({-50, 0, 0});
    auto* t = go->AddComponent<Terrain>();
    t->SetTerrainData(data);
    EXPECT_EQ(Terrain::activeTerrain(), t);
    const struct {
        Vec3 at;
        int layer;
        std::vector<float> weights;
    } cases[] = {
        {{-40, 0, 10}, 0, {1, 0, 0}},
        {{10, 0, 10}, 0, {0.5f, 0.5f, 0}},  // half and half: the lower layer wins
        {{-40, 0, 30}, 2, {0, 0.2f, 0.8f}},
        {{49, 0, 49}, 0, {0, 0, 0}},           // all zero: layer 0
        {{500, 0, -500}, 0, {0.5f, 0.5f, 0}},  // off the patch: the nearest edge cell
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t->SurfaceWeightsAt(c.at), c.weights) << c.at;
        EXPECT_EQ(t->DominantLayerAt(c.at), c.layer) << c.at;
    }
    // Starting at column 1 with width 2 would need column 2, but the map ends at column 1. The
    // request is refused as a whole, not trimmed.
    EXPECT_TRUE(data->GetAlphamaps(1, 1, 2, 1).empty());
    EXPECT_TRUE(log().ContainsWarning("leaves the map"));
    log().Clear();
    // One cell with one layer needs exactly one weight, and two are given.
    EXPECT_FALSE(TerrainData::FromJson(nlohmann::json::parse(R"({"alphamapWidth": 1, "alphamapHeight": 1,
        "layers": [{"name": "A"}], "weights": [0.5, 0.5]})")));
    EXPECT_EQ(log().Count(LogLevel::Warning), 1);
}

TEST_F(RenderStateTest, RenderSettingsAndDeviceCapsArePerWorld) {
    RenderSettings::Current().fog = true;
    SystemInfo::Current().supportsImageEffects = false;
    // The new world starts from its own defaults, untouched by the two changes made just above.
    World other(2);
    World::Scope s(other);
    EXPECT_FALSE(RenderSettings::Current().fog);
    EXPECT_TRUE(SystemInfo::Current().supportsImageEffects);
}

}  // namespace
}  // namespace engine
