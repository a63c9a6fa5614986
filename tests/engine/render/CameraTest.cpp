// Cameras: projection maths against hand-computed values, main/current camera, render order, culling.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    // Compares each component on its own rather than by distance. A NaN fails every <= test, so it
    // reports failure instead of passing by accident.
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << a << " vs " << b;
}

// Gives each test an untagged camera at the origin, looking along +z with a 90 degree field of
// view on a 200 by 100 screen. The aspect of 2 and tan 45 = 1 keep the expected values simple
// enough to work out by hand.
class CameraTest : public zarn::test::EngineTest {
protected:
    void SetUp() override {
        world().application().screenWidth = 200;
        world().application().screenHeight = 100;
        cam_ = MakeCamera("Main", {0, 0, 0});
        cam_->SetFieldOfView(90.0f);
    }
    Camera* MakeCamera(const char* name, const Vec3& at) {
        GameObject* go = world().CreateGameObject(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<Camera>();
    }
    Camera* cam_ = nullptr;
};

TEST_F(CameraTest, WorldToViewportAndScreenMatchHandComputedValues) {
    // fov 90 -> tan(45) = 1; aspect 200 / 100 = 2. A point at depth d maps x / (2 d) and y / d onto
    // [-1, 1], so (2, 1, 2) lands at ndc (0.5, 0.5) -> viewport (0.75, 0.75).
    EXPECT_FLOAT_EQ(cam_->aspect(), 2.0f);
    EXPECT_EQ(cam_->pixelWidth(), 200);
    EXPECT_TRUE(Near(cam_->WorldToViewportPoint({2, 1, 2}), {0.75f, 0.75f, 2}));
    // The viewport point (0.75, 0.75) scaled by the screen size: 0.75 * 200 = 150 and 0.75 * 100 =
    // 75. The depth passes through unchanged.
    EXPECT_TRUE(Near(cam_->WorldToScreenPoint({2, 1, 2}), {150, 75, 2}));
    EXPECT_TRUE(Near(cam_->WorldToScreenPoint({0, 0, 7}), {100, 50, 7}));
    // Here x / (2 d) = -14 / 14 and y / d = -7 / 7, both -1, which is the screen origin.
    EXPECT_TRUE(Near(cam_->WorldToScreenPoint({-14, -7, 7}), {0, 0, 7}));  // bottom-left corner
    // Behind the camera: negative depth, mirrored.
    EXPECT_TRUE(Near(cam_->WorldToViewportPoint({2, 1, -2}), {0.25f, 0.25f, -2}));

    // fov 60: the top edge at depth 4 is 4 tan 30 up.
    cam_->SetFieldOfView(60.0f);
    const float top = 4.0f * std::tan(30.0f * Mathf::Deg2Rad);
    EXPECT_TRUE(Near(cam_->WorldToViewportPoint({0, top, 4}), {0.5f, 1.0f, 4}));
    // The half width is the aspect times the half height, hence 2 * top for the right edge.
    EXPECT_TRUE(Near(cam_->WorldToViewportPoint({2 * top, 0, 4}), {1.0f, 0.5f, 4}));

    // A moved and turned camera: at (0, 0, -10) facing +x, (5, 0, -10) is dead ahead at depth 5 and
    // (5, 0, -15) is to its right (its right axis is -z).
    cam_->SetFieldOfView(90.0f);
    cam_->transform()->SetPosition({0, 0, -10});
    cam_->transform()->SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(cam_->WorldToViewportPoint({5, 0, -10}), {0.5f, 0.5f, 5}));
    EXPECT_TRUE(Near(cam_->WorldToViewportPoint({5, 0, -15}), {0.75f, 0.5f, 5}));
    // Pitching down 45 degrees puts a point straight ahead-and-below on the centre.
    cam_->transform()->SetEulerAngles({45, 0, 0});
    // Relative to the camera the point is (0, -3, 3). The pitched forward axis runs straight
    // through it, so its depth is its full distance, 3 * sqrt(2).
    EXPECT_TRUE(Near(cam_->WorldToViewportPoint({0, -3, -7}), {0.5f, 0.5f, 3 * std::sqrt(2.0f)}));
}

