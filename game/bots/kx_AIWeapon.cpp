// kx_AIWeapon: the weapon definition look-up.
#include "game/bots/kx_AIWeapon.h"

#include "game/core/kx_GameData.h"
#include "game/core/kx_GunInfo.h"

namespace Zarn::Runtime::AI {

const kx_GunInfo* kx_AIWeapon::Info() {
    if (!looked_) {
        kx_GameData* data = kx_GameData::Instance();
        info_ = data ? data->GetWeapon(GunID) : nullptr;
        // Only a found definition ends the look-up; without game data or a matching GunID, the
        // next call tries again.
        looked_ = info_ != nullptr;
    }
    return info_;
}

}  // namespace Zarn::Runtime::AI
