// kx_DamageArea: entry and exit of characters, the thrower's record and the burns it keeps track of.
#include "game/weapons/kx_DamageArea.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "game/core/kx_GameData.h"
#include "game/player/kx_PlayerHealthManagerBase.h"
#include "net/NetworkClient.h"

namespace {
// Each peer burns its own player only: remote characters carry another tag.
constexpr std::string_view kLocalCharacterTag = "Player";
constexpr std::string_view kBotTag = "AI";
constexpr float kBurnRate = 1.0f;  // seconds between ticks
}  // namespace

// Gives the area an owner. Until this is called, the local player burns without any sender record
// and bots are not burned at all.
void kx_DamageArea::SetInfo(const std::string& ownerName, bool replica) {
    replica_ = replica;
    DamageInfo info;
    // Offline, the record keeps its default sender and only the name tells who threw it.
    if (const net::Player* local = isConnected() ? Network().LocalPlayer() : nullptr)
        info.SenderNetPlayer = *local;
    info.SenderName = ownerName;
    info.Cause = DamageCause::Player;
    ownerInfo_ = std::move(info);
}

void kx_DamageArea::Start() {
    // With zero or less no end is scheduled, and the area stays until something else removes it.
    if (BurnOut > 0) world().Destroy(gameObject(), BurnOut);
}

// Counts live handles only, since characters destroyed while burning stay in the list until the
// area is disabled.
int kx_DamageArea::Burning() const {
    return static_cast<int>(
        std::count_if(burning_.begin(), burning_.end(), [](const auto& h) { return bool(h); }));
}

void kx_DamageArea::StartBurn(kx_PlayerHealthManagerBase& health, const std::optional<DamageInfo>& info) {
    RepetingDamageInfo burn;
    burn.Damage = Damage;
    burn.Rate = kBurnRate;
    burn.Info = info;
    // Runs even for a character already listed; only the tracking below is kept free of
    // duplicates, so the single erase in StopBurn is enough.
    health.DoRepetingDamage(burn);
    // Every burn started here is tracked, owned or not, so the area's end can stop it.
    const bool known =
        std::any_of(burning_.begin(), burning_.end(), [&](const auto& h) { return h.Get() == &health; });
    if (!known) burning_.emplace_back(&health);
}

void kx_DamageArea::StopBurn(kx_PlayerHealthManagerBase& health) {
    const auto it =
        std::find_if(burning_.begin(), burning_.end(), [&](const auto& h) { return h.Get() == &health; });
    // A character this area does not track is left alone, so its exit cancels nothing.
    if (it == burning_.end()) return;
    burning_.erase(it);
    health.CancelRepetingDamage();
}

// Decides who is affected and with what record: the local player takes a single hit or a burn by
// area type, a bot only ever an owned burn, and other tags nothing.
void kx_DamageArea::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* object = other->gameObject();
    std::optional<DamageInfo> info;
    kx_PlayerHealthManagerBase* health = nullptr;
    if (object->CompareTag(kLocalCharacterTag)) {
        health = object->GetComponent<kx_PlayerHealthManagerBase>();
        if (!health) return;
        // Applied on every entry and never tracked, so there is no burn for OnTriggerExit or
        // OnDisable to stop.
        if (m_Type == AreaType::OneTime) {
            DamageInfo hit;
            hit.Damage = Damage;
            hit.SourcePosition = transform()->position();
            hit.Cause = DamageCause::Fire;
            health->DoDamage(hit);
            return;
        }
        if (!ownerInfo_) {
            StartBurn(*health, std::nullopt);
            return;
        }
    } else if (object->CompareTag(kBotTag)) {
        // A replica leaves bots to the copy that is not one; otherwise each peer's copy would burn
        // the same bot.
        if (replica_ || !ownerInfo_) return;
        // A bot's collider may sit on a child object, so its health is looked up on the root,
        // unlike the player's.
        health = other->transform()->root()->gameObject()->GetComponent<kx_PlayerHealthManagerBase>();
        if (!health) return;
        // A second collider of the same bot must not start the burn again.
        if (std::any_of(burning_.begin(), burning_.end(), [&](const auto& h) { return h.Get() == health; }))
            return;
    } else {
        return;
    }
    // Both branches above have returned if there is no owner, so the dereference holds. Working on
    // a copy keeps the stored record unchanged for the next character.
    DamageInfo owned = *ownerInfo_;
    owned.SourcePosition = transform()->position();
    if (const kx_GameData* data = kx_GameData::Instance()) {
        const int molotov = data->GetWeaponID(kMolotovWeaponName);
        // An id of zero or less is not used, and GunID then keeps its default.
        if (molotov > 0) owned.GunID = molotov;
    }
    StartBurn(*health, owned);
}

void kx_DamageArea::OnTriggerExit(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* object = other->gameObject();
    if (object->CompareTag(kLocalCharacterTag)) {
        auto* health = object->GetComponent<kx_PlayerHealthManagerBase>();
        // One-time areas start no burns, so there is nothing to stop for them.
        if (health && m_Type == AreaType::Repeting) StopBurn(*health);
    } else if (object->CompareTag(kBotTag) && !replica_) {
        auto* health = other->transform()->root()->gameObject()->GetComponent<kx_PlayerHealthManagerBase>();
        if (health) StopBurn(*health);
    }
}

// Ends every burn still tracked, since no exit event can be relied on once the area is gone. The
// owner is dropped too, so an area enabled again needs SetInfo before it burns bots.
void kx_DamageArea::OnDisable() {
    ownerInfo_.reset();
    for (const auto& health : burning_)
        if (health) health->CancelRepetingDamage();
    // Emptied so that disabling the area again cannot cancel a burn started elsewhere in the
    // meantime.
    burning_.clear();
    kx_Behaviour::OnDisable();
}
