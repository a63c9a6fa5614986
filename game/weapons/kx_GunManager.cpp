// kx_GunManager: loadout, switching styles, quick knife and grenade, pick-ups, throws and blocking.
#include "game/weapons/kx_GunManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/TextUtility.h"
#include "game/core/kx_GameManager.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "game/match/kx_RoomMenuBase.h"
#include "game/match/kx_SpectatorModeBase.h"
#include "game/player/kx_PlayerNetwork.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/settings/GameInput.h"
#include "game/settings/kx_Input.h"
#include "game/settings/kx_RuntimeSettingsProfileBase.h"
#include "game/weapons/kx_CrosshairBase.h"
#include "game/weapons/kx_GunPickUpManagerBase.h"

namespace {
// Fills the player's slots (PlayerEquip) from the available guns (AllGuns) and decides which one
// is drawn. Awake assigns the class loadout, Start sets the guns up and draws the current one, and
// OnUpdate then turns input into switches and quick actions. A switch moves currentWeaponIndex at
// once, while a coroutine hides the old weapon, waits and draws the new one; canSwitch_ holds off
// input in between. Pick-ups arrive as events, go into a slot chosen by PickUpGun, and can push a
// replaced weapon out through ThrowGun.
constexpr std::string_view kSwitchState = "SwichtGun";
constexpr std::string_view kTakeState = "TakeGun";
constexpr std::string_view kInsertState = "Insert";
constexpr std::string_view kReloadParameter = "Reload";
constexpr std::string_view kWeaponFovSetting = "Weapon FOV";
constexpr float kThrowDistance = 0.55f;
// Bounds the number keys and the slots tried for a replacement. BuildLoadout fixes the slot order,
// and the quick actions rely on it: slot 2 for the grenade, slot 3 for the knife.
constexpr int kSlotCount = 4;
// With an empty current slot a replaced weapon leaves with what a fresh magazine would carry.
const std::vector<int> kEmptyHandAmmo = {3, 30};

bool HasBit(AutoChangeOnPickup mode, AutoChangeOnPickup bit) {
    return (static_cast<int>(mode) & static_cast<int>(bit)) != 0;
}
}  // namespace

// ---- lifecycle ----

void kx_GunManager::Awake() {
    kx_GunManagerBase::Awake();
    switchAudio_.Reset(GetComponent<engine::AudioSource>());
    SetisGameStarted(kx_MatchTimeManagerBase::HaveTimeStarted());
    playerReferences_.Reset(gameObject()->GetComponentInParent<kx_PlayerReferences>(true));
    BuildLoadout();
}

void kx_GunManager::BuildLoadout() {
    const PlayerClass playerClass = PlayerPropertyExtensions::GetPlayerClass();
    std::shared_ptr<kx_PlayerClassLoadout> loadout = LoadoutFor(playerClass);
    if (!loadout) {
        engine::Log::Error(engine::Str(kNoClassLoadoutError, EnumToString(playerClass)));
        return;
    }
    AssignSlot(0, GetGunOnListById(loadout->Primary), true);
    AssignSlot(1, GetGunOnListById(loadout->Secondary), true);
    AssignSlot(2, GetGunOnListById(loadout->Letal), true);
    AssignSlot(3, GetGunOnListById(loadout->Perks), true);
    for (const auto& gun : PlayerEquip) {
        if (gun) gun->Initialized();
    }
}

std::shared_ptr<kx_PlayerClassLoadout> kx_GunManager::LoadoutFor(PlayerClass playerClass) {
    switch (playerClass) {
        case PlayerClass::Assault:
            return m_AssaultClass;
        case PlayerClass::Recon:
            return m_ReconClass;
        case PlayerClass::Support:
            return m_SupportClass;
        case PlayerClass::Engineer:
            return m_EngineerClass;
    }
    return nullptr;
}

void kx_GunManager::OnEnable() {
    kx_GunManagerBase::OnEnable();
    // The flag keeps a repeated enable from adding the same handlers twice, so one pick-up event
    // runs PickUpGun once. OnDisable clears it together with the handlers.
    if (subscribed_) return;
    subscribed_ = true;
    EventHub::GunPickedUp().Add(this, &kx_GunManager::PickUpGun);
    EventHub::MatchTimeStarted().Add(this, &kx_GunManager::OnMatchTimeStarted);
    EventHub::GameSettingsApplied().Add(this, &kx_GunManager::OnGameSettingsChanged);
}

