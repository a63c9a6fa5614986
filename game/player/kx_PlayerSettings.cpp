// kx_PlayerSettings: the local/remote split of a character, its announcement and its spawn flash.
#include "game/player/kx_PlayerSettings.h"

#include <bit>
#include <cmath>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/EventHub.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/TagsAndLayersSettings.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameData.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/settings/kx_RuntimeSettingsProfileBase.h"
#include "game/weapons/kx_FPArmsMaterialBase.h"
#include "net/NetworkView.h"

namespace Zarn::PlayerController {
// Repeats every 0.5 s. At time 1.125 the remainder is 0.125, which is 0.125 away from the
// midpoint, so the blend is (0.25 - 0.125) * 4 = 0.5. Time must not be negative: fmod keeps the
// sign and the blend would drop below 0.
float SpawnFlashBlend(float time) {
    return (0.25f - std::fabs(std::fmod(time, 0.5f) - 0.25f)) * 4.0f;
}
}  // namespace Zarn::PlayerController

namespace {
using Zarn::PlayerController::kFOVSetting;
using Zarn::PlayerController::kSpawnFlashColorProperty;

constexpr std::string_view kNoTeamDataLog =
    "Player settings: the character carries no team; it plays as None.";
constexpr std::string_view kBadTeamDataLog = "Player settings: the character's team item is not a team: ";

// The layer a single-bit mask names (its highest bit); -1 for an empty mask.
int LayerOfMask(std::uint32_t mask) {
    // Mask 8 has bit width 4 and gives layer 3; mask 0 has width 0 and gives -1, which the callers
    // take as "leave the layer alone".
    return static_cast<int>(std::bit_width(mask)) - 1;
}

void SetBehavioursEnabled(const std::vector<engine::Ref<engine::Behaviour>>& behaviours, bool enabled) {
    for (const auto& behaviour : behaviours) {
        if (behaviour) behaviour->SetEnabled(enabled);
    }
}
}  // namespace

void kx_PlayerSettings::Awake() {
    // Until the room is ready nothing is set up: the team stays None and no remote character is
    // announced.
    if (!isRoomReady()) return;
    // The team comes first because both set-ups use it, for the arms material and for the
    // announced record.
    ReadTeam();
    if (isLocal()) {
        LocalSetUp();
    } else {
        RemoteSetUp();
    }
}

void kx_PlayerSettings::ReadTeam() {
    const net::NetworkView* view = View();
    const net::List* data = view ? &view->InstantiationData() : nullptr;
    if (!data || data->empty()) {
        engine::Log::Warning(kNoTeamDataLog);
        PlayerTeam = Team::None;
        return;
    }
    const net::Value& item = data->front();
    Team team = Team::None;
    // Parsed into a local, so PlayerTeam changes only when the whole name is a team.
    if (const std::string* name = item.TryGet<std::string>(); name && TryParseEnum(*name, team)) {
        PlayerTeam = team;
        return;
    }
    // The range check comes before the cast, so a number such as 4 never becomes a Team; it falls
    // through to the warning and None.
    if (const std::int32_t* number = item.TryGet<std::int32_t>(); number && *number >= 0 && *number <= 3) {
        PlayerTeam = static_cast<Team>(*number);
        return;
    }
    engine::Log::Warning(engine::Str(kBadTeamDataLog, item.ToString(), "; it plays as None."));
    PlayerTeam = Team::None;
}

void kx_PlayerSettings::LocalSetUp() {
    gameObject()->SetName(LocalName());
    SetBehavioursEnabled(RemoteOnlyScripts, false);
    if (RemoteObjects) RemoteObjects->SetActive(false);
    gameObject()->SetTag(std::string(Zarn::PlayerController::kLocalPlayerTag));
    const auto* layers = kx_GameData::TagsAndLayerSettings();
    // Without layer settings, or with an empty mask, the object keeps the layer it has.
    if (const int layer = layers ? LayerOfMask(layers->LocalPlayerRootLayer) : -1; layer >= 0)
        gameObject()->SetLayer(layer);
    if (armsMaterial) armsMaterial->ApplyTeam(PlayerTeam);
    const kx_GameData* data = kx_GameData::Instance();
    // A sequence can only start once the behaviour is enabled, right after this wake.
    spawnFlashPending_ = data && data->doSpawnHandMeshEffect;
    // Applied once here because the settings event reaches this character only for changes made
    // after OnEnable has subscribed.
    ApplyFOV();
}

