// Shot and damage records: construction values and the spread draw of a shot.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "game/weapons/DamageInfo.h"
#include "game/weapons/ShotParams.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;

class ShotRecordsTest : public EngineTest {};

TEST_F(ShotRecordsTest, FreshRecordsCarryTheirDefaults) {
    const DamageInfo info;
    EXPECT_EQ(info.Damage, 10);
    EXPECT_TRUE(info.SourcePosition.ExactlyEquals(Vec3::Zero()));
    EXPECT_FALSE(info.SenderNetPlayer.has_value());
    EXPECT_EQ(info.Sender, nullptr);
    EXPECT_FALSE(info.IsHeadshot);

    const ShotParams shot;
    EXPECT_TRUE(shot.Deviation.ExactlyEquals(Vec3::Zero()));
    EXPECT_EQ(shot.Shooter, nullptr);
}

TEST_F(ShotRecordsTest, SpreadDrawsTwoIndependentScaledOffsetsAndReturnsTheSameRecord) {
    ShotParams shot;
    float minX = 1e9f, maxX = -1e9f;
    int sameXY = 0;
    for (int i = 0; i < 2000; ++i) {
        ShotParams& returned = shot.SetSpread(2.0f, 0.5f);
        ASSERT_EQ(&returned, &shot);
        ASSERT_FLOAT_EQ(shot.Deviation.z, 1.0f);
        ASSERT_LE(std::fabs(shot.Deviation.x), 1.0f);
        ASSERT_LE(std::fabs(shot.Deviation.y), 1.0f);
        minX = std::fmin(minX, shot.Deviation.x);
        maxX = std::fmax(maxX, shot.Deviation.x);
        if (shot.Deviation.x == shot.Deviation.y) ++sameXY;
    }
    EXPECT_LT(minX, -0.9f);  // the whole [-m, +m] x s range is used
    EXPECT_GT(maxX, 0.9f);
    EXPECT_EQ(sameXY, 0);

    // The draws are the world's: the same seed gives the same deviation.
    world().random().SetSeed(5);
    const Vec3 first = shot.SetSpread(1.0f, 3.0f).Deviation;
    world().random().SetSeed(5);
    EXPECT_TRUE(shot.SetSpread(1.0f, 3.0f).Deviation.ExactlyEquals(first));
}

}  // namespace
}  // namespace zarn::test