void kx_GunManager::OnDisable() {
    if (subscribed_) {
        subscribed_ = false;
        EventHub::GunPickedUp().Remove(this, &kx_GunManager::PickUpGun);
        EventHub::MatchTimeStarted().Remove(this, &kx_GunManager::OnMatchTimeStarted);
        EventHub::GameSettingsApplied().Remove(this, &kx_GunManager::OnGameSettingsChanged);
    }
    kx_GunManagerBase::OnDisable();
}

void kx_GunManager::Start() {
    for (const auto& gun : PlayerEquip) {
        if (gun) gun->Setup(true);
    }
    DeactivateAll();
    SetLoadoutSlot(-1);
    if (kx_GameData* data = kx_GameData::Instance()) equipPickUpMode_ = data->switchToPickupWeapon;
    if (canSwitch_) {
        if (kx_Gun* gun = SlotWeapon(currentWeaponIndex)) {
            Activate(gun, true);
            currentGun_.Reset(gun);
            RaiseWeaponChanged(gun);
        }
    }
    kx_GameManager* match = kx_GameManager::Instance();
    kx_SpectatorModeBase* spectator = kx_SpectatorModeBase::Instance();
    // Runs after the draw above and so hides that weapon again while the match is waiting;
    // ReleaseWeapons is the way to give it back. An active spectator mode skips the block.
    if (match && match->GameMatchState == MatchState::Waiting && !(spectator && spectator->isActive())) {
        BlockAllWeapons();
    }
}

void kx_GunManager::OnUpdate() {
    kx_RoomMenuBase* menu = kx_RoomMenuBase::Instance();
    if (menu && !menu->isCursorLocked()) return;
    KeyHandling();
    // Refreshed after the keys are handled. A switch changes currentWeaponIndex at once, so
    // GetCurrentWeapon can already return the new weapon while the old one is still being hidden.
    currentGun_.Reset(SlotWeapon(currentWeaponIndex));
}

void kx_GunManager::KeyHandling() {
    kx_GameData* data = kx_GameData::Instance();
    // A running switch, a quick action or BlockAllWeapons leaves canSwitch_ false, which shuts out
    // all the keys below, as the chat flag does.
    if (!canSwitch_ || (data && data->isChating)) return;
    for (int n = 1; n <= kSlotCount; ++n) {
        if (GameInput::Weapon(n, PressType::Down)) {
            ChangeCurrentWeaponTo(n - 1);
            break;
        }
    }
    if (GameInput::FastKnife(PressType::Down)) {
        kx_Gun* knife = SlotWeapon(3);
        if (knife && knife->m_AllowQuickFire && currentWeaponIndex != 3 && !quickActionActive_)
            DoFastKnifeShot();
    }
    if (GameInput::QuickNade(PressType::Down)) {
        kx_Gun* grenade = SlotWeapon(2);
        if (grenade && grenade->AllowQuickFire() && currentWeaponIndex != 2 && !quickActionActive_)
            DoSingleGrenadeThrow();
    }
    if (!PlayerEquip.empty()) {
        if (kx_Input::IsButtonDown("NextWeapon")) SwitchNext();
        if (kx_Input::IsButtonDown("PreviousWeapon")) SwitchPrevious();
    }
}

// ---- queries ----

kx_Gun* kx_GunManager::SlotWeapon(int slot) const {
    if (slot < 0 || slot >= EquipCount()) return nullptr;
    return PlayerEquip[static_cast<std::size_t>(slot)].Get();
}

kx_Gun* kx_GunManager::GetCurrentWeapon() {
    if (currentGun_) return currentGun_.Get();
    return SlotWeapon(currentWeaponIndex);
}

int kx_GunManager::GetCurrentGunID() {
    kx_Gun* gun = GetCurrentWeapon();
    return gun ? gun->GunID : -1;
}

