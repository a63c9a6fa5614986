// kx_GunPickUp and kx_GunPickUpBase: a weapon in the level, entered, picked up with the interact key.
#include "game/weapons/kx_GunPickUp.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "game/core/GameModeSettings.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/settings/GameInput.h"

namespace {
// Lets the local player take a weapon from the level by standing in its trigger and pressing
// interact. Entering records the player as in range and registers this object as the manager's
// LastTrigger; OnUpdate then waits for the key, and PickUp hands the weapon to the manager. The
// match state and game mode are tested both on entering and on picking up.
constexpr std::string_view kLocalPlayerTag = "Player";
// A weapon just thrown cannot be walked into again at once.
constexpr float kTriggerArmDelay = 2.0f;

bool PickUpsAllowed(kx_NetHelper& self) {
    kx_GameManager* manager = kx_GameManager::Instance();
    if (manager && manager->GameMatchState == MatchState::Waiting) return false;
    const GameModeSettings* mode = PlayerPropertyExtensions::GetGameModeSettings(self.GetGameMode());
    // A mode without settings allows pick-ups, as does a missing game manager above.
    return !mode || mode->allowedPickupWeapons;
}
}  // namespace

const kx_GunInfo& kx_GunPickUpBase::GunInfo() {
    if (!looked_) {
        // Set before the lookup, so an unknown GunID is not searched for again. GunID must
        // therefore be final before the first call; a later change does not alter the result.
        looked_ = true;
        kx_GameData* data = kx_GameData::Instance();
        if (data && GunID >= 0 && GunID < static_cast<int>(data->AllWeapons.size()))
            info_ = data->AllWeapons[static_cast<std::size_t>(GunID)];
    }
    return info_;
}

void kx_GunPickUp::Start() {
    StartCoroutine(StartSequence());
}

engine::Coroutine kx_GunPickUp::StartSequence() {
    if (AutoDestroy) DestroyAfter(DestroyIn);
    if (m_DetectMode == DetectMode::Trigger) {
        PickupOnCollide = false;
        co_await engine::WaitForSeconds(kTriggerArmDelay);
        PickupOnCollide = true;
    }
}

void kx_GunPickUp::OnTriggerEnter(engine::Collider* other) {
    // An enter event that arrives during the arming delay is dropped and not replayed when the
    // delay ends.
    if (!PickupOnCollide || !other || !PickUpsAllowed(*this)) return;
    engine::GameObject* object = other->gameObject();
    if (!object->CompareTag(kLocalPlayerTag)) return;
    auto* references = object->GetComponentInParent<kx_PlayerReferences>(true);
    if (!references) return;
    inRange_ = true;
    player_.Reset(references);
    if (kx_GunPickUpManagerBase* manager = kx_GunPickUpManagerBase::Instance())
        manager->LastTrigger.Reset(this);
}

void kx_GunPickUp::OnTriggerExit(engine::Collider* other) {
    if (!inRange_ || !other || !other->gameObject()->CompareTag(kLocalPlayerTag)) return;
    inRange_ = false;
    player_.Reset(nullptr);
}

void kx_GunPickUp::OnUpdate() {
    if (!inRange_ || m_DetectMode != DetectMode::Trigger) return;
    kx_GunPickUpManagerBase* manager = kx_GunPickUpManagerBase::Instance();
    if (GameInput::Interact(PressType::Down) && manager && manager->LastTrigger.Get() == this) PickUp();
}

void kx_GunPickUp::OnDestroy() {
    inRange_ = false;
    kx_GunPickUpBase::OnDestroy();
}

void kx_GunPickUp::DestroyAfter(float seconds) {
    engine::GameObject* object = gameObject();
    Invoke("DestroyAfter", seconds, [object] { engine::World::Require().Destroy(object); });
}

void kx_GunPickUp::PickUp() {
    // Tested again because the match state may have changed since the player entered.
    if (!PickUpsAllowed(*this)) return;
    kx_GunPickUpManagerBase* manager = kx_GunPickUpManagerBase::Instance();
    if (!manager) return;
    // Without a manager the method has already returned, so onPickUp runs only after the request
    // was handed over. The object is not destroyed here.
    manager->SendPickUp({gameObject()->name(), GunID, Ammunition});
    if (onPickUp) onPickUp();
}
