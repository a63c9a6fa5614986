// kx_WeaponAnimation: draw, put away, fire, knife, grenade and reload animations on either animation
// system, their lengths, the split reload sequence and the clip event handlers.
#include "game/weapons/kx_WeaponAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/kx_FirstPersonControllerBase.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/kx_Gun.h"
#include "game/weapons/kx_GunManagerBase.h"

namespace Names = Zarn::WeaponAnimationNames;

namespace {
// Turns the weapon's requests into playback on one of two systems chosen by m_AnimationType: named
// Animator states, or clips run through PlayLegacy. Awake must run first, since it caches the
// weapon type that PlayFire branches on, the gun manager and the audio source, and registers the
// handlers that clip events call. Fire, draw and hide calls return a time the caller can wait on,
// as QuickThrow does with DrawWeapon. A magazine reload only plays a clip, whereas SplitReload is
// a coroutine that also adds the shells and finishes the reload on the gun.
constexpr int kBaseLayer = 0;
// DrawWeapon gives this layer full weight and an Animator grenade throw takes it to 0. Both check
// layerCount first, because a controller may have only the base layer.
constexpr int kHandLayer = 1;
constexpr float kFireOffset = 0.03f;
constexpr float kAimFireOffset = 0.02f;
constexpr float kFireCrossFade = 0.025f;
constexpr float kHideCrossFade = 0.25f;
constexpr float kCancelCrossFade = 0.32f;
constexpr float kLegacyCrossFade = 0.2f;
constexpr float kHeadCrossFade = 0.2f;
constexpr float kRunCrossFade = 0.2f;
// Share of the running speed above which OnMovement blends into the Run state.
constexpr float kRunRatio = 0.55f;
// Used by both SplitReload and the ReloadSound event, so an inserted shell moves the head the same
// way on either path.
constexpr int kHeadInsert = 3;

float Length(const std::shared_ptr<engine::AnimationClip>& clip) {
    // A missing clip counts as 0 seconds, so waits and sums built on it still work.
    return clip ? clip->length() : 0.0f;
}

// A speed of 0 (or nonsense) in the editor data must not turn a length into infinity.
float Over(float length, float speed) {
    // A 1.2 second clip at speed 1.5 lasts 0.8 seconds. The comparison is also false for NaN,
    // which therefore gives 0.
    return speed > 0.0f && std::isfinite(speed) ? length / speed : 0.0f;
}

bool Has(WeaponAnimationFlags flags, WeaponAnimationFlags bit) {
    const auto b = static_cast<std::int32_t>(bit);
    // Every bit of the tested flag must be set, not just one of them.
    return (static_cast<std::int32_t>(flags) & b) == b;
}
}  // namespace

void kx_WeaponAnimation::Awake() {
    kx_WeaponAnimationBase::Awake();
    if (kx_Gun* gun = ParentGun()) weaponType_ = gun->Info().Type;
    gunManager_.Reset(GetComponentInParent<kx_GunManagerBase>(true));
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    // An existing source keeps its settings; only one added here has play on awake switched off.
    if (!source) {
        source = gameObject()->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
    }
    audio_.Reset(source);
    // The strings are the names by which clip events find their handlers, so renaming one cuts off
    // the clips that use it.
    engine::AddAnimationEventHandler(this, "PlayParticle", [this](int i) { PlayParticle(i); });
    engine::AddAnimationEventHandler(this, "StopParticle", [this](int i) { StopParticle(i); });
    engine::AddAnimationEventHandler(this, "FireAudio", [this] { FireAudio(); });
    engine::AddAnimationEventHandler(this, "ReloadSound", [this](int phase) { ReloadSound(phase); });
    engine::AddAnimationEventHandler(this, "PlayHeadAnimation",
                                     [this](const std::string& name) { PlayHeadAnimation(name); });
    engine::AddAnimationEventHandler(this, "PlayHeadShake", [this] { PlayHeadShake(); });
    engine::AddAnimationEventHandler(this, "ThrowProjectile", [this] { ThrowProjectile(); });
    engine::AddAnimationEventHandler(this, "DrawWeapon", [this] { DrawWeapon(); });
}

