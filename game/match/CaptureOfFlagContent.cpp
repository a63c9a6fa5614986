// CaptureOfFlagContent: the capture of flag objects of the match scene: the mode, its panel and the
// two flags.
#include "game/match/CaptureOfFlagContent.h"

#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/core/MapLayout.h"
#include "game/match/kx_CaptureOfFlag.h"
#include "game/match/kx_CaptureOfFlagUI.h"
#include "game/match/kx_GameModeObject.h"

namespace Zarn::Content {

namespace {
// Builds the object tree of the capture of flag mode from a map's layout. One root object carries
// the mode tag, the panel's component and the mode logic, with the score panel and the flags as
// its children. Each flag's place is looked up first, and the finished parts are then handed to
// the components that refer to them.
constexpr std::string_view kPanelName = "Score Panel";

engine::GameObject* CreateChild(engine::World& world, std::string name, engine::Transform* parent) {
    engine::GameObject* object = world.CreateGameObject(std::move(name));
    object->transform()->SetParent(parent, false);
    return object;
}

engine::ui::Text* CreateText(engine::World& world, std::string name, engine::Transform* parent) {
    return CreateChild(world, std::move(name), parent)->AddComponent<engine::ui::Text>();
}

// Prefers the map's own flag entry and otherwise uses the team's first usable base, so a section
// that lacks one team still gets that flag from a base.
std::optional<engine::Vec3> FlagHome(const MapLayout& map, Team team) {
    if (map.captureOfFlag) {
        if (const MapLayout::CaptureOfFlag::Flag* flag = map.captureOfFlag->FlagOf(team))
            return MapLayout::ToVec3(flag->position);
    }
    for (const MapLayout::Base& base : map.bases) {
        if (base.team != team || !MapLayout::Usable(base)) continue;
        engine::Vec3 at = MapLayout::ToVec3(base.center);
        // Lowers the point from the middle of the base volume to its floor: a center y of 3 with a
        // height of 4 gives 1.
        at.y -= MapLayout::ToVec3(base.size).y * 0.5f;
        return at;
    }
    return std::nullopt;
}
}  // namespace

void BuildCaptureOfFlag(engine::World& world, const MapLayout& map) {
    engine::GameObject* object = world.CreateGameObject(std::string(kCaptureOfFlagObjectName));
    object->AddComponent<kx_GameModeObject>()->m_GameMode = GameMode::CTF;
    engine::GameObject* panel = CreateChild(world, std::string(kPanelName), object->transform());
    // The panel starts hidden, with its texts created beneath it.
    panel->SetActive(false);
    auto* ui = object->AddComponent<kx_CaptureOfFlagUI>();
    ui->Content.Reset(panel);
    ui->Team1ScoreText.Reset(CreateText(world, "Team1 Score", panel->transform()));
    ui->Team2ScoreText.Reset(CreateText(world, "Team2 Score", panel->transform()));
    ui->FlagImg1.Reset(CreateText(world, "Team1 Flag State", panel->transform()));
    ui->FlagImg2.Reset(CreateText(world, "Team2 Flag State", panel->transform()));

    auto* mode = object->AddComponent<kx_CaptureOfFlag>();
    for (Team team : {Team::Team1, Team::Team2}) {
        const std::optional<engine::Vec3> home = FlagHome(map, team);
        if (!home) {
            engine::Log::Warning(engine::Str(map.name, kMapWithoutFlagLog, EnumToString(team), "."));
            // Only this team goes without a flag: its reference in the mode stays unset, and the
            // loop still handles the other team.
            continue;
        }
        engine::GameObject* flagObject =
            CreateChild(world, engine::Str(EnumToString(team), kFlagNameSuffix), object->transform());
        flagObject->transform()->SetPosition(*home);
        auto* flag = flagObject->AddComponent<kx_FlagPoint>();
        flag->flagTeam = team;
        // Without a section in the map, the flag keeps the component's own return time.
        if (map.captureOfFlag) flag->ReturnTime = map.captureOfFlag->returnTime;
        (team == Team::Team1 ? mode->Team1Flag : mode->Team2Flag).Reset(flag);
    }
}

}  // namespace Zarn::Content
