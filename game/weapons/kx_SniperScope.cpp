// kx_SniperScope: a scoped weapon's sight: the overlay fade, the hidden weapon parts, breathing, range.
#include "game/weapons/kx_SniperScope.h"

#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/core/MathUtility.h"
#include "game/core/kx_GameManager.h"
#include "game/hud/kx_ScopeUIBase.h"
#include "game/player/kx_CameraMotionBase.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/kx_Gun.h"

std::string kx_SniperScope::FormatDistance(float metres) {
    if (!std::isfinite(metres) || metres < 0.0f) metres = 0.0f;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%02ld", std::lround(metres));
    return digits;
}

std::string kx_SniperScope::DistanceText() const {
    return FormatDistance(distance_) + std::string(kDistanceUnit);
}

kx_Gun* kx_SniperScope::Weapon() {
    if (!gun_) gun_.Reset(GetComponent<kx_Gun>());
    return gun_.Get();
}

kx_PlayerReferences* kx_SniperScope::References() {
    if (!references_) references_.Reset(gameObject()->GetComponentInParent<kx_PlayerReferences>(true));
    return references_.Get();
}

void kx_SniperScope::OnEnable() {
    kx_SniperScopeBase::OnEnable();
    if (kx_ScopeUIBase* overlay = kx_ScopeUIBase::Instance()) overlay->SetupWeapon(this);
    scoped_ = false;
}

// Whatever puts the weapon away (a switch, a quick knife or grenade, a ladder, death) leaves no
// hidden weapon parts and no breathing behind.
void kx_SniperScope::OnDisable() {
    // A fade-out still running would restore the weapon late, or never once the overlay is hidden.
    if (scoped_) SetBreathing(false);
    if (scoped_ || !poseRestored_) Restore(false);
    if (kx_ScopeUIBase* overlay = kx_ScopeUIBase::Instance()) overlay->SetActive(false);
    scoped_ = false;
    kx_SniperScopeBase::OnDisable();
}

void kx_SniperScope::OnUpdate() {
    kx_Gun* gun = Weapon();
    if (!gun || !scopeTexture) return;
    if (!gun->isAiming || gun->isReloading) {
        if (scoped_) ScopeOut();
        scoped_ = false;
    } else {
        if (ShowDistance) MeasureDistance();
        if (!scoped_) ScopeIn();
    }
    if (ShowDistance) {
        if (engine::ui::Text* label = distanceText.Get()) label->SetText(DistanceText());
    }
}

void kx_SniperScope::MeasureDistance() {
    kx_GameManager* match = kx_GameManager::Instance();
    engine::Camera* camera = match ? match->CameraRendered() : nullptr;
    distance_ = 0.0f;
    if (!camera) return;
    const engine::Vec3 origin = camera->transform()->position();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, camera->transform()->forward(), hit, kRangeDistance,
                                 engine::Physics::AllLayers))
        distance_ = MathUtility::Distance(origin, hit.point);
}

// The callbacks run later, from the overlay's fade: each one checks the scope still exists and is
// still in the state that started the fade, so a fade overtaken by the opposite one does nothing.
void kx_SniperScope::ScopeIn() {
    poseRestored_ = false;
    scoped_ = true;
    engine::Ref<kx_SniperScope> self(this);
    auto hideParts = [self] {
        if (kx_SniperScope* scope = self.Get(); scope && scope->scoped_) scope->SetPartsActive(false);
    };
    if (kx_ScopeUIBase* overlay = kx_ScopeUIBase::Instance())
        overlay->Crossfade(true, transitionDuration, fadeInDelay, nullptr, hideParts);
    else
        hideParts();
    if (breathingAmplitude > 0.0f) SetBreathing(true);
}

void kx_SniperScope::ScopeOut() {
    kx_Gun* gun = Weapon();
    const bool fullAim = gun && MathUtility::InverseLerp(gun->GetDefaultPosition(), gun->AimPosition,
                                                         gun->transform()->localPosition()) >= kFullAimShare;
    scoped_ = false;
    SetBreathing(false);
    engine::Ref<kx_SniperScope> self(this);
    auto restore = [self, fullAim] {
        if (kx_SniperScope* scope = self.Get(); scope && !scope->scoped_) scope->Restore(fullAim);
    };
    if (kx_ScopeUIBase* overlay = kx_ScopeUIBase::Instance())
        overlay->Crossfade(false, transitionDuration, 0.0f, restore, nullptr);
    else
        restore();
}

void kx_SniperScope::Restore(bool fullAim) {
    if (!poseRestored_) {
        if (kx_Gun* gun = Weapon(); gun && fullAim) gun->SetToAim();
        poseRestored_ = true;
    }
    SetPartsActive(true);
}

void kx_SniperScope::SetPartsActive(bool active) {
    for (const auto& part : OnScopeDisable) {
        if (engine::GameObject* object = part.Get()) object->SetActive(active);
    }
}

void kx_SniperScope::SetBreathing(bool active) {
    kx_PlayerReferences* refs = References();
    kx_CameraMotionBase* motion = refs ? refs->cameraMotion.Get() : nullptr;
    if (!motion) return;
    if (active)
        motion->SetActiveBreathing(true, breathingAmplitude);
    else
        motion->SetActiveBreathing(false, 0.0f);
}