void kx_WeaponAnimation::OnEnable() {
    kx_WeaponAnimationBase::OnEnable();
    if (m_AnimationType == AnimationType::Animation) {
        if (engine::Animation* player = legacy()) player->SetWrapMode(engine::WrapMode::Once);
    }
}

// Looked up on first use and again whenever the reference is empty, so it works before Awake and
// after the gun is gone.
kx_Gun* kx_WeaponAnimation::ParentGun() {
    if (!parentGun_) parentGun_.Reset(GetComponentInParent<kx_Gun>(true));
    return parentGun_.Get();
}

// Replaces the gun found among the parents and updates the cached type with it, since PlayFire
// reads weaponType_ and not the gun. Passing null clears the reference but keeps the last type,
// and the next ParentGun call searches the parents again.
void kx_WeaponAnimation::SetParentGun(kx_Gun* gun) {
    parentGun_.Reset(gun);
    if (gun) weaponType_ = gun->Info().Type;
}

engine::Animator* kx_WeaponAnimation::animator() {
    if (!animator_) animator_.Reset(GetComponent<engine::Animator>());
    return animator_.Get();
}

engine::Animation* kx_WeaponAnimation::legacy() {
    if (!legacy_) legacy_.Reset(GetComponent<engine::Animation>());
    return legacy_.Get();
}

// Returns false when nothing was played, which lets callers report a length of 0 instead of making
// the weapon wait for a clip that never ran.
bool kx_WeaponAnimation::PlayLegacy(const std::shared_ptr<engine::AnimationClip>& clip, float speed,
                                    bool crossFade, float fade, bool loop) {
    engine::Animation* player = legacy();
    if (!player || !clip) return false;
    // Clips are registered on demand under their own name. Two different clips sharing a name
    // would collide: the first one registered is the one that plays.
    if (!player->GetState(clip->name())) player->AddClip(clip, clip->name());
    engine::AnimationState* state = player->GetState(clip->name());
    if (!state) return false;
    state->SetWrapMode(loop ? engine::WrapMode::Loop : engine::WrapMode::Once);
    state->SetSpeed(speed);
    if (crossFade) {
        // The time is reset in both branches, so a clip that is requested again while still
        // running starts from its beginning.
        state->SetTime(0.0f);
        player->CrossFade(clip->name(), fade);
    } else {
        player->Rewind(clip->name());
        state->SetTime(0.0f);
        player->Play(clip->name());
    }
    return true;
}

// ---- fire ----

float kx_WeaponAnimation::PlayFire(WeaponAnimationFlags flags) {
    // The flags mean different things by type: grenades and knives look only at QuickFire, other
    // weapons only at Aiming.
    switch (weaponType_) {
        case GunType::Grenade:
            return GrenadeThrowAnimation(Has(flags, WeaponAnimationFlags::QuickFire));
        case GunType::Knife:
            return KnifeAnimation(Has(flags, WeaponAnimationFlags::QuickFire));
        default:
            return Has(flags, WeaponAnimationFlags::Aiming) ? AimFire() : Fire();
    }
}

float kx_WeaponAnimation::FireStateSpeed() {
    if (fireBlendMethod == FireBlendMethod::FireSpeed ||
        fireBlendMethod == FireBlendMethod::FireSpeedCrossFade)
        return FireSpeed;
    kx_Gun* gun = ParentGun();
    // A 0.8 second clip with a FireRate of 0.1 gives 0.8 * 0.5 / 0.1 = 4, so 0.4 seconds of the
    // clip pass between two shots. Without a gun or a positive rate, the plain FireSpeed is used.
    const float rate = gun ? gun->Info().FireRate : 0.0f;
    // The fire state spans half the clip per shot interval, so back-to-back shots blend.
    return rate > 0.0f ? Length(SoloFireClip) * 0.5f / rate : FireSpeed;
}