float kx_GunManager::CurrentWeaponWeight() {
    kx_Gun* gun = GetCurrentWeapon();
    return gun ? gun->WeaponWeight() : 0.0f;
}

// Returns null and logs an error when no listed gun has the id. BuildLoadout passes that null on
// to AssignSlot, so the slot exists but stays empty.
kx_Gun* kx_GunManager::GetGunOnListById(int id) {
    for (const auto& gun : AllGuns) {
        if (gun && gun->GunID == id) return gun.Get();
    }
    kx_GameManager* match = kx_GameManager::Instance();
    engine::Log::Error(TextUtility::Format(kWeaponNotInPrefabError, std::to_string(id),
                                           match ? match->LastInstancedPlayerPrefabName() : ""));
    return nullptr;
}

bool kx_GunManager::HasAWeaponActive() const {
    for (const auto& gun : PlayerEquip) {
        if (gun && gun->gameObject()->activeSelf()) return true;
    }
    return false;
}

// With grow the list is lengthened to reach the slot: 2 slots and a request for slot 3 give 4,
// with slot 2 left empty. Without it a slot past the end is refused with a warning. A null weapon
// clears the slot.
void kx_GunManager::AssignSlot(int slot, kx_Gun* weapon, bool grow) {
    if (slot < 0) return;
    if (slot >= EquipCount()) {
        if (!grow) {
            engine::Log::Warning(TextUtility::Format(kSlotNotPreassignedWarning, std::to_string(slot)));
            return;
        }
        PlayerEquip.resize(static_cast<std::size_t>(slot) + 1);
    }
    PlayerEquip[static_cast<std::size_t>(slot)].Reset(weapon);
}

// ---- activation helpers ----

void kx_GunManager::Activate(kx_Gun* gun, bool active) {
    if (gun) gun->gameObject()->SetActive(active);
}

// Goes through AllGuns rather than the slots, so a weapon that has just been replaced in its slot
// is hidden too.
void kx_GunManager::DeactivateAll() {
    for (const auto& gun : AllGuns) {
        if (gun && gun->gameObject()->activeSelf()) gun->gameObject()->SetActive(false);
    }
}

void kx_GunManager::RaiseWeaponChanged(kx_Gun* gun) {
    EventHub::RaiseLocalWeaponChanged(gun ? gun->GunID : -1);
}

void kx_GunManager::SetLoadoutSlot(int /*slot*/) {
    // The loadout HUD reads the slots itself when it exists; nothing to tell without one.
}

// ---- switching ----

void kx_GunManager::ChangeCurrentWeaponTo(int slot) {
    kx_GameData* data = kx_GameData::Instance();
    kx_Gun* target = SlotWeapon(slot);
    if (slot == currentWeaponIndex || !target || !canSwitch_ || (data && data->isChating) ||
        !target->CanBeTaken())
        return;
    previousWeaponIndex_ = currentWeaponIndex;
    // The sequence gets both slots as values because the index moves on in the next line, without
    // waiting for the draw to finish.
    StartCoroutine(ChangeSequence(currentWeaponIndex, slot));
    currentWeaponIndex = slot;
}

int kx_GunManager::SwitchNext() {
    const int n = EquipCount();
    if (n <= 0) return 0;
    // Wraps round: with 4 slots, slot 3 leads to (3 + 1) % 4 = 0. An empty neighbour stops the
    // switch instead of being skipped.
    const int slot = (currentWeaponIndex + 1) % n;
    if (!SlotWeapon(slot)) return 0;
    ChangeCurrentWeaponTo(slot);
    return currentWeaponIndex;
}

int kx_GunManager::SwitchPrevious() {
    const int n = EquipCount();
    if (n <= 0) return 0;
    const int slot = currentWeaponIndex == 0 ? n - 1 : currentWeaponIndex - 1;
    if (!SlotWeapon(slot)) return 0;
    ChangeCurrentWeaponTo(slot);
    return currentWeaponIndex;
}

