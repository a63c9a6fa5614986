// kx_PlayerHealthManager: a player character's health on every peer, from hit admission to death,
// kill credit, regeneration, spawn protection and the HUD health display.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/GameEnums.h"
#include "game/player/kx_PlayerHealthManagerBase.h"

namespace engine {
class AudioClip;
}
namespace net {
struct MessageInfo;
struct Player;
}  // namespace net
namespace Zarn::Core::Motion {
class ShakerPresent;
}
class kx_GunInfo;
class kx_PlayerReferences;

// Remote call names (wire format).
inline constexpr std::string_view kSyncDamageRpc = "SyncDamage";
inline constexpr std::string_view kPickUpHealthRpc = "PickUpHealth";
inline constexpr std::string_view kRpcSyncHealthRpc = "RpcSyncHealth";
// The owner's statement that its character died, naming the hit that killed it.
inline constexpr std::string_view kRpcSyncDeathRpc = "RpcSyncDeath";

inline constexpr int kFallDamageGunID = 103;
inline constexpr int kSuicideDamage = 500;
inline constexpr int kDeathScorePenalty = -50;
inline constexpr float kDestroyAfterDeathSeconds = 0.3f;
inline constexpr std::string_view kDamageShakeKey = "damage";
inline constexpr std::string_view kDeathIconPoolName = "deathicon";
inline constexpr std::string_view kLocalRagdollName = "YOU";
inline constexpr std::string_view kRefusedDamageLog = "SyncDamage was ignored: ";
inline constexpr std::string_view kRefusedHealthLog =
    " was ignored: only the character's owner sets its health; sender ";

// The reasons a received "SyncDamage" is refused (the text follows kRefusedDamageLog).
namespace SyncDamageRefusal {
inline constexpr std::string_view NegativeDamage = "negative damage";
inline constexpr std::string_view UnknownCause = "unknown damage cause";
inline constexpr std::string_view NotOwner =
    "only the victim's owner reports damage from itself or the world";
inline constexpr std::string_view NotOwnerOrMaster =
    "only the victim's owner or the master client reports a level explosion";
inline constexpr std::string_view NotMaster = "only the master client reports damage from bots";
inline constexpr std::string_view NotAttacker = "the sender is not the attacker it names";
inline constexpr std::string_view UnknownWeapon = "unknown weapon id";
inline constexpr std::string_view OverWeaponDamage = "more damage than the weapon deals";
inline constexpr std::string_view NoLivingAttacker = "the attacker has no living character in the room";
inline constexpr std::string_view OverFireRate = "hits come faster than the weapon fires";
inline constexpr std::string_view OutOfRange = "the victim is beyond the weapon's range of the attacker";
inline constexpr std::string_view FriendlyFireOff = "friendly fire is off in this room";
}  // namespace SyncDamageRefusal

// How fast one attacker's hits with one weapon on one victim may come, as credit in shots: it refills at the
// weapon's fire rate (with a tenth to spare) up to two shots, so a hit relayed late followed by one on time
// is not refused. A shotgun's pellets share one shot.
struct HitRateBudget {
    double credit = 2;
    double last = 0;
    bool started = false;
    // `now` is the server's time of the hit; false (and nothing spent) when the weapon could not have
    // fired it.
    bool Admit(double now, const kx_GunInfo& weapon);
};

// What a receiver knows of one "SyncDamage". The sender is the one the server stamped.
struct SyncDamageRequest {
    int damage = 0;
    std::string_view attackerName;
    int cause = 0;  // DamageCause as it travelled
    bool headshot = false;
    int senderActor = 0;
    std::string_view senderNickName;  // empty when the sender has left the room
    int victimOwnerActor = 0;
    int masterActor = 0;
    const kx_GunInfo* weapon = nullptr;  // the weapon of the gun id, null when the id names none
    // What the receiver sees of the hit's situation, judged for a live hit (not one replayed from the
    // room's cache to a player who joined later: the situation then is not the one of the hit).
    bool judgeSituation = false;
    bool attackerAlive = true;
    float attackerDistance = -1;  // metres from the attacker's last known position; negative: unknown
    bool sameTeam = false;        // attacker and victim on one team in a team mode
    bool friendlyFire = false;    // the room's setting
    bool withinFireRate = true;
};

// Who may cause which damage: the victim's owner for damage it does to itself or takes from the
// world (its owner could set its health anyway); the master client for bots; the attacker it names
// for players and their explosions, within the weapon's damage (five times on the head); and, for a live
// hit from another player, an attacker alive in the room, within its weapon's fire rate and range (half
// as much again plus 15 m for latency), not on its own team unless friendly fire is on. Empty when
// admitted, else the reason.
std::string_view RefuseSyncDamage(const SyncDamageRequest& request);

// Life and death are the owner's: its copy applies the hits, and every other copy takes its health
// from the owner's statements ("RpcSyncHealth" after each hit and to each newcomer, "PickUpHealth"
// for heals) and dies only when the owner says so ("RpcSyncDeath"). Statements from one owner arrive
// in the order they were made, so a heal sent before a hit can never undo it on any copy, and no copy
// dies while its owner lives. The other copies still play each hit's feedback when it arrives.
//
// Every copy numbers the hits of each sender in the order they come (one sender's calls keep their
// order), so the owner names the fatal hit by its sender and number: that sender's peer, which
// applied its own hit first, credits the kill from its own record of it, once.
class kx_PlayerHealthManager : public kx_PlayerHealthManagerBase {
public:
    // Settings.
    int health = 100;
    int maxHealth = 100;
    float StartRegenerateIn = 4.0f;  // seconds
    float RegenerationSpeed = 3.0f;  // ticks per second
    int RegenerateUpTo = 100;
    engine::Gradient HealthColorGradient;
    std::shared_ptr<Zarn::Core::Motion::ShakerPresent> damageShakerPresent;
    std::vector<std::shared_ptr<engine::AudioClip>> HitsSound;
    std::vector<std::shared_ptr<engine::AudioClip>> InjuredSounds;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnUpdate() override;

