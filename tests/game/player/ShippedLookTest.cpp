// The shipped character in the shipped match scene turns its body and pitches its camera when the
// look pad is dragged.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UiDriver.h"
#include "game/content/HumanCharacter.h"
#include "game/settings/kx_TouchPad.h"
#include "tests/game/player/ShippedMatchFixture.h"

namespace zarn::test {
namespace {

float Signed(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

class ShippedLookTest : public ShippedMatchTest {};

TEST_F(ShippedLookTest, DraggingTheLookPadTurnsTheBodyAndPitchesTheHead) {
    ASSERT_TRUE(SpawnLocal());
    engine::Transform* head = controller->headRoot.Get();
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(head->gameObject()->name(), Zarn::Content::kHeadRootName);
    const float yaw = character->transform()->eulerAngles().y;

    engine::ui::UiDriver ui(world());
    const std::string pad = engine::Str(Zarn::Content::kTouchControlsName, "/", kTouchPadObjectName);
    ASSERT_TRUE(ui.PointerDown(pad));
    for (int i = 0; i < 20; ++i) {
        ui.PointerMoveBy({20, 0});  // to the right: the body turns right
        Step();
    }
    const float turned = Signed(character->transform()->eulerAngles().y - yaw);
    EXPECT_GT(turned, 10.0f);
    EXPECT_NEAR(Signed(head->localEulerAngles().y), 0.0f, 1e-3f) << "yaw belongs to the body";

    for (int i = 0; i < 20; ++i) {
        ui.PointerMoveBy({0, 20});  // upward: the view looks up (negative pitch)
        Step();
    }
    EXPECT_LT(Signed(head->localEulerAngles().x), -5.0f);
    ui.PointerUp();
    Step(30);
    const float settled = character->transform()->eulerAngles().y;
    Step(30);
    EXPECT_NEAR(character->transform()->eulerAngles().y, settled, 1e-3f) << "without a finger it holds";
}

}  // namespace
}  // namespace zarn::test