engine::Coroutine kx_GunManager::ChangeSequence(int from, int to) {
    canSwitch_ = false;
    SetLoadoutSlot(to);
    kx_Gun* old = SlotWeapon(from);
    const float takeOut = old ? old->DisableWeapon(false) : 0.0f;
    engine::Animator* head = headAnimator.Get();
    // The style sets how long the old weapon stays up: HideAndDraw waits the fixed SwichTime,
    // HideCompletelyAndThenDraw waits the value DisableWeapon returned, and CounterStrike hides it
    // without waiting. With no weapon in the old slot takeOut is 0.
    switch (changeWeaponStyle) {
        case ChangeWeaponStyle::HideAndDraw:
            if (head) head->Play(kSwitchState, 0);
            co_await engine::WaitForSeconds(SwichTime);
            break;
        case ChangeWeaponStyle::HideCompletelyAndThenDraw:
            if (head) head->Play(kSwitchState, 0);
            co_await engine::WaitForSeconds(takeOut);
            break;
        case ChangeWeaponStyle::CounterStrike:
            Activate(old, false);
            break;
    }
    DeactivateAll();
    // Read after any wait, so a weapon put into the slot meanwhile is the one drawn. If the slot
    // turns out empty, switching still opens again and -1 is announced.
    kx_Gun* next = SlotWeapon(to);
    Activate(next, true);
    canSwitch_ = true;
    currentGun_.Reset(next);
    RaiseWeaponChanged(next);
}

void kx_GunManager::ChangeTo(int index) {
    if (index < 0 || index >= static_cast<int>(AllGuns.size())) return;
    StartCoroutine(ChangeSequence(currentWeaponIndex, currentWeaponIndex));
    AssignSlot(currentWeaponIndex, AllGuns[static_cast<std::size_t>(index)].Get(), false);
}

void kx_GunManager::ChangeToInstant(int index) {
    if (index < 0 || index >= static_cast<int>(AllGuns.size())) return;
    // Hidden first, because after AssignSlot the slot leads to the new gun and the old one could
    // no longer be reached through it. index counts positions in AllGuns, not slots.
    Activate(SlotWeapon(currentWeaponIndex), false);
    kx_Gun* gun = AllGuns[static_cast<std::size_t>(index)].Get();
    Activate(gun, true);
    AssignSlot(currentWeaponIndex, gun, false);
    currentGun_.Reset(gun);
    RaiseWeaponChanged(gun);
}

// ---- quick actions ----

void kx_GunManager::DoFastKnifeShot() {
    kx_Gun* knife = SlotWeapon(3);
    // A pick-up may have put another kind of weapon into this slot, so the type is checked before
    // the weapon in hand is hidden. Returning here leaves everything as it was.
    if (!knife || knife->Info().Type != GunType::Knife) return;
    quickActionActive_ = true;
    previousWeaponIndex_ = currentWeaponIndex;
    Activate(SlotWeapon(currentWeaponIndex), false);
    currentWeaponIndex = 3;
    Activate(knife, true);
    knife->QuickMelee([this] { OnReturnWeapon(); });
    canSwitch_ = false;
}

void kx_GunManager::DoSingleGrenadeThrow() {
    kx_Gun* grenade = SlotWeapon(2);
    if (!grenade || grenade->Info().Type != GunType::Grenade) return;
    quickActionActive_ = true;
    // Must be stored before the index is overwritten, since it is how OnReturnWeapon finds the way
    // back. Until that callback runs, quickActionActive_ keeps a second quick action from
    // replacing it with the grenade's own slot.
    previousWeaponIndex_ = currentWeaponIndex;
    Activate(SlotWeapon(currentWeaponIndex), false);
    currentWeaponIndex = 2;
    Activate(grenade, true);
    grenade->FastGrenadeFire([this] { OnReturnWeapon(); });
    canSwitch_ = false;
}

void kx_GunManager::OnReturnWeapon() {
    Activate(SlotWeapon(currentWeaponIndex), false);
    // The slot to go back to may have been emptied meanwhile (a thrown weapon): then the first slot
    // that holds one, or the one in use when nothing else does.
    int slot = previousWeaponIndex_;
    if (!SlotWeapon(slot)) {
        // If the action began from slot 0, now empty, and slot 2 is in use, the loop passes over 0
        // and takes 1 if it holds a weapon. If no other slot does, slot 2 stays in use.
        slot = currentWeaponIndex;
        for (int i = 0; i < EquipCount(); ++i) {
            if (SlotWeapon(i) && i != currentWeaponIndex) {
                slot = i;
                break;
            }
        }
    }
    currentWeaponIndex = slot;
    kx_Gun* gun = SlotWeapon(slot);
    Activate(gun, true);
    currentGun_.Reset(gun);
    canSwitch_ = true;
    quickActionActive_ = false;
    RaiseWeaponChanged(gun);
}

