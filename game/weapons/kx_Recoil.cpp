// kx_Recoil: lifts the local view while the weapon in hand fires and lets it come back down.
#include "game/weapons/kx_Recoil.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/player/MouseLookBase.h"
#include "game/player/kx_FirstPersonControllerBase.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/kx_Gun.h"
#include "game/weapons/kx_GunManager.h"

void kx_Recoil::SetRecoil(const RecoilData& data) {
    if (!std::isfinite(data.Amount) || !std::isfinite(data.Speed)) return;
    recoil_ = engine::Mathf::Clamp(recoil_ + data.Amount, 0.0f, MaxRecoil);
    speed_ = data.Speed;
}

// The pivot goes between this object and its parent, so the tilt composes with whatever turns the
// parent (the look, the camera motion) instead of overwriting it.
void kx_Recoil::SetUpPivot() {
    pivotReady_ = true;
    engine::Transform* self = transform();
    engine::GameObject* pivotObject = world().CreateGameObject(std::string(kPivotName));
    engine::Transform* pivot = pivotObject->transform();
    pivot->SetParent(self->parent(), false);
    pivot->SetLocalPosition(engine::Vec3::Zero());
    pivot->SetLocalRotation(engine::Quat::Identity());
    self->SetParent(pivot, false);
    self->SetLocalPosition(engine::Vec3::Zero());
    self->SetLocalRotation(engine::Quat::Identity());
    pivot_.Reset(pivot);
    restRotation_ = pivot->localRotation();
}

kx_PlayerReferences* kx_Recoil::references() {
    if (!references_) references_.Reset(gameObject()->GetComponentInParent<kx_PlayerReferences>(true));
    return references_.Get();
}

kx_Gun* kx_Recoil::currentWeapon() {
    kx_PlayerReferences* refs = references();
    auto* manager = refs ? dynamic_cast<kx_GunManager*>(refs->gunManager.Get()) : nullptr;
    return manager ? manager->CurrentGun() : nullptr;
}

void kx_Recoil::OnUpdate() {
    kx_PlayerReferences* refs = references();
    if (!refs || !refs->gunManager) return;
    if (!pivotReady_) SetUpPivot();
    engine::Transform* pivot = pivot_.Get();
    if (!pivot) return;
    const float dt = engine::Time::deltaTime();
    kx_Gun* gun = currentWeapon();
    if (gun && gun->isFiring) {
        if (AutomaticallyComeBack) {
            pivot->SetLocalRotation(engine::Quat::Slerp(
                pivot->localRotation(), engine::Quat::Euler(-recoil_, 0.0f, 0.0f), dt * speed_));
        } else {
            smoothedRecoil_ += (recoil_ - smoothedRecoil_) * engine::Mathf::Clamp01(dt * speed_);
            kx_FirstPersonControllerBase* controller = refs->firstPersonController.Get();
            if (auto* look = controller ? controller->GetMouseLook() : nullptr)
                look->SetVerticalOffset(-smoothedRecoil_);
        }
        offsetApplied_ = true;
        return;
    }
    if (!AutomaticallyComeBack) {
        if (offsetApplied_) {
            recoil_ = 0.0f;
            smoothedRecoil_ = 0.0f;
            kx_FirstPersonControllerBase* controller = refs->firstPersonController.Get();
            if (auto* look = controller ? controller->GetMouseLook() : nullptr) look->CommitVerticalOffset();
            offsetApplied_ = false;
        }
        return;
    }
    pivot->SetLocalRotation(engine::Quat::Slerp(pivot->localRotation(), restRotation_, dt * speed_));
    // The engine reports the angle in [0, 360): a pivot still tilted upward reads near 360, which
    // the next shot's clamp turns into the full limit at once. Kept: it is how the kick has always felt.
    recoil_ = pivot->localEulerAngles().x;
}
