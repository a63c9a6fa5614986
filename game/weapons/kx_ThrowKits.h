// kx_ThrowKits: the local player's supply-drop callers: a few throws per life, the kit by player class.
#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "game/core/GameEnums.h"
#include "game/core/kx_Behaviour.h"

namespace engine {
class AudioClip;
}
class kx_PlayerReferences;

class kx_ThrowKits : public Zarn::Internal::kx_Behaviour {
public:
    int AmountOfKits = 3;
    float ForceImpulse = 500.0f;
    float CallDelay = 1.4f;
    float dropInstanceDistance = 1.0f;
    std::string DropCallerPrefab;  // template with a kx_DropCallerBase and a rigid body
    std::shared_ptr<engine::AudioClip> SpawnSound;

    void Start() override;
    void OnUpdate() override;

    // Throws one caller when a kit is left and a caller template is set.
    void DispatchThrow();
    void AddKits(int count) { kitsLeft_ += count; }
    int kitsLeft() const { return kitsLeft_; }
    PlayerClass CurrentPlayerClass() const { return currentPlayerClass_; }
    void SetCurrentPlayerClass(PlayerClass value) { currentPlayerClass_ = value; }

    // The drop a class calls in: 1 for Assault and Recon, 0 for Support and Engineer.
    static int KitOf(PlayerClass playerClass);

private:
    kx_PlayerReferences* References();

    PlayerClass currentPlayerClass_ = PlayerClass::Assault;
    int kitsLeft_ = 0;
    engine::Ref<kx_PlayerReferences> references_;
};