// ---- pick-ups and throws ----

std::vector<int> kx_GunManager::CarriedAmmo(kx_Gun& gun) {
    const int perMagazine = gun.BulletsPerMagazine();
    int magazines = gun.RemainingClips();
    // A Bullets reserve is turned into whole magazines: 95 rounds at 30 each give 3, and the odd 5
    // are not carried over. The result is ordered as magazines, then rounds loaded, which is how
    // ApplyCarriedAmmo takes it.
    if (gun.ammoType() == AmmunitionType::Bullets) magazines = perMagazine > 0 ? magazines / perMagazine : 0;
    return {magazines, gun.bulletsLeft()};
}

// The counterpart of CarriedAmmo: 3 magazines and 12 rounds for a 30-round gun load 12 and set the
// reserve to 90 under Bullets or 3 under Clips, provided maxNumberOfClips allows 3. The inner max
// calls keep std::clamp's upper bound from going below 0.
void kx_GunManager::ApplyCarriedAmmo(kx_Gun& gun, int magazines, int bullets) {
    const int perMagazine = gun.BulletsPerMagazine();
    gun.SetbulletsLeft(std::clamp(bullets, 0, std::max(perMagazine, 0)));
    const int clips = std::clamp(magazines, 0, std::max(gun.maxNumberOfClips, 0));
    gun.SetRemainingClips(gun.ammoType() == AmmunitionType::Bullets ? clips * perMagazine : clips);
}

void kx_GunManager::Place(int slot, const std::vector<int>& ammo, kx_Gun* weapon, bool fromPickUp) {
    AssignSlot(slot, weapon, true);
    // A weapon that was never carried sets itself up now, not when it is first drawn (which would
    // reset the ammunition it arrives with).
    weapon->Initialized();
    weapon->Setup(true);
    if (weapon->Info().Type != GunType::Grenade) {
        // Comes after Setup so that the carried amounts replace the starting ones. A grenade
        // ignores them: one goes into an empty hand, otherwise into the reserve.
        if (fromPickUp && ammo.size() >= 2) ApplyCarriedAmmo(*weapon, ammo[0], ammo[1]);
    } else if (weapon->bulletsLeft() <= 0) {
        weapon->SetbulletsLeft(1);
    } else {
        weapon->SetRemainingClips(weapon->RemainingClips() + 1);
    }
}

void kx_GunManager::ThrowGun(kx_Gun& gun, const std::vector<int>& ammo, bool autoDestroy,
                             const engine::Vec3* origin) {
    kx_GunPickUpManagerBase* pickUps = kx_GunPickUpManagerBase::Instance();
    if (!pickUps) return;
    ThrowGunRequest request;
    request.GunID = gun.GunID;
    engine::Camera* camera = playerReferences_ ? playerReferences_->playerCamera.Get() : nullptr;
    engine::Transform* eye = camera ? camera->transform() : transform();
    // Without an origin the weapon leaves 0.55 units in front of the player's camera, or of this
    // object when there is no camera. With one, as from ThrowCurrent, that point is used and the
    // direction comes from this object.
    request.Origin = origin ? *origin : eye->position() + eye->forward() * kThrowDistance;
    request.Direction = origin ? transform()->forward() : eye->forward();
    if (ammo.size() >= 2) request.Ammo = {ammo[0], ammo[1]};
    request.AutoDestroy = autoDestroy;
    pickUps->ThrowGun(request);
}

