// kx_Recoil: lifts the local view while the weapon in hand fires and lets it come back down.
#pragma once

#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/weapons/kx_RecoilBase.h"

class kx_PlayerReferences;
class kx_Gun;

namespace engine {
class Transform;
}

// Two modes. Pivot mode (AutomaticallyComeBack) tilts a pivot object inserted above this one and
// lets it fall back once firing stops. Mouse-look mode feeds the recoil into the look as a pitch
// offset and commits it on release, so the view stays where the kick left it.
class kx_Recoil : public kx_RecoilBase {
public:
    static constexpr std::string_view kPivotName = "Recoil";

    float MaxRecoil = 5.0f;
    bool AutomaticallyComeBack = true;

    void SetRecoil(const RecoilData& data) override;
    void OnUpdate() override;

    float accumulatedRecoil() const { return recoil_; }
    float smoothedRecoil() const { return smoothedRecoil_; }
    engine::Transform* pivot() const { return pivot_.Get(); }

private:
    void SetUpPivot();
    kx_PlayerReferences* references();
    kx_Gun* currentWeapon();

    engine::Ref<engine::Transform> pivot_;
    engine::Ref<kx_PlayerReferences> references_;
    engine::Quat restRotation_ = engine::Quat::Identity();
    float recoil_ = 0.0f;
    float speed_ = 2.0f;
    float smoothedRecoil_ = 0.0f;
    bool offsetApplied_ = false;
    bool pivotReady_ = false;
};