void kx_PlayerSettings::RemoteSetUp() {
    SetBehavioursEnabled(LocalOnlyScripts, false);
    if (LocalObjects) LocalObjects->SetActive(false);
    gameObject()->SetTag(std::string(Zarn::PlayerController::kRemotePlayerTag));
    const auto* layers = kx_GameData::TagsAndLayerSettings();
    if (const int layer = layers ? LayerOfMask(layers->RemotePlayerRootLayer) : -1; layer >= 0)
        gameObject()->SetLayer(layer);

    net::NetworkView* view = View();
    // View and owner may both be missing; the record then takes the object's own name, and the
    // announcement carries view ID 0.
    const net::Player* owner = view ? view->Owner() : nullptr;
    auto record = std::make_shared<ZarnPlayer>();
    record->Name = owner ? owner->nickName : gameObject()->name();
    record->Team = PlayerTeam;
    record->Actor.Reset(transform());
    record->isRealPlayer = true;
    record->isAlive = true;
    record->SetActorView(view);
    record->AimPosition.Reset(carrierPoint.Get());
    // The registry knows the character by this name, so its going away is announced under it too.
    announcedName_ = record->Name;
    // Makes OnDestroy announce the departure; a local character never sets it and so leaves
    // without one.
    announced_ = true;
    EventHub::RaiseRemoteActorChanged({announcedName_, record, true, view ? view->ViewID() : 0});
}

void kx_PlayerSettings::OnEnable() {
    if (spawnFlashPending_) {
        // Cleared before the start, so enabling the character again later does not replay the
        // flash.
        spawnFlashPending_ = false;
        StartCoroutine(SpawnFlash());
    }
    // Only the local character follows the settings, and the flag keeps repeated enabling from
    // adding a second handler.
    if (!settingsSubscribed_ && isRoomReady() && isLocal()) {
        EventHub::GameSettingsApplied().Add(this, &kx_PlayerSettings::OnGameSettingsApplied);
        settingsSubscribed_ = true;
    }
}

void kx_PlayerSettings::OnDisable() {
    // Goes by the flag rather than by isLocal(), so the handler is removed even if ownership or
    // the room changed since OnEnable.
    if (settingsSubscribed_) {
        EventHub::GameSettingsApplied().Remove(this, &kx_PlayerSettings::OnGameSettingsApplied);
        settingsSubscribed_ = false;
    }
    // The flash writes into shared materials, so a flash cut short here would otherwise leave them
    // tinted for whatever else uses them.
    RestoreColors();
    spawnFlashRunning_ = false;
}

void kx_PlayerSettings::OnDestroy() {
    if (announced_) {
        announced_ = false;
        EventHub::RaiseRemoteActorChanged({announcedName_, nullptr, false, 0});
    }
}

kx_PlayerReferences* kx_PlayerSettings::playerReferences() {
    // Only a found hub is kept; a failed search is repeated on the next call.
    if (!playerReferences_) playerReferences_.Reset(GetComponentInParent<kx_PlayerReferences>(true));
    return playerReferences_.Get();
}

net::NetworkView* kx_PlayerSettings::View() const {
    return NetView();
}

bool kx_PlayerSettings::isLocal() const {
    const net::NetworkView* view = View();
    // A character without a network view counts as remote, so Awake sends it through RemoteSetUp.
    return view && view->IsMine();
}