float kx_WeaponAnimation::FireWithState(std::string_view state, float offset,
                                        const std::shared_ptr<engine::AnimationClip>& clip) {
    engine::Animator* a = animator();
    if (!a) return 0.0f;
    // The speed parameter is set before the state starts, so the shot does not begin at the speed
    // left by an earlier one.
    a->SetFloat(Names::FireSpeed, FireStateSpeed());
    if (fireBlendMethod == FireBlendMethod::FireRateCrossFade ||
        fireBlendMethod == FireBlendMethod::FireSpeedCrossFade)
        a->CrossFade(state, kFireCrossFade, kBaseLayer, offset);
    else
        a->Play(state, kBaseLayer, offset);
    return Over(Length(clip), FireSpeed);
}

float kx_WeaponAnimation::Fire() {
    if (m_AnimationType == AnimationType::Animator)
        return FireWithState(Names::Fire, kFireOffset, SoloFireClip);
    if (FireAnimations.empty()) return 0.0f;
    const int count = static_cast<int>(FireAnimations.size());
    // The upper bound is exclusive, so the index stays within the list; the empty case has already
    // returned.
    const int i = engine::World::Require().random().Range(0, count);
    std::shared_ptr<engine::AnimationClip> clip = FireAnimations[static_cast<std::size_t>(i)];
    // An empty slot falls back to the first entry. If that is empty too, PlayLegacy refuses it and
    // the result is 0.
    if (!clip) clip = FireAnimations.front();
    if (!PlayLegacy(clip, FireSpeed, false)) return 0.0f;
    return Over(Length(clip), FireSpeed);
}

float kx_WeaponAnimation::AimFire() {
    if (m_AnimationType == AnimationType::Animator) {
        FireWithState(Names::AimFire, kAimFireOffset, FireAimAnimation);
        return Over(Length(FireAimAnimation), FireSpeed);
    }
    if (!PlayLegacy(FireAimAnimation, FireSpeed, false)) return 0.0f;
    return Over(Length(FireAimAnimation), FireSpeed);
}

float kx_WeaponAnimation::KnifeAnimation(bool quick) {
    if (m_AnimationType == AnimationType::Animator) {
        engine::Animator* a = animator();
        if (!a) return 0.0f;
        a->SetFloat(Names::FireSpeed, FireSpeed);
        a->Play(quick ? Names::QuickFire : Names::Fire, kBaseLayer, 0.0f);
        return SoloFireClip ? Over(Length(SoloFireClip), FireSpeed) : FireSpeed;
    }
    // The legacy knife needs FireAimAnimation even for a quick stab; QuickFireAnim only replaces
    // it when it is set.
    if (!FireAimAnimation) return 0.0f;
    const std::shared_ptr<engine::AnimationClip>& clip =
        quick && QuickFireAnim ? QuickFireAnim : FireAimAnimation;
    if (!PlayLegacy(clip, FireSpeed, false)) return 0.0f;
    return Over(Length(clip), FireSpeed);
}

float kx_WeaponAnimation::GrenadeThrowAnimation(bool quick) {
    if (quick) {
        StartCoroutine(QuickThrow());
        // The coroutine draws first and throws afterwards, so the time covers both. A 0.6 second
        // draw at speed 1 and a 0.9 second throw at speed 1.5 give 0.6 + 0.6 = 1.2 seconds.
        return GetFireLenght() + Over(Length(DrawName), DrawSpeed);
    }
    if (m_AnimationType == AnimationType::Animation) return AimFire();
    engine::Animator* a = animator();
    if (!a) return 0.0f;
    a->SetFloat(Names::FireSpeed, FireSpeed);
    a->Play(Names::Fire, kBaseLayer, 0.0f);
    // Switches the hand layer off for the throw; the next DrawWeapon switches it back on.
    if (a->layerCount() > kHandLayer) a->SetLayerWeight(kHandLayer, 0.0f);
    const float length = Over(Length(SoloFireClip), FireSpeed);
    if (DrawAfterFire) {
        kx_Gun* gun = ParentGun();
        const float reload = gun ? gun->Info().ReloadTime : 0.0f;
        // The draw starts half its own length before throw and reload time are over. With a 0.8
        // second throw, a 1 second reload and a 0.6 second draw, it starts after 0.8 + 1 - 0.3 =
        // 1.5 seconds.
        StartCoroutine(DrawLater(length + reload - 0.5f * GetAnimationDuration(WeaponAnimationType::TakeIn)));
    }
    return length;
}

