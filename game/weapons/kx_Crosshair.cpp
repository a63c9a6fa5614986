// kx_Crosshair: the HUD's dynamic crosshair: spread size, shot kick, crouch and aim sizes, hit marker.
#include "game/weapons/kx_Crosshair.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventHub.h"
#include "game/core/kx_GameData.h"
#include "game/weapons/kx_Gun.h"

namespace {

// Missing game data counts as shown, so the crosshair also works in a scene without it.
bool CrosshairShown() {
    const kx_GameData* data = kx_GameData::Instance();
    return !data || data->showCrosshair;
}

}  // namespace

// Records the authored sizes and angles before anything resizes the elements; OnUpdate, OnHit and
// Reset all work from these values.
void kx_Crosshair::Awake() {
    kx_CrosshairBase::Awake();
    if (engine::ui::RectTransform* root = RootContent.Get()) {
        baseSize_ = root->sizeDelta();
        baseAngles_ = root->gameObject()->transform()->localEulerAngles();
        rootGroup_.Reset(root->gameObject()->GetComponent<engine::ui::CanvasGroup>());
    }
    if (engine::ui::RectTransform* marker = HitMarkerRoot.Get()) {
        hitBaseSize_ = marker->sizeDelta();
        hitGroup_.Reset(marker->gameObject()->GetComponent<engine::ui::CanvasGroup>());
        // The marker starts invisible, and hitTime_ starts at 1, so StepHitMarker leaves it alone
        // until the first OnHit.
        if (hitGroup_) hitGroup_->SetAlpha(0.0f);
        for (engine::ui::Graphic* graphic :
             marker->gameObject()->GetComponentsInChildren<engine::ui::Graphic>(true))
            graphic->SetColor(HitMarkerColor);
    }
}

void kx_Crosshair::OnEnable() {
    kx_CrosshairBase::OnEnable();
    if (hitGroup_) hitGroup_->SetAlpha(0.0f);
    // The flag pairs with the one in OnDisable, so repeated enabling never adds a handler twice.
    if (!subscribed_) {
        subscribed_ = true;
        EventHub::LocalPlayerDied().Add(this, &kx_Crosshair::OnLocalPlayerDied);
        EventHub::LocalPlayerStateChanged().Add(this, &kx_Crosshair::OnLocalPlayerStateChanged);
    }
    if (RootContent) RootContent->gameObject()->SetActive(CrosshairShown());
}

void kx_Crosshair::OnDisable() {
    if (subscribed_) {
        subscribed_ = false;
        EventHub::LocalPlayerDied().Remove(this, &kx_Crosshair::OnLocalPlayerDied);
        EventHub::LocalPlayerStateChanged().Remove(this, &kx_Crosshair::OnLocalPlayerStateChanged);
    }
    kx_CrosshairBase::OnDisable();
}

// Clears crouch and aim together, so OnUpdate eases the size back to rest instead of holding the
// dead player's stance.
void kx_Crosshair::OnLocalPlayerDied() {
    playerState_ = PlayerState::Idle;
    aiming_ = false;
}

void kx_Crosshair::OnLocalPlayerStateChanged(PlayerState /*from*/, PlayerState to) {
    playerState_ = to;
}

void kx_Crosshair::OnUpdate() {
    // Stepped before the early return below, because the hit marker must also run under a static
    // crosshair or without a root.
    StepHitMarker();
    CrosshairInfo* info = GetCrosshair();
    engine::ui::RectTransform* root = RootContent.Get();
    if (!root || (info && info->isStatic)) return;
    engine::Vec2 target = baseSize_ + weaponOffset_;
    // Aiming replaces the resting size and weapon offset, while crouching is subtracted from
    // either: an aim size of 35 with a reduction of 8 gives 27.
    if (aiming_ && info) target = {info->OnAimScaleAmount, info->OnAimScaleAmount};
    if (Crouching()) target = target - engine::Vec2(OnCrouchReduce, OnCrouchReduce);
    // Covers a share of the remaining gap each frame: 0.02 s at ScaleLerp 5 closes a tenth of it.
    // The clamp keeps a long frame from overshooting, and unscaled time keeps the size moving when
    // game time is slowed.
    const float t = engine::Mathf::Clamp01(engine::Time::unscaledDeltaTime() * ScaleLerp);
    root->SetSizeDelta(engine::Vec2::Lerp(root->sizeDelta(), target, t));
    if (rootGroup_) {
        // Fading out needs all three conditions; if one fails, the alpha eases back to 1.
        const float alpha = aiming_ && allowFade_ && fadeOnAim ? 0.0f : 1.0f;
        rootGroup_->SetAlpha(engine::Mathf::Lerp(rootGroup_->alpha(), alpha,
                                                 engine::Mathf::Clamp01(engine::Time::deltaTime() * 10.0f)));
    }
}