TEST_F(CameraTest, ScreenAndViewportToWorldInvertTheProjection) {
    EXPECT_TRUE(Near(cam_->ScreenToWorldPoint({150, 75, 2}), {2, 1, 2}));
    // Viewport (0, 1) is ndc (-1, 1). At depth 10 the half width is 20 and the half height 10,
    // giving (-20, 10).
    EXPECT_TRUE(Near(cam_->ViewportToWorldPoint({0, 1, 10}), {-20, 10, 10}));
    EXPECT_TRUE(Near(cam_->ScreenToViewportPoint({50, 25, 3}), {0.25f, 0.25f, 3}));
    EXPECT_TRUE(Near(cam_->ViewportToScreenPoint({0.25f, 0.25f, 3}), {50, 25, 3}));

    // A pose with all three angles set, so that an error in rotation order or sign cannot cancel
    // out as it might on an axis.
    cam_->transform()->SetPositionAndRotation({3, -2, 5}, Quat::Euler(20, 130, 10));
    cam_->SetFieldOfView(70.0f);
    const Vec3 points[] = {{1, 2, 3}, {-4, 0, 9}, {10, -3, -2}, {3, -2, 9}};
    for (const Vec3& p : points) {
        const Vec3 v = cam_->WorldToViewportPoint(p);
        // Points that this pose puts at or behind the camera plane are skipped; a point at depth
        // zero has no finite projection to invert.
        if (v.z <= 0) continue;
        // The tolerance is wider than the default because rounding builds up through the rotation,
        // the perspective divide and their inverses.
        EXPECT_TRUE(Near(cam_->ViewportToWorldPoint(v), p, 1e-3f));
        EXPECT_TRUE(Near(cam_->ScreenToWorldPoint(cam_->WorldToScreenPoint(p)), p, 1e-3f));
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPointThroughThePixel) {
    cam_->transform()->SetPosition({0, 0, -10});
    const Ray centre = cam_->ScreenPointToRay({100, 50, 0});
    // The origin lies on the near plane, 0.3 in front of the camera: -10 + 0.3 = -9.7.
    EXPECT_TRUE(Near(centre.origin, {0, 0, -9.7f}));
    EXPECT_TRUE(Near(centre.direction, {0, 0, 1}));
    // Top-right corner: through (2, 1, 1) per unit of depth.
    const Ray corner = cam_->ViewportPointToRay({1, 1, 0});
    // The corner direction (2, 1, 1) scaled by the near distance 0.3 gives the offset (0.6, 0.3,
    // 0.3) from the camera.
    EXPECT_TRUE(Near(corner.origin, {0.6f, 0.3f, -9.7f}));
    EXPECT_TRUE(Near(corner.direction, Vec3(2, 1, 1).Normalized()));
}

TEST_F(CameraTest, ViewportRectAndTargetTextureSetThePixelSizeAndAspect) {
    // The right half of the screen is 100 by 100 pixels, so the aspect falls to 1. Screen points
    // still count from the whole screen's corner: 100 + 0.5 * 100 = 150.
    cam_->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    EXPECT_FLOAT_EQ(cam_->aspect(), 1.0f);
    EXPECT_TRUE(Near(cam_->ViewportToScreenPoint({0.5f, 0.5f, 1}), {150, 50, 1}));
    cam_->SetAspect(3.0f);
    EXPECT_FLOAT_EQ(cam_->aspect(), 3.0f);
    // An aspect set by hand wins over the computed one until it is reset. Without this call the
    // check for 4 below would still read 3.
    cam_->ResetAspect();
    cam_->SetRect({0, 0, 1, 1});
    // The texture replaces the screen as the source of the pixel size: 64 / 16 = 4.
    cam_->SetTargetTexture(std::make_shared<RenderTexture>(64, 16));
    EXPECT_EQ(cam_->pixelWidth(), 64);
    EXPECT_FLOAT_EQ(cam_->aspect(), 4.0f);
}

TEST_F(CameraTest, MainCurrentAndRenderOrder) {
    // The main camera is found by its tag; being named "Main" is not enough.
    EXPECT_EQ(Camera::main(), nullptr);
    cam_->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), cam_);
    Camera* overlay = MakeCamera("Overlay", {0, 0, 0});
    // Lower depth renders first, so this camera comes before the older one despite being created
    // later.
    overlay->SetDepth(-1.0f);
    Camera* off = MakeCamera("Off", {0, 0, 0});
    off->SetEnabled(false);
    EXPECT_EQ(Camera::allCamerasCount(), 2);

    std::vector<std::string> order;
    auto& rs = world().Service<RenderSystem>();
    // The current camera is set only while a camera renders, so it can be checked from inside this
    // callback and is null again after the step.
    rs.AddPreRenderCallback([&](Camera& c) {
        EXPECT_EQ(Camera::current(), &c);
        order.push_back(c.gameObject()->name());
    });
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"Overlay", "Main"}));
    EXPECT_EQ(Camera::current(), nullptr);
    EXPECT_EQ(cam_->renderCount(), 1);
    EXPECT_EQ(off->renderCount(), 0);
    EXPECT_EQ(cam_->lastRenderedFrame(), world().time().frameCount);
}