engine::Coroutine kx_WeaponAnimation::QuickThrow() {
    const float draw = DrawWeapon();
    co_await engine::WaitForSeconds(draw);
    AimFire();
}

engine::Coroutine kx_WeaponAnimation::DrawLater(float delay) {
    // The half draw subtracted by the caller can exceed throw and reload together, so a negative
    // delay becomes 0.
    co_await engine::WaitForSeconds(std::max(0.0f, delay));
    DrawWeapon();
}

float kx_WeaponAnimation::GetFireLenght() const {
    return Over(Length(FireAimAnimation), FireSpeed);
}

// ---- draw and put away ----

float kx_WeaponAnimation::DrawWeapon() {
    // An inactive weapon or a missing draw clip gives 0, so QuickThrow goes on to the throw
    // without a draw delay.
    if (!DrawName || !gameObject()->activeInHierarchy()) return 0.0f;
    if (m_AnimationType == AnimationType::Animator) {
        engine::Animator* a = animator();
        if (!a) return 0.0f;
        a->SetFloat(Names::DrawSpeed, DrawSpeed);
        a->Play(Names::Draw, kBaseLayer, 0.0f);
        if (a->layerCount() > kHandLayer) a->SetLayerWeight(kHandLayer, 1.0f);
    } else if (!PlayLegacy(DrawName, DrawSpeed, false)) {
        return 0.0f;
    }
    return Over(Length(DrawName), DrawSpeed);
}

float kx_WeaponAnimation::HideWeapon() {
    if (m_AnimationType == AnimationType::Animator) {
        if (engine::Animator* a = animator()) {
            a->SetFloat(Names::HideSpeed, HideSpeed);
            a->CrossFade(Names::Hide, kHideCrossFade);
        }
    } else if (!PlayLegacy(TakeOut, HideSpeed, false)) {
        return 0.0f;
    }
    return Over(Length(TakeOut), HideSpeed);
}

// ---- reload ----

void kx_WeaponAnimation::PlayReload(float time, const std::vector<float>& data, WeaponAnimationFlags flags) {
    if (Has(flags, WeaponAnimationFlags::SplitReload)) {
        // The first element of data carries the shell count as a float. It is cut to a whole
        // number, 2.9 becoming 2, while negative, non-finite or absent values become 0.
        const float shells = data.empty() ? 0.0f : data[0];
        const int n = std::isfinite(shells) ? std::max(0, static_cast<int>(shells)) : 0;
        StartCoroutine(SplitReload(n));
        return;
    }
    Reload(time);
}

void kx_WeaponAnimation::Reload(float time) {
    // Written as a negated comparison so that NaN is rejected along with 0 and negative times,
    // before the division below.
    if (!ReloadName || !(time > 0.0f)) return;
    // Fits the clip to the requested time: a 3 second clip for a 2 second reload plays at 1.5.
    const float speed = Length(ReloadName) / time;
    if (m_AnimationType == AnimationType::Animator) {
        if (engine::Animator* a = animator()) {
            a->SetFloat(Names::ReloadSpeed, speed);
            a->Play(Names::Reload, kBaseLayer, 0.0f);
        }
        return;
    }
    if (engine::Animation* player = legacy()) player->Stop(ReloadName->name());
    PlayLegacy(ReloadName, speed, false);
}