void kx_GunManager::PickUpGun(const GunPickUpData& data) {
    if (!kx_GunPickUpManagerBase::Instance()) {
        engine::Log::Warning(kNoPickUpManagerWarning);
        return;
    }
    kx_Gun* weapon = nullptr;
    for (const auto& gun : AllGuns) {
        if (gun && gun->GunID == data.gunId) weapon = gun.Get();
    }
    if (!weapon) {
        engine::Log::Warning(TextUtility::Format(kPickUpNotIntegratedWarning, std::to_string(data.gunId)));
        return;
    }
    // The pick-up carries [magazines, rounds]; a duplicate only adds its rounds to the reserve.
    const std::vector<int> carried = {data.clips, data.bullets};
    for (const auto& gun : PlayerEquip) {
        if (gun && gun->GunID == data.gunId) {
            // 2 magazines of 30 rounds offer 60 rounds, while a grenade with a Bullets reserve
            // takes the 1 instead. Negative amounts count as 0, so a pick-up cannot drain the
            // reserve.
            gun->OnPickUpAmmo(std::max(0, data.clips) * std::max(0, data.bullets), 1, data.gunId);
            return;
        }
    }
    std::shared_ptr<kx_WeaponSlotRuler> ruler = kx_WeaponSlotRuler::Configured();
    const GunType type = weapon->Info().Type;
    // Without configured slot rules no slot admits anything. The search for an empty slot then
    // finds none and admittedAnywhere stays false, which sends the weapon into the current slot.
    auto admits = [&](int slot) { return ruler && ruler->IsAllowed(type, slot); };
    for (int slot = 0; slot < EquipCount(); ++slot) {
        if (!SlotWeapon(slot) && admits(slot)) {
            Place(slot, carried, weapon, true);
            // Tested as a bit: OnlyOnEmptySlots (1) and Never (3) draw, Always (0) and OnlyOnReplacements (2)
            // do not, as the game has always decided it.
            if (HasBit(equipPickUpMode_, AutoChangeOnPickup::OnlyOnEmptySlots)) {
                StartCoroutine(PickUpSwitch({}, engine::Ref<kx_Gun>(weapon), {}, slot));
                currentWeaponIndex = slot;
            }
            return;
        }
    }
    kx_Gun* current = SlotWeapon(currentWeaponIndex);
    // Counted before Place overwrites the slot, because it has to describe the weapon going out,
    // not the one coming in.
    std::vector<int> leaving = current ? CarriedAmmo(*current) : kEmptyHandAmmo;
    bool admittedAnywhere = false;
    for (int slot = 0; slot < kSlotCount; ++slot) admittedAnywhere = admittedAnywhere || admits(slot);
    if (admits(currentWeaponIndex) || !admittedAnywhere) {
        Place(currentWeaponIndex, carried, weapon, true);
        StartCoroutine(PickUpSwitch(engine::Ref<kx_Gun>(current), engine::Ref<kx_Gun>(weapon), leaving,
                                    currentWeaponIndex));
        return;
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!admits(slot)) continue;
        kx_Gun* replaced = SlotWeapon(slot);
        leaving = replaced ? CarriedAmmo(*replaced) : kEmptyHandAmmo;
        Place(slot, carried, weapon, true);
        // Here the mode is compared as a whole, so Never (3), which contains the bit of
        // OnlyOnReplacements (2), does not draw.
        if (equipPickUpMode_ == AutoChangeOnPickup::OnlyOnReplacements) {
            StartCoroutine(
                PickUpSwitch(engine::Ref<kx_Gun>(replaced), engine::Ref<kx_Gun>(weapon), leaving, slot));
            currentWeaponIndex = slot;
        } else if (replaced) {
            // The replaced weapon is not the one in hand, since the current slot was ruled out
            // above, so it is thrown without a switch.
            ThrowGun(*replaced, leaving, false, nullptr);
        }
        return;
    }
}

engine::Coroutine kx_GunManager::PickUpSwitch(engine::Ref<kx_Gun> old, engine::Ref<kx_Gun> next,
                                              std::vector<int> ammo, int slot) {
    if (engine::Animator* head = headAnimator.Get()) head->Play(kTakeState, 0);
    if (old) old->DisableWeapon(false);
    if (currentWeaponIndex != slot) SetLoadoutSlot(slot);
    co_await engine::WaitForSeconds(PickUpTime);
    DeactivateAll();
    Activate(next.Get(), true);
    // Thrown once PickUpTime has passed and the weapon is hidden. Its ammunition was counted
    // before the replacement, so nothing that happens during the wait changes what it carries.
    if (old) ThrowGun(*old, ammo, false, nullptr);
    currentGun_ = next;
    RaiseWeaponChanged(next.Get());
    canSwitch_ = true;
}

