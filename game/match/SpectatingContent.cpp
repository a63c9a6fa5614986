// SpectatingContent: the match scene's kill camera, spectator mode with its overlay, and AFK detector.
#include "game/match/SpectatingContent.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/match/kx_AFK.h"
#include "game/match/kx_KillCam.h"
#include "game/match/kx_SpawnPointManager.h"
#include "game/match/kx_SpectatorMode.h"

namespace Zarn::Content {

namespace {

namespace F = engine::ui::UiFactory;

// Builds three things for players who are not in play: a kill camera, a spectator overlay that
// steers it, and an idle detector with its warning. The camera comes first because the overlay's
// buttons capture a reference to it, and the spawn point manager receives the same camera. Button
// clicks go straight to the camera or to the spectator mode, with no state kept here.
constexpr int kEnvironmentLayer = 0;  // what the kill camera keeps out of
constexpr std::string_view kSpectatingLabel = "SPECTATING";
constexpr std::string_view kPreviousLabel = "<";
constexpr std::string_view kNextLabel = ">";
constexpr std::string_view kLeaveLabel = "LEAVE SPECTATOR";

kx_KillCam* BuildKillCamera(engine::World& world, kx_SpawnPointManager& spawns) {
    engine::GameObject* object = world.CreateGameObject(std::string(kKillCameraObjectName));
    object->AddComponent<engine::Camera>();
    auto* killCam = object->AddComponent<kx_KillCam>();
    // A bit mask, not a layer number: layer 0 gives 1u << 0 = 1, which selects that layer alone.
    killCam->layers = 1u << kEnvironmentLayer;
    // The manager needs this direct reference to switch the camera on, as its object is inactive
    // from here on.
    spawns.killCameraInstance.Reset(killCam);
    object->SetActive(false);  // until the local player dies or a spectator picks a player
    return killCam;
}

// Returns the same object so that calls can be chained. The object must have a RectTransform, as
// those made by the UI factory do.
engine::GameObject* At(engine::GameObject* go, engine::Vec2 position) {
    go->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(position);
    return go;
}

engine::ui::Button* Button(engine::Transform* parent, std::string_view name, std::string_view label,
                           engine::Vec2 position) {
    return At(F::CreateButton(parent, std::string(name), std::string(label)), position)
        ->GetComponent<engine::ui::Button>();
}

// The watched player changes through the kill camera, which follows the choice from then on.
void SwitchWatched(const engine::Ref<kx_KillCam>& killCam, bool next) {
    if (!killCam) return;
    killCam->SetActive(true);
    killCam->ChangeTarget(next);
    // Has to follow ChangeTarget, because it reads the target that call has just chosen; the other
    // way round it would pass the previous player.
    killCam->SpectPlayer(killCam->target.Get());
    if (!killCam->isActive()) killCam->SetActive(false);  // nobody to watch
}

void BuildSpectatorMode(engine::World& world, kx_KillCam& camera) {
    engine::GameObject* object = F::CreateCanvas(world, std::string(kSpectatorModeObjectName));
    engine::GameObject* overlay =
        F::CreateObject(object->transform(), std::string(kSpectatorOverlayName), {1920, 1080});
    engine::Transform* o = overlay->transform();
    // The overlay's whole-screen root and its title never take a tap meant for the HUD below.
    At(F::CreateText(o, "Title", std::string(kSpectatingLabel)), {0, 450})
        ->GetComponent<engine::ui::Text>()
        ->SetRaycastTarget(false);
    // The buttons capture a checked reference instead of the raw pointer, so a click after the
    // camera is destroyed does nothing.
    engine::Ref<kx_KillCam> killCam(&camera);
    Button(o, kSpectatorPreviousName, kPreviousLabel, {-260, -450})->onClick.AddListener([killCam] {
        SwitchWatched(killCam, false);
    });
    Button(o, kSpectatorNextName, kNextLabel, {260, -450})->onClick.AddListener([killCam] {
        SwitchWatched(killCam, true);
    });
    auto* spectator = object->AddComponent<kx_SpectatorMode>();
    // The component sits on the canvas and its content is the overlay below, so the overlay can be
    // hidden without switching off the component.
    spectator->content.Reset(overlay);
    engine::Ref<kx_SpectatorMode> self(spectator);
    // Added after the component because the listener captures a reference to it.
    Button(o, kSpectatorLeaveName, kLeaveLabel, {0, -450})->onClick.AddListener([self] {
        if (self) self->SetActiveSpectatorMode(false);
    });
}

void BuildAFK(engine::World& world) {
    engine::GameObject* object = world.CreateGameObject(std::string(kAFKObjectName));
    engine::GameObject* warning = world.CreateGameObject(std::string(kAFKWarningObjectName));
    warning->transform()->SetParent(object->transform(), false);
    // The detector is on the parent, so it can run while its warning is hidden.
    warning->SetActive(false);
    object->AddComponent<kx_AFK>()->afkText.Reset(warning->AddComponent<engine::ui::Text>());
}

}  // namespace

void BuildSpectating(engine::World& world, kx_SpawnPointManager& spawns) {
    kx_KillCam* killCam = BuildKillCamera(world, spawns);
    BuildSpectatorMode(world, *killCam);
    BuildAFK(world);
}

}  // namespace Zarn::Content
