// GameModeSettings: reads the record from authored content; a bad field keeps its default.
#include "game/core/GameModeSettings.h"

#include "game/core/LenientJsonFields.h"

// Starts from a record holding the defaults declared in the class and overwrites it field by field
// from the content, returning a new shared record on each call. The keys match the member names
// exactly, including their mixed capitalisation, so renaming a key here stops existing content
// from setting that field.
std::shared_ptr<GameModeSettings> GameModeSettings::FromJson(const nlohmann::json& content) {
    auto s = std::make_shared<GameModeSettings>();
    Zarn::Internal::LenientJsonFields f(content, "GameModeSettings");
    f.Read("ModeName", s->ModeName);
    f.Read("gameMode", s->gameMode);
    f.Read("isEnabled", s->isEnabled);
    f.Read("supportBots", s->supportBots);
    f.Read("AutoTeamSelection", s->AutoTeamSelection);
    f.Read("RequiredPlayersToStart", s->RequiredPlayersToStart);
    f.Read("onRoundStartedSpawn", s->onRoundStartedSpawn);
    f.Read("onPlayerDie", s->onPlayerDie);
    f.Read("RoundModeAllowed", s->RoundModeAllowed);
    f.Read("GoalName", s->GoalName);
    f.Read("allowedPickupWeapons", s->allowedPickupWeapons);
    f.Read("maxPlayers", s->maxPlayers);
    f.Read("GameGoalsOptions", s->GameGoalsOptions);
    f.Read("timeLimits", s->timeLimits);
    return s;
}
