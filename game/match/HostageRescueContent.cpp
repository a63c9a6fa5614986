// HostageRescueContent: the hostage template and the hostage rescue objects of the match scene.
#include "game/match/HostageRescueContent.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Text.h"
#include "game/core/MapLayout.h"
#include "game/match/kx_GameModeObject.h"
#include "game/match/kx_HostagePoint.h"
#include "game/match/kx_RescueHostages.h"
#include "game/match/kx_RescueHostagesUiController.h"

namespace Zarn::Content {

namespace {
// Supplies hostage rescue in two independent steps: a registered builder that makes a hostage when
// the template is used, and a one-off build of the mode object with its counter panel. The mode
// object carries the mode tag, the UI controller and the rescue logic, and the map's areas are
// copied into the logic as plain numbers and corner boxes.
constexpr std::string_view kHostagePanelName = "Score Panel";

engine::GameObject* BuildHostage(engine::World& world) {
    engine::GameObject* hostage = world.CreateGameObject(std::string(kHostageTemplateName));
    hostage->SetLayer(engine::Physics::IgnoreRaycastLayer);  // shots and ground searches pass through
    auto* touch = hostage->AddComponent<engine::SphereCollider>();
    touch->SetRadius(kHostageTouchRadius);
    touch->SetIsTrigger(true);
    hostage->AddComponent<kx_HostagePoint>();
    return hostage;
}

// Turns a centre and a full size into two opposite corners. Centre (10, 0, 5) with size (4, 2, 6)
// gives min (8, -1, 2) and max (12, 1, 8). A negative size would swap the corners on that axis.
void Box(const std::vector<float>& center, const std::vector<float>& size, engine::Vec3& min,
         engine::Vec3& max) {
    const engine::Vec3 c = MapLayout::ToVec3(center);
    const engine::Vec3 half = MapLayout::ToVec3(size) * 0.5f;
    min = c - half;
    max = c + half;
}
}  // namespace

void RegisterHostageTemplate(engine::World& world) {
    // Passes the builder itself, without calling it, so registering creates no hostage in the
    // scene.
    world.resources().RegisterTemplate(std::string(kHostageTemplateName), BuildHostage);
}

void BuildHostageRescue(engine::World& world, const MapLayout& map) {
    engine::GameObject* object = world.CreateGameObject(std::string(kHostageRescueObjectName));
    object->AddComponent<kx_GameModeObject>()->m_GameMode = GameMode::RH;
    engine::GameObject* panel = world.CreateGameObject(std::string(kHostagePanelName));
    panel->transform()->SetParent(object->transform(), false);
    // Just the panel is switched off. The controller sits on the parent object and reaches the
    // panel through Content.
    panel->SetActive(false);
    auto* ui = object->AddComponent<kx_RescueHostagesUiController>();
    ui->Content.Reset(panel);
    engine::GameObject* counter = world.CreateGameObject(std::string(kHostagesCounterObjectName));
    counter->transform()->SetParent(panel->transform(), false);
    ui->HostagesCounterText.Reset(counter->AddComponent<engine::ui::Text>());

    auto* mode = object->AddComponent<kx_RescueHostages>();
    // A map without rescue areas leaves the mode's own default counts and boxes in place; the
    // object and its panel are built either way.
    if (const MapLayout::HostageRescue* areas = map.hostageRescue.get()) {
        mode->hostagesToRescue = areas->hostages;
        mode->minDistanceBetweenHostages = areas->minDistanceBetweenHostages;
        Box(areas->hostageAreaCenter, areas->hostageAreaSize, mode->placementMin, mode->placementMax);
        Box(areas->rescueZoneCenter, areas->rescueZoneSize, mode->rescueZoneMin, mode->rescueZoneMax);
    }
}

}  // namespace Zarn::Content