void kx_Crosshair::Show(bool show) {
    // The gate holds for hiding as well: while blocked, Show(false) changes nothing either.
    if (Block() || !CrosshairShown() || !RootContent) return;
    RootContent->gameObject()->SetActive(show);
}

// Jumps straight to the record's normal size. Unless the record is static, OnUpdate then eases
// from there toward its own target.
void kx_Crosshair::Reset() {
    CrosshairInfo* info = GetCrosshair();
    if (!RootContent || !info) return;
    RootContent->SetSizeDelta({info->NormalScaleAmount, info->NormalScaleAmount});
    RootContent->gameObject()->transform()->SetLocalEulerAngles(baseAngles_);
}

void kx_Crosshair::SetupCrosshairForWeapon(kx_Gun* gun) {
    if (!gun) return;
    // Widens both axes equally and stays in force until the next gun is set up, even if no typed
    // crosshair matches.
    weaponOffset_ = engine::Vec2(1.0f, 1.0f) * gun->CrossHairScale;
    SetupCrosshairForWeapon(gun->WeaponType());
}

// The generic graphic is only ever switched on here, never off: with a typed crosshair selected it
// stays visible under it, as players know it. Without a match the sizes stay those of the record
// selected last.
void kx_Crosshair::SetupCrosshairForWeapon(GunType type) {
    // Everything typed goes off first, so the graphic of the previous weapon cannot remain beside
    // the new one.
    for (const WeaponCrosshair& entry : weaponCrosshairs)
        if (entry.crosshair) entry.crosshair->SetActive(false);
    for (const WeaponCrosshair& entry : weaponCrosshairs) {
        // Entries without a graphic are passed over, so a later entry of the same type can still
        // match.
        if (entry.gunType != type || !entry.crosshair) continue;
        entry.crosshair->SetActive(true);
        current_ = entry.crosshair;
        return;
    }
    ActiveGenericCrosshair();
}

void kx_Crosshair::ActiveGenericCrosshair() {
    if (genericCrosshair) genericCrosshair->SetActive(true);
}

// Sets the kicked size at once; the return to rest is left to the easing in OnUpdate.
void kx_Crosshair::OnFire() {
    CrosshairInfo* info = GetCrosshair();
    if (!RootContent || !info || info->isStatic) return;
    const float now = engine::Time::time();
    // Limits kicks, not shots: with a rate of 0.1, a shot 0.05 s after a kick is ignored and does
    // not push the next kick back.
    if (now < nextFireScale_) return;
    float size = info->OnFireScaleAmount;
    if (Crouching()) size -= OnCrouchReduce;
    RootContent->SetSizeDelta({size, size});
    nextFireScale_ = now + OnFireScaleRate;
}

void kx_Crosshair::OnAim(bool aiming) {
    CrosshairInfo* info = GetCrosshair();
    // Static records ignore aim, so aiming_ keeps its earlier value while one is selected.
    if (!RootContent || (info && info->isStatic)) return;
    aiming_ = aiming;
}

void kx_Crosshair::OnHit() {
    if (!HitMarkerRoot) return;
    // Restarts the animation even when one is running, which is why the size is put back to its
    // base as well.
    hitTime_ = 0.0f;
    HitMarkerRoot->SetSizeDelta(hitBaseSize_);
}

void kx_Crosshair::StepHitMarker() {
    engine::ui::RectTransform* marker = HitMarkerRoot.Get();
    if (!marker || hitTime_ >= 1.0f) return;
    // Progress is a share of Duration, so 0.25 s of a 0.5 s marker adds 0.5. A duration of zero or
    // less finishes in one step and avoids the division.
    hitTime_ += Duration > 0.0f ? engine::Time::unscaledDeltaTime() / Duration : 1.0f;
    const engine::Vec2 target(IncreaseAmount, IncreaseAmount);
    const float k = engine::Mathf::Clamp(hitScaleCurve.Evaluate(hitTime_), 0.0f, 1.0f);
    // With a base of 12 and a target of 25, k = 0.5 gives 18.5; the clamp on k keeps the size
    // between those two.
    marker->SetSizeDelta(hitBaseSize_ + (target - hitBaseSize_) * k);
    if (hitGroup_) hitGroup_->SetAlpha(hitAlphaCurve.Evaluate(hitTime_));
}
