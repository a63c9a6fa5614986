// ZarnItemUnlockability: reads the record from authored content; a bad field keeps its default.
#include "game/core/ZarnItemUnlockability.h"

#include "game/core/LenientJsonFields.h"

namespace Zarn::Internal::Structures {

std::shared_ptr<ZarnItemUnlockability> ZarnItemUnlockability::FromJson(const nlohmann::json& content) {
    auto u = std::make_shared<ZarnItemUnlockability>();
    LenientJsonFields f(content, "ZarnItemUnlockability");
    f.Read("UnlockMethod", u->UnlockMethod);
    f.Read("ItemType", u->ItemType);
    f.Read("Price", u->Price);
    f.Read("UnlockAtLevel", u->UnlockAtLevel);
    f.Read("NoAllowedCoins", u->NoAllowedCoins);
    return u;
}

}  // namespace Zarn::Internal::Structures
