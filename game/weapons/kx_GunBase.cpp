// kx_GunBase: the weapon definition look-up and the ammunition event.
#include "game/weapons/kx_GunBase.h"

#include "engine/Log.h"
#include "game/core/EventHub.h"
#include "game/core/kx_GameData.h"

// Supplies the weapon's definition and publishes its ammunition count. Info hands out a reference
// to the kept copy, so ResetInfo invalidates it; SetbulletsLeft stores the value before raising
// the event, so listeners reading the count find the new one.
kx_GunInfo& kx_GunBase::Info() {
    if (!info_) {
        kx_GameData* data = kx_GameData::Instance();
        kx_GunInfo* found = data ? data->GetWeapon(GunID) : nullptr;
        if (found) {
            info_ = *found;
        } else {
            engine::Log::Warning(
                engine::Str("No weapon definition for gun id ", GunID, "; defaults are used."));
            info_.emplace();
        }
    }
    return *info_;
}

void kx_GunBase::SetbulletsLeft(int value) {
    bulletsLeft_ = value;
    EventHub::RaiseLocalAmmoChanged(value);
}
