// Falls through the real mover: a walk off a ledge is measured from the ledge the character stood
// on, and deals exactly what the fall rule gives for that height.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/player/kx_FirstPersonControllerRules.h"
#include "tests/game/player/PlayerControllerFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;
namespace Rules = Zarn::PlayerController::MovementRules;

TEST_F(PlayerControllerTest, AWalkOffALedgeFallsTheLedgesFullHeight) {
    SpawnCharacter({18, 0, 0});
    struct Case {
        float ledge;  // metres above the floor
        int damage;   // floor(ledge / 15 x 100) above the 3 m safe height
    };
    const Case cases[] = {{2.5f, 0},   {3.5f, 23},   {6.0f, 40},  {7.5f, 50},
                          {12.0f, 80}, {15.0f, 100}, {18.0f, 120}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ledge);
        ASSERT_EQ(Rules::FallDamage(c.ledge, controller->SafeFallDistance, controller->DeathFallDistance),
                  c.damage);
        // A block in its own lane whose far edge is at z = -11; the character stands 1.5 m back.
        const float x = 14.0f - 3.5f * static_cast<float>(index++);
        Box("Ledge " + std::to_string(c.ledge), {x, c.ledge * 0.5f, -13}, {3, c.ledge, 4});
        ReleaseStick();
        player->transform()->SetPosition({x, c.ledge + 0.02f, -12.5f});
        Seconds(1.0f);
        ASSERT_TRUE(controller->isGrounded());
        landings.clear();
        health->fallDamage.clear();

        Stick(0, 0.5f);
        ASSERT_TRUE(StepUntil([&] { return !landings.empty(); }, 6.0f));
        ReleaseStick();
        EXPECT_NEAR(landings.back(), c.ledge, 0.02f);
        if (c.damage > 0) {
            ASSERT_EQ(health->fallDamage.size(), 1u);
            EXPECT_EQ(health->fallDamage[0], c.damage);
        } else {
            EXPECT_TRUE(health->fallDamage.empty());
        }
        Seconds(0.5f);
    }
}

}  // namespace
}  // namespace zarn::test
