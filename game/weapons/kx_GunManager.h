// kx_GunManager: the local player's weapon slots: loadout by class, switching, quick actions, pick-ups
// and the weapon dropped on death.
#pragma once

#include <memory>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "game/core/EventHub.h"
#include "game/core/kx_GameData.h"
#include "game/weapons/kx_Gun.h"
#include "game/weapons/kx_GunManagerBase.h"
#include "game/weapons/kx_PlayerClassLoadout.h"

namespace engine {
class AudioClip;
class AudioSource;
class Animator;
}  // namespace engine

enum class ChangeWeaponStyle { HideAndDraw = 0, CounterStrike = 1, HideCompletelyAndThenDraw = 2 };

inline constexpr std::string_view kNoClassLoadoutError =
    "Player Class Loadout has not been assigned for the class ";
inline constexpr std::string_view kWeaponNotInPrefabError =
    "The FPWeapon: {0} has not been integrated in this player prefab '{1}'";
inline constexpr std::string_view kSlotNotPreassignedWarning = "Weapon slot {0} has not been preassigned.";
inline constexpr std::string_view kNoPickUpManagerWarning = "Need a 'Pick Up Manager' in the scene!";
inline constexpr std::string_view kPickUpNotIntegratedWarning =
    "The weapon {0} is not integrated in this player prefab.";

// Slots: 0 primary, 1 secondary, 2 lethal (grenade), 3 perk (knife); an empty slot holds null. The
// reserve of a weapon that leaves the hands (a throw, a drop, a replacement) always travels as
// [magazines, rounds in the magazine] with the reserve counted in whole magazines, whatever the
// game's ammunition unit, and is turned back into the receiving weapon's unit when it is placed.
class kx_GunManager : public kx_GunManagerBase {
public:
    // ---- editor data ----
    std::vector<engine::Ref<kx_Gun>> AllGuns;
    std::vector<engine::Ref<kx_Gun>> PlayerEquip;
    std::shared_ptr<kx_PlayerClassLoadout> m_AssaultClass, m_EngineerClass, m_ReconClass, m_SupportClass;
    int currentWeaponIndex = 0;
    float SwichTime = 1.0f;
    float PickUpTime = 2.5f;
    ChangeWeaponStyle changeWeaponStyle = ChangeWeaponStyle::HideAndDraw;
    engine::Ref<engine::Animator> headAnimator;
    std::shared_ptr<engine::AudioClip> SwitchFireAudioClip;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnUpdate() override;

    // ---- kx_GunManagerBase ----
    int GetCurrentGunID() override;
    void SetInfinityAmmoToAllEquippeds(bool infinity) override;
    engine::AudioSource* GetFireAudioSource() override;
    void PlaySwitchFireSound() override { PlaySound(0); }
    engine::Animator* HeadAnimator() override { return headAnimator.Get(); }
    void HeadAnimation(int type, float time) override;
    float CurrentWeaponWeight() override;
    void ThrowCurrent(bool autoDestroy, const engine::Vec3& position) override;

    kx_Gun* GetCurrentWeapon();
    kx_Gun* CurrentGun() const { return currentGun_.Get(); }
    bool CanSwich() const { return canSwitch_; }
    AutoChangeOnPickup EquipPickUpMode() const { return equipPickUpMode_; }
    void SetEquipPickUpMode(AutoChangeOnPickup mode) { equipPickUpMode_ = mode; }
    int previousWeaponIndex() const { return previousWeaponIndex_; }
    bool quickActionActive() const { return quickActionActive_; }

    void ChangeCurrentWeaponTo(int slot);
    int SwitchNext();
    int SwitchPrevious();
    void ChangeTo(int index);
    void ChangeToInstant(int index);
    void DoFastKnifeShot();
    void DoSingleGrenadeThrow();
    void OnReturnWeapon() override;
    void PickUpGun(const GunPickUpData& data);
    void BlockAllWeapons();
    void ReleaseWeapons(int firstSlot);
    void UnEquipEverything();
    bool HasAWeaponActive() const;
    kx_Gun* GetGunOnListById(int id);
    void PlaySound(int id);
    // Stores `weapon` in `slot`, growing the slot list when allowed.
    void AssignSlot(int slot, kx_Gun* weapon, bool grow);
    kx_Gun* SlotWeapon(int slot) const;

    // The ammunition a leaving weapon takes along: [magazines, rounds in the magazine].
    static std::vector<int> CarriedAmmo(kx_Gun& gun);
    // Puts carried ammunition [magazines, rounds] into a weapon, clamped to its magazine and reserve.
    static void ApplyCarriedAmmo(kx_Gun& gun, int magazines, int bullets);

private:
    void BuildLoadout();
    void OnMatchTimeStarted() { SetisGameStarted(true); }
    void OnGameSettingsChanged();
    void KeyHandling();
    void Activate(kx_Gun* gun, bool active);
    void DeactivateAll();
    void RaiseWeaponChanged(kx_Gun* gun);
    void Place(int slot, const std::vector<int>& ammo, kx_Gun* weapon, bool fromPickUp);
    void ThrowGun(kx_Gun& gun, const std::vector<int>& ammo, bool autoDestroy, const engine::Vec3* origin);
    void SetLoadoutSlot(int slot);
    engine::Coroutine ChangeSequence(int from, int to);
    engine::Coroutine PickUpSwitch(engine::Ref<kx_Gun> old, engine::Ref<kx_Gun> next, std::vector<int> ammo,
                                   int slot);
    std::shared_ptr<kx_PlayerClassLoadout> LoadoutFor(PlayerClass playerClass);
    int EquipCount() const { return static_cast<int>(PlayerEquip.size()); }

    engine::Ref<kx_Gun> currentGun_;
    bool canSwitch_ = true;
    AutoChangeOnPickup equipPickUpMode_ = AutoChangeOnPickup::OnlyOnEmptySlots;
    int previousWeaponIndex_ = 0;
    bool quickActionActive_ = false;
    bool subscribed_ = false;
    engine::Ref<engine::AudioSource> switchAudio_;
    engine::Ref<engine::AudioSource> sharedFireAudio_;
    engine::Ref<kx_PlayerReferences> playerReferences_;
};