void kx_GunManager::ThrowCurrent(bool autoDestroy, const engine::Vec3& position) {
    kx_Gun* gun = SlotWeapon(currentWeaponIndex);
    if (!gun) return;
    // The slot is not emptied: this asks for a pick-up at the given position with the weapon's
    // ammunition, and the weapon itself stays in PlayerEquip.
    ThrowGun(*gun, CarriedAmmo(*gun), autoDestroy, &position);
}

// ---- blocking ----

void kx_GunManager::BlockAllWeapons() {
    for (const auto& gun : PlayerEquip) Activate(gun.Get(), false);
    // Switching has to be closed as well, or a number key could draw a weapon again.
    // ReleaseWeapons opens it and sends 0 to the network object for the 1 sent here.
    canSwitch_ = false;
    if (playerReferences_ && playerReferences_->playerNetwork)
        playerReferences_->playerNetwork->SetWeaponBlocked(1);
}

void kx_GunManager::ReleaseWeapons(int firstSlot) {
    canSwitch_ = true;
    if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) {
        crosshair->SetBlock(false);
        crosshair->Show(true);
    }
    if (!HasAWeaponActive()) {
        // Reached when no weapon in the slots is active. firstSlot is compared with 0 alone: 0
        // asks for slot 0, and another value, 2 for example, draws the current slot.
        kx_Gun* gun = SlotWeapon(firstSlot == 0 ? 0 : currentWeaponIndex);
        Activate(gun, true);
        if (gun) currentGun_.Reset(gun);
    }
    if (playerReferences_ && playerReferences_->playerNetwork)
        playerReferences_->playerNetwork->SetWeaponBlocked(0);
}

void kx_GunManager::UnEquipEverything() {
    for (auto& gun : PlayerEquip) {
        Activate(gun.Get(), false);
        // Empties the slot but keeps its place in the list, and the gun stays in AllGuns, so a
        // later pick-up can fill the same slot again.
        gun.Reset(nullptr);
    }
    currentGun_.Reset(nullptr);
    if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) {
        crosshair->Show(false);
        crosshair->SetBlock(true);
    }
    EventHub::RaiseLocalWeaponChanged(-1);
}

// ---- misc ----

void kx_GunManager::SetInfinityAmmoToAllEquippeds(bool infinity) {
    for (const auto& gun : AllGuns) {
        if (gun) gun->SetInifinityAmmo(infinity);
    }
}

void kx_GunManager::HeadAnimation(int type, float /*time*/) {
    engine::Animator* head = headAnimator.Get();
    if (!head) return;
    // Values 0 to 2 go to the animator's Reload parameter, as kx_Gun sends them during a reload; 3
    // plays the Insert state from its beginning. Other values are ignored.
    if (type >= 0 && type <= 2)
        head->SetInteger(kReloadParameter, type);
    else if (type == 3)
        head->Play(kInsertState, 0, 0.0f);
}

void kx_GunManager::PlaySound(int id) {
    if (id != 0 || !SwitchFireAudioClip || !switchAudio_) return;
    switchAudio_->SetClip(SwitchFireAudioClip);
    switchAudio_->Play();
}

engine::AudioSource* kx_GunManager::GetFireAudioSource() {
    // Created on the first request and reused afterwards, so repeated calls do not pile up audio
    // sources on the object.
    if (!sharedFireAudio_) {
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        source->SetLoop(false);
        source->SetPlayOnAwake(false);
        sharedFireAudio_.Reset(source);
    }
    return sharedFireAudio_.Get();
}

void kx_GunManager::OnGameSettingsChanged() {
    // Each weapon's camera keeps its own field of view; the setting is read and has no further effect.
    auto* profile = Zarn::Runtime::Settings::kx_RuntimeSettingsProfileBase::Current();
    float fov = 0.0f;
    if (profile) profile->TryGetFloat(kWeaponFovSetting, fov);
}