// Each shell is added once its insert has played, so a cancel after a shell keeps that shell.
engine::Coroutine kx_WeaponAnimation::SplitReload(int shells) {
    kx_Gun* gun = ParentGun();
    if (!gun) co_return;
    // The gun can disappear while the coroutine waits, so it is held through a reference that is
    // tested again after the waits in the loop and before finishing.
    engine::Ref<kx_Gun> keep(gun);
    // Clears a cancel left from before this reload, which would otherwise end it after its first
    // shell.
    cancelReload_ = false;
    const bool animated = m_AnimationType == AnimationType::Animator;
    engine::Animator* a = animated ? animator() : nullptr;
    if (a) {
        a->SetSpeed(1.0f);
        a->Play(Names::StartReload, kBaseLayer, 0.0f);
    } else if (!animated) {
        PlayLegacy(StartReloadAnim, 1.0f, true, kLegacyCrossFade);
    }
    gun->PlayReloadAudio(0);
    co_await engine::WaitForSeconds(Length(StartReloadAnim));

    for (int i = 0; i < shells; ++i) {
        if (!keep) co_return;
        float wait = Over(Length(InsertAnim), InsertSpeed);
        if (a) {
            a->SetFloat(Names::ReloadSpeed, InsertSpeed);
            a->Play(Names::Insert, kBaseLayer, 0.0f);
        } else if (!animated && InsertAnim) {
            // On the legacy system InsertSpeed works as the insert's duration: a 0.9 second clip
            // with InsertSpeed 0.6 plays at 1.5 and the wait becomes 0.9 / 1.5 = 0.6 seconds. The
            // Animator path uses the same value as a speed factor.
            const float speed = Over(Length(InsertAnim), InsertSpeed);
            PlayLegacy(InsertAnim, speed, true, kLegacyCrossFade, true);
            wait = Over(Length(InsertAnim), speed);
        }
        if (kx_GunManagerBase* manager = gunManager_.Get()) manager->HeadAnimation(kHeadInsert, 0.0f);
        keep->PlayReloadAudio(1);
        co_await engine::WaitForSeconds(wait);
        if (!keep) co_return;
        keep->AddBullet(1);
        // The cancel is looked at only here, after a shell has gone in. One requested during the
        // opening clip or in the middle of an insert therefore still lets that shell be loaded.
        if (cancelReload_) {
            if (a)
                a->CrossFade(Names::EndReload, kCancelCrossFade, kBaseLayer);
            else if (!animated)
                PlayLegacy(AfterReloadAnim, 1.0f, true, kLegacyCrossFade);
            co_await engine::WaitForSeconds(Length(AfterReloadAnim));
            // A cancelled reload also goes through FinishReload, after the closing clip, so the
            // gun is told about the end on both paths.
            if (keep) keep->FinishReload();
            cancelReload_ = false;
            co_return;
        }
    }
    if (a)
        a->Play(Names::EndReload, kBaseLayer, 0.0f);
    else if (!animated)
        PlayLegacy(AfterReloadAnim, 1.0f, true, kLegacyCrossFade);
    keep->PlayReloadAudio(2);
    co_await engine::WaitForSeconds(Length(AfterReloadAnim));
    if (keep) keep->FinishReload();
}

void kx_WeaponAnimation::CancelAnimation(WeaponAnimationType type) {
    // Only raises a flag that SplitReload reads between shells. Other types are ignored, and a
    // reload started by Reload(time) does not react to it.
    if (type == WeaponAnimationType::Reload) cancelReload_ = true;
}

float kx_WeaponAnimation::GetAnimationDuration(WeaponAnimationType type, const std::vector<float>& data) {
    switch (type) {
        case WeaponAnimationType::TakeIn:
            return Over(Length(DrawName), DrawSpeed);
        case WeaponAnimationType::TakeOut:
            return Over(Length(TakeOut), HideSpeed);
        case WeaponAnimationType::Fire:
            return GetFireLenght();
        case WeaponAnimationType::AimFire:
            return Over(Length(FireAimAnimation), FireSpeed);
        case WeaponAnimationType::Reload: {
            kx_Gun* gun = ParentGun();
            // A magazine goes in over the weapon's reload time, as Reload(time) plays it.
            if (gun && gun->reloadPer == ReloadPer::Magazine) return gun->ReloadTime();
            const float shells = !data.empty() && std::isfinite(data[0]) ? std::max(0.0f, data[0]) : 0.0f;
            // Mirrors the phases of SplitReload: four shells at 0.5 seconds each, with a 0.4
            // second opening and a 0.6 second closing clip, give 3 seconds.
            return Over(Length(InsertAnim), InsertSpeed) * shells + Length(StartReloadAnim) +
                   Length(AfterReloadAnim);
        }
    }
    return 0.0f;
}

// ---- movement ----

