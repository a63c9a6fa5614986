// kx_EquippedWeaponUIBase: the contract of the HUD's ammunition and equipped-weapon display.
#pragma once

#include <cstdint>

#include "game/core/SceneInstance.h"
#include "game/core/kx_Behaviour.h"

class kx_Gun;
enum class FireType : std::int32_t;

class kx_EquippedWeaponUIBase : public Zarn::Internal::kx_Behaviour {
public:
    static kx_EquippedWeaponUIBase* Instance() {
        return Zarn::Internal::SceneInstance<kx_EquippedWeaponUIBase>();
    }

    virtual void SetAmmoOf(kx_Gun* gun) = 0;
    virtual void SetFireType(FireType type) = 0;
};
