// kx_PlayerReferences: the hub's cached look-ups and what it forwards to the character's components.
#include "game/player/kx_PlayerReferences.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/kx_GameManager.h"
#include "game/player/kx_PlayerAnimationsBase.h"
#include "game/player/kx_PlayerHealthManagerBase.h"
#include "game/player/kx_PlayerIKBase.h"
#include "game/player/kx_PlayerSettingsBase.h"
#include "net/NetworkView.h"

// Looked up on first use and kept; the position and rotation getters below all go through it.
engine::Transform* kx_PlayerReferences::Transform() {
    if (!cachedTransform_) cachedTransform_.Reset(transform());
    return cachedTransform_.Get();
}

engine::Vec3 kx_PlayerReferences::Position() {
    return Transform()->position();
}

engine::Vec3 kx_PlayerReferences::LocalPosition() {
    return Transform()->localPosition();
}

engine::Quat kx_PlayerReferences::Rotation() {
    return Transform()->rotation();
}

engine::Quat kx_PlayerReferences::LocalRotation() {
    return Transform()->localRotation();
}

// Returns the cached colliders that still exist and searches the children again only when none is
// left. If 12 were cached and 3 have been destroyed, the caller gets the other 9 without a new
// search.
std::vector<engine::Collider*> kx_PlayerReferences::AllColliders() {
    std::vector<engine::Collider*> live;
    for (const auto& collider : allColliders_) {
        if (collider) live.push_back(collider.Get());
    }
    if (live.empty()) {
        live = gameObject()->GetComponentsInChildren<engine::Collider>();
        allColliders_.assign(live.begin(), live.end());
    }
    return live;
}

// Sets every pairing of the given colliders with the character's own; null entries are skipped.
// Passing false for ignore turns the same pairs back on.
void kx_PlayerReferences::IgnoreColliders(const std::vector<engine::Collider*>& colliders, bool ignore) {
    const std::vector<engine::Collider*> own = AllColliders();
    for (engine::Collider* other : colliders) {
        if (!other) continue;
        for (engine::Collider* mine : own) engine::Physics::IgnoreCollision(other, mine, ignore);
    }
}

Team kx_PlayerReferences::PlayerTeam() {
    return playerSettings ? playerSettings->PlayerTeam : Team::None;
}

// Bots aim at the character's own transform until a target is set, and again once it is set to
// null.
engine::Transform* kx_PlayerReferences::BotAimTarget() {
    return m_botAimTarget ? m_botAimTarget.Get() : Transform();
}

void kx_PlayerReferences::SetBotAimTarget(engine::Transform* target) {
    m_botAimTarget.Reset(target);
}

engine::Animator* kx_PlayerReferences::PlayerAnimator() {
    // An animator given through SetPlayerAnimator takes precedence; the one from playerAnimations
    // is fetched only while none is held.
    if (!m_playerAnimator && playerAnimations) m_playerAnimator.Reset(playerAnimations->Animator());
    return m_playerAnimator.Get();
}

void kx_PlayerReferences::SetPlayerAnimator(engine::Animator* animator) {
    m_playerAnimator.Reset(animator);
}

// A character without a health manager counts as alive.
bool kx_PlayerReferences::IsDeath() {
    return playerHealthManager && playerHealthManager->IsDeath();
}

// Here -1 means not read yet. The camera is asked once, so if the first call sees 60 and the view
// later zooms to 40, this still returns 60. Without a camera the caller gets -1 and the next call
// tries again.
float kx_PlayerReferences::DefaultCameraFOV() {
    if (defaultCameraFOV_ == -1.0f && playerCamera) defaultCameraFOV_ = playerCamera->fieldOfView();
    return defaultCameraFOV_;
}

void kx_PlayerReferences::SetDefaultCameraFOV(float fov) {
    defaultCameraFOV_ = fov;
}

// Without a network view the view ID is 0, whereas the actor number below is -1.
int kx_PlayerReferences::ViewID() {
    return netView ? netView->ViewID() : 0;
}

int kx_PlayerReferences::ActorNumber() {
    return netView ? netView->OwnerActor() : -1;
}

engine::GameObject* kx_PlayerReferences::LocalPlayerObjects() {
    return playerSettings ? playerSettings->LocalObjects.Get() : nullptr;
}

engine::GameObject* kx_PlayerReferences::RemotePlayerObjects() {
    return playerSettings ? playerSettings->RemoteObjects.Get() : nullptr;
}

engine::Transform* kx_PlayerReferences::PlayerCameraTransform() {
    if (!cameraTransform_ && playerCamera) cameraTransform_.Reset(playerCamera->transform());
    return cameraTransform_.Get();
}

// Needs playerAnimations even when the result is cached, so it returns null once that component is
// gone, as after kx_PlayerRagdoll releases the body. The search includes inactive children.
kx_PlayerIKBase* kx_PlayerReferences::playerIK() {
    if (!playerAnimations) return nullptr;
    if (!playerIK_) playerIK_.Reset(playerAnimations->GetComponentInChildren<kx_PlayerIKBase>(true));
    return playerIK_.Get();
}

// Null when there is no manager, when it holds no local player, or when its references object is
// of another type, so callers must check.
kx_PlayerReferences* kx_PlayerReferences::LocalPlayer() {
    const kx_GameManager* manager = kx_GameManager::Instance();
    return manager ? dynamic_cast<kx_PlayerReferences*>(manager->LocalPlayerReferences()) : nullptr;
}

kx_PlayerHealthManagerBase* kx_PlayerReferences::HealthManager() {
    return playerHealthManager.Get();
}

kx_PlayerSettingsBase* kx_PlayerReferences::Settings() {
    return playerSettings.Get();
}
