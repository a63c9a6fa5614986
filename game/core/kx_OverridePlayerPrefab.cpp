// kx_OverridePlayerPrefab: the per-team template choice with the configuration's templates as fall-back.
#include "game/core/kx_OverridePlayerPrefab.h"

#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"

// Chooses a character template per team, preferring the map's own entry and falling back to the
// configuration, or to an empty name without one. On waking, the component hands itself to the
// match manager, if there is one.
std::string kx_OverridePlayerPrefab::GetPlayerForTeam(Team team) const {
    const bool second = team == Team::Team2;
    const std::string& chosen = second ? Team2Player : Team1Player;
    if (!chosen.empty()) return chosen;
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return {};
    return second ? data->Player2 : data->Player1;
}

void kx_OverridePlayerPrefab::Awake() {
    if (kx_GameManager* manager = kx_GameManager::Instance()) manager->SetOverridePlayerPrefab(this);
}