    void DoDamage(const DamageInfo& info) override;
    void DoFallDamage(int damage) override;
    // False when refused: not the owner, not alive, spawn-protected, or the hit not admitted.
    bool Suicide() override;
    int GetHealth() override { return currentHealth_; }
    int GetMaxHealth() override { return maxHealth; }
    void SetHealth(int value, bool absolute) override;
    void DoRepetingDamage(const RepetingDamageInfo& info) override;
    void CancelRepetingDamage() override;
    void DestroyEntity() override;
    bool IsDeath() override { return dead_; }

    bool HealthRegeneration() const { return regenerate_; }
    void SetHealthRegeneration(bool on) { regenerate_ = on; }

    // Hit admission on this peer's copy (the attacker's); sends "SyncDamage" when the hit counts.
    bool GetDamage(const DamageInfo& info);
    // The owner of the character tells a player who entered the room its health.
    void OnNetPlayerConnected(const net::Player& player);

    // Spawn protection ends at one network time for every peer.
    bool IsSpawnProtected() const;
    double SpawnProtectionEnd() const { return spawnProtectionEnd_; }
    // Whole seconds left, as the HUD counts them down.
    int SpawnProtectionLeft() const;
    Team VictimTeam() const { return victimTeam_; }
    const std::string& LastAttackerName() const { return lastAttackerName_; }

    // What the owner's HUD shows.
    float DamageOverlayAlpha() const { return overlayAlpha_; }
    float DamageOverlayTarget() const { return overlayTarget_; }
    const std::string& HealthText() const { return healthText_; }
    float HealthBarFill() const { return healthBarFill_; }
    engine::Color HealthColor() const { return healthColor_; }

    // Posts a weapon kill to every peer's kill feed (event 106); bots' deaths are posted the same way.
    static void SendKillFeedKill(const std::string& killer, const std::string& killed, Team team, int gunId,
                                 bool headshot);

    // ---- remote calls ----
    void SyncDamage(int damage, std::string attackerName, std::int32_t cause, engine::Vec3 sourcePosition,
                    bool headshot, std::int32_t gunId, const net::Player* sendingPlayer,
                    const net::MessageInfo& info);
    void PickUpHealth(std::int32_t value, const net::MessageInfo& info);
    void RpcSyncHealth(std::int32_t value, const net::MessageInfo& info);
    void RpcSyncDeath(std::int32_t killerActor, std::int32_t killerHit, const net::MessageInfo& info);

private:
    struct Hit {
        int damage = 0;
        std::string attackerName;
        DamageCause cause = DamageCause::Player;
        engine::Vec3 sourcePosition = engine::Vec3::Zero();
        bool headshot = false;
        int gunId = 0;
        int senderActor = 0;
        int number = 0;  // the sender's how-manyth hit on this character
    };
    // The owner's last hits are kept by every other copy, long enough for the owner's word on a death.
    static constexpr std::size_t kRememberedHits = 64;

    void EnsureInitialised();
    void JudgeSituation(SyncDamageRequest& request, int gunId, const net::MessageInfo& info);
    bool SentByOwner(const net::MessageInfo& info, std::string_view call) const;
    void ApplyDamage(const Hit& hit);
    void RememberHit(const Hit& hit);
    // The owner's statement of its health to the other peers.
    void StateHealth();
    // creditKill: this peer fired the hit that killed the character on its owner's peer.
    void Death(const Hit& hit, bool creditKill);
    void AddKill(bool headshot, const std::string& killMethod, int gunId);
    void RepetingDamageTick();
    void RefreshHud();
    void PlayHitSound(DamageCause cause);
    void SendKillFeedHighlight(const std::string& name, const std::string& message, Team team);
    const kx_GunInfo* Weapon(int gunId) const;
    double NetworkTime() const;
    int LocalActorNumber() const;

    void OnHealthPickedUp(int amount);
    void OnRoundFinished();

    int currentHealth_ = 100;
    bool dead_ = false;
    std::string lastAttackerName_;
    std::map<std::pair<int, int>, HitRateBudget> hitBudgets_;  // by attacker actor and gun id
    Team victimTeam_ = Team::None;
    double spawnProtectionEnd_ = 0;
    bool regenerate_ = true;
    bool showDamageIndicator_ = true;
    float regenerationDelay_ = 4.0f;
    float lastRegenerationSend_ = -1000.0f;
    float overlayTarget_ = 0;
    float overlayHold_ = 0;
    float overlayAlpha_ = 0;
    std::string healthText_;
    float healthBarFill_ = 1;
    engine::Color healthColor_{1, 1, 1, 1};
    std::optional<RepetingDamageInfo> repeting_;
    engine::Ref<kx_PlayerReferences> references_;
    bool subscribed_ = false;
    bool initialised_ = false;
    std::uint64_t playerEnteredHandler_ = 0;
    std::map<int, int> hitsFrom_;  // per sending actor: how many hits it sent this character
    std::deque<Hit> recentHits_;   // other copies: the last hits received, oldest first
};