TEST_F(CameraTest, RenderersAreVisibleWhenACameraSeesThem) {
    cam_->transform()->SetPosition({0, 0, -10});
    auto add = [&](const char* name, const Vec3& at) {
        GameObject* go = world().CreateGameObject(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<MeshRenderer>();
    };
    MeshRenderer* ahead = add("Ahead", {0, 0, 0});
    MeshRenderer* behind = add("Behind", {0, 0, -20});
    MeshRenderer* farAway = add("Far", {0, 0, 2000});
    MeshRenderer* edge =
        add("Edge", {20.4f, 0, 0});  // the frustum edge at depth 10 is x = 20; the box reaches over it
    // Stands in the same place as Ahead, so the layer is the only thing that can hide it.
    MeshRenderer* hidden = add("Hidden", {0, 0, 0});
    hidden->gameObject()->SetLayer(5);
    cam_->SetCullingMask(~(1u << 5));
    // Visibility is recorded by rendering, so it stays false until a frame has been drawn.
    EXPECT_FALSE(ahead->isVisible());
    Step();
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(farAway->isVisible());
    // The box reaches 0.5 to each side, so its near side is at 19.9, inside the edge at 20.
    // Testing only the centre at 20.4 would cull it.
    EXPECT_TRUE(edge->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    ahead->SetEnabled(false);
    Step();
    EXPECT_FALSE(ahead->isVisible());
}

// Counts its renders and blits through a material.
class TintEffect : public ImageEffect {
public:
    void OnRenderImage(RenderTexture& src, RenderTexture& dst) override {
        ++renders;
        Graphics::Blit(src, dst, material.get());
    }
    // The shader lookup runs while the component is being constructed, so the world that holds the
    // shader must be current at that point.
    std::shared_ptr<Material> material =
        std::make_shared<Material>(Shader::Find("Hidden/ThermalVision"), "Tint");
    int renders = 0;
};

TEST_F(CameraTest, ImageEffectsRunOncePerRenderWhileEnabled) {
    auto* effect = cam_->gameObject()->AddComponent<TintEffect>();
    Step(2);
    EXPECT_EQ(effect->renders, 2);
    const auto& blits = world().Service<RenderSystem>().BlitsThisFrame();
    // Two frames have rendered but one blit is listed: the list covers the latest frame only,
    // while the effect's own counter keeps adding up.
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].camera, "Main");
    EXPECT_EQ(blits[0].shader, "Hidden/ThermalVision");
    effect->SetEnabled(false);
    Step();
    EXPECT_EQ(effect->renders, 2);
    EXPECT_TRUE(world().Service<RenderSystem>().BlitsThisFrame().empty());
}

}  // namespace
}  // namespace engine
