// kx_ThrowKits: the local player's supply-drop callers: a few throws per life, the kit by player class.
#include "game/weapons/kx_ThrowKits.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/kx_GameData.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/settings/GameInput.h"
#include "game/weapons/kx_DropCallerBase.h"

// Lets the player throw a limited number of drop callers. Start reads the player class and fills
// the kit count, OnUpdate turns the throw key into DispatchThrow unless the chat is open, and
// DispatchThrow creates the caller, passes it the kit number from KitOf and pushes it forward. The
// class is read at throw time, so SetCurrentPlayerClass affects the next throw.
int kx_ThrowKits::KitOf(PlayerClass playerClass) {
    return playerClass == PlayerClass::Assault || playerClass == PlayerClass::Recon ? 1 : 0;
}

kx_PlayerReferences* kx_ThrowKits::References() {
    if (!references_) references_.Reset(gameObject()->GetComponentInParent<kx_PlayerReferences>(true));
    return references_.Get();
}

void kx_ThrowKits::Start() {
    currentPlayerClass_ = PlayerPropertyExtensions::GetPlayerClass();
    // This overwrites the count, so AddKits has a lasting effect only after Start.
    kitsLeft_ = AmountOfKits;
}

void kx_ThrowKits::OnUpdate() {
    const kx_GameData* data = kx_GameData::Instance();
    if (data && data->isChating) return;
    if (GameInput::ThrowItem(PressType::Down)) DispatchThrow();
}

// The count is kept on the thrower's peer only; whoever acts on the called drop checks its sender.
void kx_ThrowKits::DispatchThrow() {
    if (kitsLeft_ <= 0 || DropCallerPrefab.empty()) return;
    kx_PlayerReferences* refs = References();
    engine::Camera* camera = refs ? refs->playerCamera.Get() : nullptr;
    const engine::Vec3 forward = camera ? camera->transform()->forward() : transform()->forward();
    // With forward (0, 0, 1), up (0, 1, 0) and a distance of 1, the caller appears at an offset of
    // (0, 1, 1) from this object.
    const engine::Vec3 position =
        transform()->position() + forward * dropInstanceDistance + transform()->up();
    engine::GameObject* caller =
        world().resources().Instantiate(DropCallerPrefab, position, engine::Quat::Identity());
    if (!caller) return;
    // The kit is spent only once the caller exists, so a failed creation costs nothing.
    --kitsLeft_;
    if (auto* drop = caller->GetComponent<kx_DropCallerBase>())
        drop->SetUp({KitOf(currentPlayerClass_), CallDelay});
    if (auto* body = caller->GetComponent<engine::Rigidbody>()) body->AddForce(forward * ForceImpulse);
    if (SpawnSound) engine::AudioSource::PlayClipAtPoint(SpawnSound, transform()->position(), 1.0f);
}