void kx_WeaponAnimation::OnMovement(PlayerState state) {
    if (!AnimatedMovements) return;
    engine::Animator* a = animator();
    kx_Gun* gun = ParentGun();
    kx_PlayerReferences* references = gun ? gun->playerReferences() : nullptr;
    kx_FirstPersonControllerBase* controller = references ? references->firstPersonController.Get() : nullptr;
    if (!a || !controller) return;
    const float running = controller->GetSpeedOnState(PlayerState::Running, true);
    // Velocity as a share of the running speed, with 0 when that speed is not positive. Moving at
    // 6 with a running speed of 10 gives 0.6, which is above kRunRatio and starts the Run blend.
    const float ratio = running > 0.0f ? controller->VelocityMagnitude() / running : 0.0f;
    a->SetFloat(Names::Speed, ratio);
    a->SetInteger(Names::PlayerState, static_cast<int>(state));
    // The gun needs no null check here, because the controller tested above can only be reached
    // through it.
    const GunType type = gun->WeaponType();
    if (ratio > kRunRatio && gun->FPState != PlayerFPState::Reloading && type != GunType::Knife &&
        type != GunType::Grenade)
        a->CrossFade(Names::Run, kRunCrossFade);
}

// ---- clip events ----

void kx_WeaponAnimation::PlayParticle(int index) {
    // The index comes from a clip event and may not fit this weapon's list, so an out-of-range
    // value is ignored.
    if (index < 0 || index >= static_cast<int>(Particles.size())) return;
    if (engine::ParticleSystem* p = Particles[static_cast<std::size_t>(index)].Get())
        p->SetEmissionRate(ParticleRate);
}

void kx_WeaponAnimation::StopParticle(int index) {
    if (index < 0 || index >= static_cast<int>(Particles.size())) return;
    if (engine::ParticleSystem* p = Particles[static_cast<std::size_t>(index)].Get())
        p->SetEmissionRate(0.0f);
}

void kx_WeaponAnimation::FireAudio() {
    engine::AudioSource* source = audio_.Get();
    if (!source || !m_Fire) return;
    source->SetClip(m_Fire);
    // A random pitch between 1 and 1.5 makes successive shots sound different.
    source->SetPitch(engine::World::Require().random().Range(1.0f, 1.5f));
    source->Play();
}

void kx_WeaponAnimation::ReloadSound(int phase) {
    engine::AudioSource* source = audio_.Get();
    if (!source) return;
    std::shared_ptr<engine::AudioClip> clip;
    switch (phase) {
        case 0:
            clip = Reload_1;
            break;
        case 1:
            clip = Reload_2;
            // The head moves even if no clip is set for this phase, since the missing clip is only
            // checked after the switch.
            if (kx_GunManagerBase* manager = gunManager_.Get()) manager->HeadAnimation(kHeadInsert, 0.0f);
            break;
        case 2:
            clip = Reload_3;
            break;
        default:
            return;
    }
    if (!clip) return;
    source->SetClip(clip);
    source->Play();
}

void kx_WeaponAnimation::PlayHeadAnimation(const std::string& name) {
    kx_GunManagerBase* manager = gunManager_.Get();
    engine::Animator* head = manager ? manager->HeadAnimator() : nullptr;
    if (!head) return;
    const engine::AnimatorStateInfo info = head->GetCurrentAnimatorStateInfo(kBaseLayer);
    // A normalized time up to 1 means the current state is still in its first pass, so the new one
    // is blended in; once that pass is over and no transition runs, it starts at once.
    if (info.normalizedTime <= 1.0f || head->IsInTransition(kBaseLayer))
        head->CrossFade(name, kHeadCrossFade, kBaseLayer);
    else
        head->Play(name, kBaseLayer, 0.0f);
}

void kx_WeaponAnimation::PlayHeadShake() {
    kx_GunManagerBase* manager = gunManager_.Get();
    if (engine::Animator* head = manager ? manager->HeadAnimator() : nullptr)
        head->Play(Names::HeadShake, kBaseLayer);
}

void kx_WeaponAnimation::ThrowProjectile() {
    // The clip event, not the start of the fire animation, triggers the throw here, so its
    // position in the clip sets the moment of release.
    if (kx_Gun* gun = ParentGun()) gun->StartThrowGrenade(false, false);
}
