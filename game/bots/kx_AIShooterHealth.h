// kx_AIShooterHealth: a bot's health on every peer: hits announced to all, death, kill credit and the
// death message that ragdolls the bot everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/bots/ZarnBotProperties.h"
#include "game/core/GameEnums.h"
#include "game/player/kx_PlayerHealthManagerBase.h"

namespace net {
struct MessageInfo;
}
class kx_AIShooter;
class kx_AIShooterReferences;
class kx_GunInfo;

inline constexpr std::string_view kRpcDoDamage = "RpcDoDamage";
inline constexpr std::string_view kBurnWeaponName = "[Burn]";
inline constexpr std::string_view kCustomIconPrefix = "cmd:";
inline constexpr std::string_view kGrenadeNameMark = "Grenade";
inline constexpr std::string_view kUnknownBotKiller = "Unknown";
inline constexpr std::string_view kBotKillerNotFoundLog = "Bot who kill this bot can't be found";
inline constexpr std::string_view kRefusedBotDamageLog = "RpcDoDamage was ignored: ";
inline constexpr std::string_view kRefusedBotHealthLog =
    "RpcSyncHealth was ignored: only the master sets a bot's health; sender ";

// The reasons a received "RpcDoDamage" is refused (the text follows kRefusedBotDamageLog).
namespace BotDamageRefusal {
inline constexpr std::string_view NegativeDamage = "negative damage";
inline constexpr std::string_view NotFinite = "a non-finite direction";
inline constexpr std::string_view NotMaster = "only the master client reports damage from bots";
inline constexpr std::string_view NotAttacker = "the sender does not own the attacker it names";
inline constexpr std::string_view UnknownWeapon = "unknown weapon";
inline constexpr std::string_view OverWeaponDamage = "more damage than the weapon deals";
}  // namespace BotDamageRefusal

// What a receiver knows of one "RpcDoDamage"; the sender is the one the server stamped.
struct BotDamageRequest {
    int damage = 0;
    std::string_view weaponName;
    bool attackerIsBot = false;
    bool headshot = false;
    bool directionFinite = true;
    int senderActor = 0;
    int masterActor = 0;
    int attackerOwnerActor = 0;          // owner of the attacker view; 0 when no such view exists
    const kx_GunInfo* weapon = nullptr;  // the weapon of that name, null when none
    int maxHealth = 100;
};

// Bots' hits come from the master; a player's from the peer that owns the attacker's view, within the
// weapon's damage (five times on the head). Burns and custom kill icons name no weapon: they are
// bounded by the bot's whole health. Empty when admitted, else the reason.
std::string_view RefuseBotDamage(const BotDamageRequest& request);

class kx_AIShooterHealth : public kx_PlayerHealthManagerBase {
public:
    int Health = 100;

    void Awake() override;

    void DoDamage(const DamageInfo& info) override;
    void DoFallDamage(int /*damage*/) override {}
    bool Suicide() override { return false; }
    int GetHealth() override { return Health; }
    int GetMaxHealth() override { return 100; }
    void SetHealth(int value, bool absolute) override;
    void DoRepetingDamage(const RepetingDamageInfo& info) override;
    void CancelRepetingDamage() override;
    void DestroyEntity() override;
    bool IsDeath() override;

    int LastAttackerView() const { return lastAttackerView_; }

    // ---- remote calls ----
    void RpcDoDamage(int damage, std::string weaponName, engine::Vec3 direction, int attackerView,
                     bool attackerIsBot, bool headshot, const net::MessageInfo& info);
    void RpcSyncHealth(int value, const net::MessageInfo& info);

private:
    // Sends "RpcDoDamage" to all unless the bot is dead or the hit is a team mate's without friendly fire.
    void Apply(int damage, const std::string& weaponName, const engine::Vec3& direction, int attackerView,
               bool attackerIsBot, Team attackerTeam, bool headshot);
    void Death(int attackerView, bool attackerIsBot, bool headshot, const std::string& weaponName,
               const engine::Vec3& direction);
    void CreditLocalKill(bool headshot, const std::string& weaponName, const std::string& botName);
    kx_AIShooter* CreditBotKill(int attackerView, bool headshot, const std::string& weaponName,
                                const std::string& botName);
    bool BotIsEnemy() const;
    void RepetingDamageTick();
    kx_AIShooter* Bot();

    int lastAttackerView_ = -1;
    std::optional<RepetingDamageInfo> repeting_;
    engine::Ref<kx_AIShooterReferences> references_;
    engine::Ref<kx_AIShooter> bot_;
};
