// kx_GunInfo: reads the record from authored content; a bad field keeps its default.
#include "game/core/kx_GunInfo.h"

#include "game/core/LenientJsonFields.h"

std::shared_ptr<kx_GunInfo> kx_GunInfo::FromJson(const nlohmann::json& content) {
    auto info = std::make_shared<kx_GunInfo>();
    Zarn::Internal::LenientJsonFields f(content, "kx_GunInfo");
    f.Read("Name", info->Name);
    f.Read("Type", info->Type);
    f.Read("Active", info->Active);
    f.Read("Damage", info->Damage);
    f.Read("FireRate", info->FireRate);
    f.Read("ReloadTime", info->ReloadTime);
    f.Read("Range", info->Range);
    f.Read("Accuracy", info->Accuracy);
    f.Read("Weight", info->Weight);
    f.Read("Unlockability", info->Unlockability);
    f.Read("PickUpPrefab", info->PickUpPrefab);
    f.Read("GunIcon", info->GunIcon);
    return info;
}