bool kx_PlayerSettings::isTeamMate() {
    // In one-team mode nobody is a team mate, even with equal teams.
    return PlayerTeam == PlayerPropertyExtensions::GetPlayerTeam(LocalPlayer()) && !isOneTeamMode();
}

void kx_PlayerSettings::OnGameSettingsApplied() {
    ApplyFOV();
}

void kx_PlayerSettings::ApplyFOV() {
    const auto* profile = Zarn::Runtime::Settings::kx_RuntimeSettingsProfileBase::Current();
    kx_PlayerReferences* references = playerReferences();
    float fov = 0.0f;
    // If the profile, the hub or the setting is missing, the present field of view stays.
    if (!profile || !references || !profile->TryGetFloat(kFOVSetting, fov)) return;
    // Both ends are excluded: 90 passes, while 0, 180, NaN and infinity are refused with a
    // warning.
    if (!std::isfinite(fov) || fov <= 0.0f || fov >= 180.0f) {
        engine::Log::Warning(engine::Str("Player settings: the FOV setting ", fov,
                                         " is not a field of view; kept ", references->DefaultCameraFOV(),
                                         "."));
        return;
    }
    references->SetDefaultCameraFOV(fov);
}

void kx_PlayerSettings::DoSpawnWeaponRenderEffect(const std::vector<engine::Renderer*>& renderers) {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || !data->doSpawnHandMeshEffect) return;
    // Must run before the list is cleared, since the list holds the only copy of the original
    // colours. It must also precede the reading below: a material used by both the old and the new
    // weapon would otherwise have its tinted colour saved as its own.
    RestoreColors();
    flashMaterials_.clear();
    for (const engine::Renderer* renderer : renderers) {
        if (!renderer) continue;
        for (const auto& material : renderer->sharedMaterials()) {
            // A material shared by two renderers is entered twice, with the same colour both
            // times, because nothing is tinted while the list is built.
            if (material && material->HasProperty(kSpawnFlashColorProperty))
                flashMaterials_.emplace_back(material, material->GetColor(kSpawnFlashColorProperty));
        }
    }
}

void kx_PlayerSettings::RestoreColors() {
    // The list is kept, so restoring again just writes the same colours.
    for (const auto& [material, color] : flashMaterials_) {
        if (material) material->SetColor(kSpawnFlashColorProperty, color);
    }
}

// Runs for the spawn protection time and reads flashMaterials_ afresh each frame, so a weapon
// shown midway joins the flash. The team colour is taken once, at the start.
engine::Coroutine kx_PlayerSettings::SpawnFlash() {
    const kx_GameData* data = kx_GameData::Instance();
    const float duration = data ? static_cast<float>(data->SpawnProtectedTime) : 0.0f;
    const engine::Color teamColor = PlayerPropertyExtensions::GetTeamColor(PlayerTeam);
    spawnFlashRunning_ = true;
    float d = 0.0f;
    while (true) {
        // d is the elapsed share of the duration: with 4 s and frames of 0.02 s it grows by 0.005
        // and ends after about 200 frames. A duration of 0 jumps straight to 1, which avoids the
        // division and ends before any tint.
        d = duration > 0.0f ? d + engine::Time::deltaTime() / duration : 1.0f;
        if (d >= 1.0f) break;
        // The phase follows the game clock, not d, so a flash can begin at any point of the wave.
        const float f = Zarn::PlayerController::SpawnFlashBlend(engine::Time::time());
        // Blends from the saved colour, not the current one, so tints do not build up. The loop
        // finishes before the wait below, which lets DoSpawnWeaponRenderEffect replace the list
        // between frames.
        for (const auto& [material, color] : flashMaterials_) {
            if (material)
                material->SetColor(kSpawnFlashColorProperty, engine::Color::Lerp(color, teamColor, f));
        }
        co_await engine::NextFrame();
    }
    // The last tint can be anywhere on the wave, so the original colours have to be written back
    // explicitly.
    RestoreColors();
    spawnFlashRunning_ = false;
}
