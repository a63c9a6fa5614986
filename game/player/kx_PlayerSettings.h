// kx_PlayerSettings: the first-person or third-person form of a character, chosen when it is created
// on a peer, with its tag, layer, name, field of view and spawn flash.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/player/kx_PlayerSettingsBase.h"

namespace engine {
class Behaviour;
class Material;
class Renderer;
class Transform;
}  // namespace engine
namespace net {
class NetworkView;
}

class kx_FPArmsMaterialBase;
class kx_PlayerReferences;

namespace Zarn::PlayerController {
inline constexpr std::string_view kLocalPlayerTag = "Player";
inline constexpr std::string_view kRemotePlayerTag = "Remote";
inline constexpr std::string_view kFOVSetting = "FOV";
inline constexpr std::string_view kSpawnFlashColorProperty = "_Color";

// The spawn flash's blend towards the team colour at time t: a triangle wave 0 -> 1 -> 0 twice a second.
float SpawnFlashBlend(float time);
}  // namespace Zarn::PlayerController

// Team comes from item 0 of the character's instantiation data, as a name or a number. The remote
// announcement is what the match manager's registry follows for other players' characters.
class kx_PlayerSettings : public kx_PlayerSettingsBase {
public:
    // Editor data.
    std::vector<engine::Ref<engine::Behaviour>> RemoteOnlyScripts;
    std::vector<engine::Ref<engine::Behaviour>> LocalOnlyScripts;
    engine::Ref<engine::Transform> FlagPosition;
    engine::Ref<engine::Transform> carrierPoint;  // also the player record's aim position
    std::shared_ptr<kx_FPArmsMaterialBase> armsMaterial;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Found among the parents, kept.
    kx_PlayerReferences* playerReferences();
    net::NetworkView* View() const;
    bool isLocal() const;
    bool isTeamMate();

    // Weapon code hands over the renderers of a newly shown weapon: the previous ones get their own
    // colours back, and every shared material of these with a "_Color" is flashed from now on.
    void DoSpawnWeaponRenderEffect(const std::vector<engine::Renderer*>& renderers);

    // Re-reads the "FOV" setting into the references' default field of view.
    void OnGameSettingsApplied();

    bool isSpawnFlashRunning() const { return spawnFlashRunning_; }
    std::size_t SpawnFlashMaterialCount() const { return flashMaterials_.size(); }

private:
    void ReadTeam();
    void LocalSetUp();
    void RemoteSetUp();
    void ApplyFOV();
    void RestoreColors();
    engine::Coroutine SpawnFlash();

    std::vector<std::pair<std::shared_ptr<engine::Material>, engine::Color>> flashMaterials_;
    engine::Ref<kx_PlayerReferences> playerReferences_;
    std::string announcedName_;
    bool announced_ = false;
    bool settingsSubscribed_ = false;
    bool spawnFlashRunning_ = false;
    bool spawnFlashPending_ = false;
};
