// kx_PlayerHealthManager: hit admission, "SyncDamage" on every peer, the death road, regeneration,
// spawn protection and the owner's HUD health display.
#include "game/player/kx_PlayerHealthManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "game/bots/kx_AIManangerBase.h"
#include "game/core/EventHub.h"
#include "game/core/GameContext.h"
#include "game/core/GameModeSettings.h"
#include "game/core/NetEventCodes.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_ObjectPoolingBase.h"
#include "game/hud/UiTextKeys.h"
#include "game/hud/kx_PlayerUIBankBase.h"
#include "game/hud/kx_UIReferencesBase.h"
#include "game/match/kx_KillCamBase.h"
#include "game/match/kx_KillFeedBase.h"
#include "game/player/kx_FirstPersonControllerBase.h"
#include "game/player/kx_PlayerAnimationsBase.h"
#include "game/player/kx_PlayerNetwork.h"
#include "game/player/kx_PlayerRagdollBase.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/kx_CrosshairBase.h"
#include "game/weapons/kx_GunManagerBase.h"
#include "net/NetworkClient.h"
#include "net/NetworkView.h"

namespace {

// A light hit still shows at least this much overlay.
constexpr float kOverlayMinimumAlpha = 0.25f;
constexpr float kOverlaySpeed = 6.0f;
// Makes the wait run down faster than the clock: a delay of 4 is used up in about 3.5 seconds.
constexpr float kRegenerationDelayRate = 1.15f;
constexpr std::string_view kRepetingDamageInvoke = "RepetingDamage";
constexpr std::string_view kDestroyEntityInvoke = "DestroyEntity";

// Causes that need no shooter. RefuseSyncDamage takes them from the victim's owner alone, so a new
// cause added here also loses the weapon checks.
bool IsWorldCause(DamageCause cause) {
    switch (cause) {
        case DamageCause::FallDamage:
        case DamageCause::Self:
        case DamageCause::Map:
        case DamageCause::Fire:
        case DamageCause::Vehicle:
            return true;
        default:
            return false;
    }
}

// A hit further from the attacker than its weapon reaches: allowed this much more, for the distance
// the attacker's copy here lags behind where it shot from.
constexpr float kRangeSlack = 1.5f;
constexpr float kRangeSlackMetres = 15.0f;
// A call older than this (server time) was replayed from the room's cache to a late joiner.
constexpr double kReplayAge = 1.0;

// The number comes off the network and may match no enumerator; a cause without a name counts as
// unknown.
bool IsKnownCause(int cause) {
    return !EnumToString(static_cast<DamageCause>(cause)).empty();
}

// Adds in 64 bits and clamps back to int, so a huge damage or pickup value stops at the limit
// instead of wrapping round to the other sign.
int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + static_cast<long long>(b);
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The team may arrive as a name or as a number. A number that names no team, or a value of another
// type, leaves None.
Team TeamFromValue(const net::Value& value) {
    Team team = Team::None;
    std::string name;
    std::int32_t number = 0;
    if (value.TryGet(name)) {
        TryParseEnum(name, team);
    } else if (value.TryGet(number) && !EnumToString(static_cast<Team>(number)).empty()) {
        team = static_cast<Team>(number);
    }
    return team;
}

}  // namespace

// Pure decision on a filled request: an empty result admits the hit, anything else is the reason
// for the log. The checks run from who may report this cause, through what the weapon can do, to
// the situation, and the first failure wins.
std::string_view RefuseSyncDamage(const SyncDamageRequest& r) {
    // Damage is subtracted from health, so a negative amount would heal.
    if (r.damage < 0) return SyncDamageRefusal::NegativeDamage;
    if (!IsKnownCause(r.cause)) return SyncDamageRefusal::UnknownCause;
    const auto cause = static_cast<DamageCause>(r.cause);
    const bool fromOwner = r.senderActor != 0 && r.senderActor == r.victimOwnerActor;
    const bool fromMaster = r.senderActor != 0 && r.senderActor == r.masterActor;

    if (IsWorldCause(cause)) return fromOwner ? std::string_view{} : SyncDamageRefusal::NotOwner;
    // A blast with no name on it belongs to the level, so there is no shooter to compare the
    // sender with; the victim's owner or the master may report it.
    if (cause == DamageCause::Explosion && r.attackerName.empty()) {
        return fromOwner || fromMaster ? std::string_view{} : SyncDamageRefusal::NotOwnerOrMaster;
    }
    // A character's owner reports its own fire areas, which carry the thrower's record.
    if (fromOwner && cause != DamageCause::Bot) return {};
    if (cause == DamageCause::Bot) {
        // Bots have no player behind them, so their hits are accepted from the master client
        // alone, even when the victim's owner sends one.
        if (!fromMaster) return SyncDamageRefusal::NotMaster;
    } else if (r.senderNickName.empty() || r.senderNickName != r.attackerName) {
        return SyncDamageRefusal::NotAttacker;
    }
    if (!r.weapon) return SyncDamageRefusal::UnknownWeapon;
    // A weapon with Damage 30 may claim up to 30, or 150 with a headshot. The product is taken in
    // 64 bits so a large configured value cannot overflow.
    const long long bound = static_cast<long long>(r.weapon->Damage) * (r.headshot ? 5 : 1);
    if (r.damage > bound) return SyncDamageRefusal::OverWeaponDamage;
    // A bot's hit, a replayed one or one that JudgeSituation left alone stops here; the fields
    // below are not filled for those.
    if (!r.judgeSituation || cause == DamageCause::Bot) return {};
    if (!r.attackerAlive) return SyncDamageRefusal::NoLivingAttacker;
    if (!r.withinFireRate) return SyncDamageRefusal::OverFireRate;
    // A Range of 100 admits hits up to 100 * 1.5 + 15 = 165. A Range of 0 or less sets no limit,
    // and a negative distance means it was not measured.
    if (r.weapon->Range > 0 && r.attackerDistance >= 0 &&
        r.attackerDistance > static_cast<float>(r.weapon->Range) * kRangeSlack + kRangeSlackMetres) {
        return SyncDamageRefusal::OutOfRange;
    }
    if (r.sameTeam && !r.friendlyFire) return SyncDamageRefusal::FriendlyFireOff;
    return {};
}

// A credit account counted in shots: time earns credit, each hit spends some, and a hit without
// enough credit is turned down at no cost. The caller decides whether to spend on the real budget
// or on a copy.
bool HitRateBudget::Admit(double now, const kx_GunInfo& weapon) {
    // At most two shots can be saved up, which lets hits that the network bunched together pass
    // without allowing a long burst after a pause.
    constexpr double kMaxCredit = 2;
    constexpr double kRateSlack = 0.9;
    constexpr int kPelletsPerShot = 16;  // at least any shotgun's pellet count
    // FireRate is used as seconds per shot: at 0.1, a full credit returns every 0.09 s. The 1e-3
    // floor avoids dividing by zero. The first call, or a time not later than the last, earns
    // nothing.
    if (started && now > last) {
        credit = std::min(kMaxCredit, credit + (now - last) / std::max(1e-3, weapon.FireRate * kRateSlack));
    }
    started = true;
    // Never moves back, so a late, older timestamp cannot make the same stretch of time earn
    // credit twice.
    last = std::max(last, now);
    // Each pellet arrives as its own hit and costs a sixteenth, so 16 pellets add up to one shot.
    const double cost = weapon.Type == GunType::Shotgun ? 1.0 / kPelletsPerShot : 1.0;
    // The tiny tolerance absorbs rounding in the refills, so a credit that is a hair under the
    // cost still passes.
    if (credit + 1e-9 < cost) return false;
    credit -= cost;
    return true;
}

// ---- lifecycle ----------------------------------------------------------------------------------

void kx_PlayerHealthManager::Awake() {
    kx_PlayerHealthManagerBase::Awake();
    // The calls are registered whatever the connection: a copy built before the room is joined
    // still answers them later.
    if (net::NetworkView* view = NetView()) {
        view->RegisterRpc(std::string(kSyncDamageRpc), this, &kx_PlayerHealthManager::SyncDamage);
        view->RegisterRpc(std::string(kPickUpHealthRpc), this, &kx_PlayerHealthManager::PickUpHealth);
        view->RegisterRpc(std::string(kRpcSyncHealthRpc), this, &kx_PlayerHealthManager::RpcSyncHealth);
        view->RegisterRpc(std::string(kRpcSyncDeathRpc), this, &kx_PlayerHealthManager::RpcSyncDeath);
    }
    // Everything after this needs a connection. EnsureInitialised looks up the references again
    // for a copy that left here.
    if (!isConnected()) return;
    references_.Reset(GetComponent<kx_PlayerReferences>());
    if (const kx_GameData* data = kx_GameData::Instance()) {
        regenerate_ = data->HealthRegeneration;
        showDamageIndicator_ = data->showDamageIndicator;
    }
}

// Only the owner listens: pickups, the end of the round and newcomers are its to answer. The
// subscribed_ flag keeps a second enable from adding the handlers twice.
void kx_PlayerHealthManager::OnEnable() {
    kx_PlayerHealthManagerBase::OnEnable();
    if (!isMine() || subscribed_) return;
    if (net::NetworkView* view = NetView()) kx_GameManager::SetLocalPlayerViewID(view->ViewID());
    EventHub::HealthPickedUp().Add(this, &kx_PlayerHealthManager::OnHealthPickedUp);
    EventHub::RoundFinished().Add(this, &kx_PlayerHealthManager::OnRoundFinished);
    playerEnteredHandler_ =
        kx_NetCallbacks::PlayerEnteredRoom().Add(this, &kx_PlayerHealthManager::OnNetPlayerConnected);
    subscribed_ = true;
}

void kx_PlayerHealthManager::OnDisable() {
    // Tests the flag rather than isMine(), so whatever was subscribed is removed even if ownership
    // reads differently by now.
    if (subscribed_) {
        EventHub::HealthPickedUp().Remove(this, &kx_PlayerHealthManager::OnHealthPickedUp);
        EventHub::RoundFinished().Remove(this, &kx_PlayerHealthManager::OnRoundFinished);
        kx_NetCallbacks::PlayerEnteredRoom().Remove(playerEnteredHandler_);
        playerEnteredHandler_ = 0;
        subscribed_ = false;
    }
    kx_PlayerHealthManagerBase::OnDisable();
}

// The start values must be in place before RefreshHud, or the display would show the health from
// before initialisation. The object is renamed to the local player's name, and kill and death
// reports use the object's name for the victim.
void kx_PlayerHealthManager::Start() {
    if (!isConnected()) return;
    EnsureInitialised();
    if (isMine()) {
        GameContext::LocalPlayer::SetAlive(true);
        gameObject()->SetName(LocalName());
        RefreshHud();
    }
}

// A player who joins later receives the buffered calls of a character as soon as its copy is built,
// which can be before that copy's first frame: the start values are taken by whichever comes first.
void kx_PlayerHealthManager::EnsureInitialised() {
    // Stands before the early return, so references missing at the first call are looked for again
    // on later ones, while the start values are taken just once.
    if (!references_) references_.Reset(GetComponent<kx_PlayerReferences>());
    if (initialised_) return;
    initialised_ = true;
    currentHealth_ = health;
    const kx_GameData* data = kx_GameData::Instance();
    const double protectedSeconds = data ? data->SpawnProtectedTime : 0;
    // The owner states when protection ends (item 1 of the creation data), so a copy built later,
    // for a player who joins after the spawn, refuses exactly the hits every other peer refused.
    spawnProtectionEnd_ = NetworkTime() + protectedSeconds;
    if (net::NetworkView* view = NetView()) {
        const net::List& creation = view->InstantiationData();
        if (!creation.empty()) victimTeam_ = TeamFromValue(creation[0]);
        double end = 0;
        if (creation.size() > 1 && creation[1].TryGet(end) && std::isfinite(end)) {
            // Never longer than this peer's configuration allows, whatever the owner claims.
            spawnProtectionEnd_ = std::min(end, spawnProtectionEnd_);
        }
    }
}

// ---- owner's frame ------------------------------------------------------------------------------

void kx_PlayerHealthManager::OnUpdate() {
    // Health is run by the owner alone; the other copies change through the remote calls further
    // down.
    if (!isMine() || dead_) return;
    const float dt = engine::Time::deltaTime();

    // The overlay eases towards its target. Once the hold is over the target itself drops by 1 per
    // second, so 0.6 fades in 0.6 s. At zero the alpha is cut to 0, since easing alone would only
    // approach it.
    if (overlayTarget_ <= 0) {
        overlayAlpha_ = 0;
    } else {
        overlayAlpha_ += (overlayTarget_ - overlayAlpha_) * engine::Mathf::Clamp01(dt * kOverlaySpeed);
        if (overlayHold_ > 0) {
            overlayHold_ -= dt;
        } else {
            overlayTarget_ -= dt;
        }
    }

    // Health at 0 is excluded, so regeneration cannot bring a body back between its last hit and
    // its death.
    if (regenerate_ && currentHealth_ > 0 && currentHealth_ < RegenerateUpTo) {
        if (regenerationDelay_ > 0) {
            regenerationDelay_ -= dt * kRegenerationDelayRate;
        } else {
            // Ends the hold, so the damage overlay starts to fade once healing begins.
            overlayHold_ = 0;
            const float now = engine::Time::time();
            // RegenerationSpeed is in points per second: 5 gives one point every 0.2 s. Zero or
            // less falls back to one point per second rather than dividing by it.
            const float interval = RegenerationSpeed > 0 ? 1.0f / RegenerationSpeed : 1.0f;
            if (now - lastRegenerationSend_ >= interval) {
                lastRegenerationSend_ = now;
                // The owner's own health changes when its call runs here.
                if (net::NetworkView* view = NetView()) {
                    // Sends the resulting health, not the step, so each receiver simply takes the
                    // value and repeating the call adds nothing.
                    view->RPC(kPickUpHealthRpc, net::RpcTarget::All,
                              static_cast<std::int32_t>(SaturatingAdd(currentHealth_, 1)));
                }
            }
        }
    }
    RefreshHud();
}

// The display values are worked out on every copy, but only the owner's reach the HUD. A maxHealth
// of 0 gives an empty bar instead of a division by zero.
void kx_PlayerHealthManager::RefreshHud() {
    const float fraction =
        maxHealth > 0 ? static_cast<float>(std::max(currentHealth_, 0)) / static_cast<float>(maxHealth)
                      : 0.0f;
    healthColor_ = HealthColorGradient.Evaluate(fraction);
    healthText_ = std::to_string(currentHealth_);
    healthBarFill_ = engine::Mathf::Clamp01(fraction);
    if (!isMine()) return;
    if (kx_PlayerUIBankBase* bank = kx_PlayerUIBankBase::Instance())
        bank->ShowHealth({healthText_, healthBarFill_, healthColor_, overlayAlpha_});
    if (kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance()) hud->OnSpawnCount(SpawnProtectionLeft());
}

// ---- damage intake ------------------------------------------------------------------------------

void kx_PlayerHealthManager::DoDamage(const DamageInfo& info) {
    GetDamage(info);
}

// Runs on the peer that reports the hit. It filters by this peer's view and then sends SyncDamage
// to everyone, where each copy judges the hit again; no health changes in this method. The result
// on that road is RPC's own, not the later verdict.
bool kx_PlayerHealthManager::GetDamage(const DamageInfo& info) {
    EnsureInitialised();
    // A hit passes if damage is enabled or the sender is on another team; failing both, the room's
    // friendly fire property can still admit it. A missing property or one of another type counts
    // as off.
    bool counts = DamageEnabled() || (info.Sender && info.Sender->Team != victimTeam_);
    if (!counts) {
        const net::Value* ff = kx_NetSession::GetRoomProperties().Find(RoomPropertyKeys::FriendlyFire);
        bool friendlyFire = false;
        counts = ff && ff->TryGet(friendlyFire) && friendlyFire;
    }
    const kx_GameManager* manager = kx_GameManager::Instance();
    // Overrules every road above: nothing counts under spawn protection or while the match is
    // still waiting.
    counts = counts && !IsSpawnProtected() && !(manager && manager->GameMatchState == MatchState::Waiting);
    if (!counts) {
        // A hit that does not count still makes a remote body flinch; no call is sent and no
        // health is touched.
        if (!isMine() && references_ && references_->playerAnimations)
            references_->playerAnimations->OnGetHit();
        return false;
    }
    net::NetworkView* view = NetView();
    if (!view) return false;
    // Not buffered: a player who joins later takes the health from the owner's statement, not by
    // replaying hits from full health without the regeneration between them.
    return view->RPC(kSyncDamageRpc, net::RpcTarget::All, static_cast<std::int32_t>(info.Damage),
                     info.SenderName, static_cast<std::int32_t>(info.Cause), info.SourcePosition,
                     info.IsHeadshot, static_cast<std::int32_t>(info.GunID), LocalPlayer());
}

// Sends the call directly instead of going through GetDamage, so the protection and waiting checks
// are repeated here. The sender is the victim's owner, which is what RefuseSyncDamage demands for
// a fall.
void kx_PlayerHealthManager::DoFallDamage(int damage) {
    if (!isMine()) return;
    const kx_GameData* data = kx_GameData::Instance();
    if (data && !data->allowFallDamage) return;
    if (IsSpawnProtected()) return;
    if (references_ && references_->firstPersonController &&
        references_->firstPersonController->State() == PlayerState::InVehicle)
        return;
    const kx_GameManager* manager = kx_GameManager::Instance();
    if (manager && manager->GameMatchState == MatchState::Waiting) return;
    net::NetworkView* view = NetView();
    if (!view) return;
    engine::Transform* t = transform();
    // Places the source 5 below and 1 behind the body along its own axes: for an upright body at
    // the origin facing +z that is (0, -5, -1).
    const engine::Vec3 source = t->position() - t->TransformDirection(engine::Vec3(0, 5, 1));
    view->RPC(kSyncDamageRpc, net::RpcTarget::All, static_cast<std::int32_t>(damage), LocalName(),
              static_cast<std::int32_t>(DamageCause::FallDamage), source, false,
              static_cast<std::int32_t>(kFallDamageGunID), LocalPlayer());
}

// Takes the same road as any other hit, so the death is handled and announced in one place. False
// also covers a refusal inside GetDamage.
bool kx_PlayerHealthManager::Suicide() {
    if (!isMine() || !GameContext::LocalPlayer::IsAlive() || IsSpawnProtected() || dead_) return false;
    DamageInfo info;
    info.Damage = kSuicideDamage;
    info.SenderName = LocalName();
    info.SourcePosition = transform()->position();
    info.IsHeadshot = false;
    return GetDamage(info);
}

// One series at a time: a new one replaces the old. The first tick lands at once, the next after
// one full interval.
void kx_PlayerHealthManager::DoRepetingDamage(const RepetingDamageInfo& info) {
    CancelRepetingDamage();
    RepetingDamageInfo record = info;
    // Written as a negated comparison so that NaN is caught too; infinity needs the second test.
    if (!(record.Rate > 0) || !std::isfinite(record.Rate)) {
        engine::Log::Warning(engine::Str("Repeating damage with a rate of ", record.Rate,
                                         " seconds; ticking every second instead."));
        record.Rate = 1.0f;
    }
    repeting_ = record;
    RepetingDamageTick();
    // The first tick can kill, and Death then clears repeting_. Without this test the timer would
    // be started for a dead character.
    if (repeting_)
        InvokeRepeating(kRepetingDamageInvoke, record.Rate, record.Rate, [this] { RepetingDamageTick(); });
}

void kx_PlayerHealthManager::CancelRepetingDamage() {
    repeting_.reset();
    CancelInvoke(kRepetingDamageInvoke);
}

void kx_PlayerHealthManager::RepetingDamageTick() {
    if (!repeting_) {
        CancelRepetingDamage();
        return;
    }
    GetDamage(repeting_->TickRecord());
}

// ---- remote calls -------------------------------------------------------------------------------

bool kx_PlayerHealthManager::SentByOwner(const net::MessageInfo& info, std::string_view call) const {
    const net::NetworkView* view = NetView();
    if (view && info.senderActor == view->OwnerActor()) return true;
    engine::Log::Warning(engine::Str(call, kRefusedHealthLog, info.senderActor));
    return false;
}

// Runs on every peer for each reported hit: number it, collect the facts, let RefuseSyncDamage
// decide, and pass the admitted hit to ApplyDamage. Remote copies play only the effects; the
// owner's copy changes the health and later announces the death.
void kx_PlayerHealthManager::SyncDamage(int damage, std::string attackerName, std::int32_t cause,
                                        engine::Vec3 sourcePosition, bool headshot, std::int32_t gunId,
                                        const net::Player* /*sendingPlayer*/, const net::MessageInfo& info) {
    // The sending player travels as a parameter too; only the server's stamp is trusted.
    EnsureInitialised();
    // Every call counts, refused or not, so each copy gives each hit the same number.
    const int hitNumber = ++hitsFrom_[info.senderActor];
    const net::NetworkView* view = NetView();
    const net::Player* sender = info.Sender();
    const net::Player* master = Network().MasterClient();
    SyncDamageRequest request;
    request.damage = damage;
    request.attackerName = attackerName;
    request.cause = cause;
    request.headshot = headshot;
    request.senderActor = info.senderActor;
    request.senderNickName = sender ? std::string_view(sender->nickName) : std::string_view{};
    // Actor 0 stands for nobody here: RefuseSyncDamage does not accept a 0 sender as owner or
    // master, so a missing view or master matches no one.
    request.victimOwnerActor = view ? view->OwnerActor() : 0;
    request.masterActor = master ? master->actorNumber : 0;
    request.weapon = Weapon(gunId);
    // Has to come before RefuseSyncDamage, which reads the fields filled here, and after the
    // weapon look-up, which it needs for the fire rate.
    JudgeSituation(request, gunId, info);
    if (const std::string_view why = RefuseSyncDamage(request); !why.empty()) {
        engine::Log::Warning(engine::Str(kRefusedDamageLog, why, " (sender ", info.senderActor,
                                         ", attacker '", attackerName, "')"));
        return;
    }
    Hit hit;
    hit.damage = damage;
    hit.attackerName = std::move(attackerName);
    hit.cause = static_cast<DamageCause>(cause);
    hit.sourcePosition = sourcePosition;
    hit.headshot = headshot;
    hit.gunId = gunId;
    hit.senderActor = info.senderActor;
    hit.number = hitNumber;
    // Kept whether this copy lets it through or not: the owner may name it as the fatal hit.
    if (!isMine()) RememberHit(hit);
    // Spawn protection is judged at the time the server saw the hit, the same moment for every peer.
    if (dead_ || info.timestamp < spawnProtectionEnd_) return;
    // Spent only on admitted hits: a refused flood does not starve the attacker's honest ones.
    if (request.judgeSituation && request.weapon && request.cause == static_cast<int>(DamageCause::Player))
        hitBudgets_[{info.senderActor, gunId}].Admit(info.timestamp, *request.weapon);
    ApplyDamage(hit);
}

// What this peer sees of a player's hit: the attacker's character (alive, where it last was, its team),
// its fire rate on this victim and the room's friendly fire. Only for another player's live hit.
void kx_PlayerHealthManager::JudgeSituation(SyncDamageRequest& r, int gunId, const net::MessageInfo& info) {
    const auto cause = static_cast<DamageCause>(r.cause);
    const bool fromPlayer =
        cause == DamageCause::Player || (cause == DamageCause::Explosion && !r.attackerName.empty());
    if (!fromPlayer || r.senderActor == r.victimOwnerActor || !r.weapon) return;
    // A replayed call is about a past moment; where the shooter stands now, or whether it is alive
    // now, says nothing about that hit.
    if (NetworkTime() - info.timestamp > kReplayAge) return;
    r.judgeSituation = true;
    const kx_PlayerHealthManager* attacker = nullptr;
    for (const kx_PlayerHealthManager* h : world().FindObjectsOfType<kx_PlayerHealthManager>()) {
        const net::NetworkView* v = h->NetView();
        // Matches by owning actor. Room objects are left out because no single player's character
        // is meant by them.
        if (h != this && v && !v->IsRoomObject() && v->OwnerActor() == r.senderActor) attacker = h;
    }
    // With no character found this is false, so the hit is refused for lack of a living shooter
    // and the remaining fields are not needed.
    r.attackerAlive = attacker && !attacker->dead_ && attacker->gameObject()->activeInHierarchy();
    if (!attacker) return;
    // Measured between this peer's two copies, both of which may trail their owners; kRangeSlack
    // and kRangeSlackMetres make up for that.
    r.attackerDistance = engine::Vec3::Distance(attacker->transform()->position(), transform()->position());
    const Team team = attacker->victimTeam_;
    // None and All are not real teams: two characters both on None are not teammates, so friendly
    // fire rules do not shield them.
    r.sameTeam = !isOneTeamMode() && team == victimTeam_ && team != Team::None && team != Team::All;
    const net::Value* ff = kx_NetSession::GetRoomProperties().Find(RoomPropertyKeys::FriendlyFire);
    r.friendlyFire = ff && ff->TryGet(r.friendlyFire) && r.friendlyFire;
    if (cause == DamageCause::Player) {
        // A copy, so asking costs nothing. SyncDamage spends on the stored budget after the hit is
        // admitted. There is one budget per sender and gun on each victim, and named explosions
        // are not rate-checked.
        HitRateBudget probe = hitBudgets_[{r.senderActor, gunId}];
        r.withinFireRate = probe.Admit(info.timestamp, *r.weapon);
    }
}

void kx_PlayerHealthManager::PickUpHealth(std::int32_t value, const net::MessageInfo& info) {
    if (!SentByOwner(info, kPickUpHealthRpc)) return;
    EnsureInitialised();
    if (currentHealth_ <= 0 || dead_) return;
    // Only damage takes health down to nothing.
    if (value <= 0) {
        engine::Log::Warning(
            engine::Str(kPickUpHealthRpc, " with ", value, " was ignored: health stays above 0."));
        return;
    }
    // Takes the value as the new health, not as an addition, and caps it by this copy's own
    // maxHealth. The sender may pass a figure above the maximum.
    currentHealth_ = std::min(maxHealth, static_cast<int>(value));
    if (isMine()) RefreshHud();
}

void kx_PlayerHealthManager::RpcSyncHealth(std::int32_t value, const net::MessageInfo& info) {
    if (info.view && info.view != NetView()) return;
    if (!SentByOwner(info, kRpcSyncHealthRpc)) return;
    EnsureInitialised();
    // The owner's copy is the source of the figure and never takes it back from the network. A
    // dead copy stays dead whatever arrives late.
    if (dead_ || isMine()) return;
    if (value <= 0) {
        // A newcomer learns of a death that its owner saw before the newcomer came.
        currentHealth_ = 0;
        Death(Hit{}, false);
        return;
    }
    currentHealth_ = std::min(maxHealth, static_cast<int>(value));
}

// Turns the owner's death notice into the local death. The named hit is searched among the
// remembered ones to recover its weapon, source and headshot flag. If it is not there the copy
// dies all the same, with no credit and with only the killer's actor filled in.
void kx_PlayerHealthManager::RpcSyncDeath(std::int32_t killerActor, std::int32_t killerHit,
                                          const net::MessageInfo& info) {
    if (info.view && info.view != NetView()) return;
    if (!SentByOwner(info, kRpcSyncDeathRpc)) return;
    EnsureInitialised();
    if (dead_ || isMine()) return;
    Hit fatal;
    fatal.senderActor = killerActor;
    bool known = false;
    for (const Hit& hit : recentHits_) {
        if (hit.senderActor == killerActor && hit.number == killerHit) {
            fatal = hit;
            known = true;
            break;
        }
    }
    // Credit needs this peer's own record of the fatal hit: an owner cannot hand out kills for hits
    // that were never fired. Bots' hits come from the master and credit no player; nor does a death
    // the owner caused itself, nor a blast of the level, which carries no attacker name.
    const net::NetworkView* view = NetView();
    const bool credit = known && killerActor == LocalActorNumber() && fatal.cause != DamageCause::Bot &&
                        !(view && killerActor == view->OwnerActor()) && !fatal.attackerName.empty();
    // Must be set before Death, because AddKill reports this name as the killer.
    if (known) lastAttackerName_ = fatal.attackerName;
    currentHealth_ = 0;
    Death(fatal, credit);
}

void kx_PlayerHealthManager::OnNetPlayerConnected(const net::Player& player) {
    if (!isMine()) return;
    if (net::NetworkView* view = NetView()) {
        // Sent to the newcomer alone, since the others already follow the health. A dead owner
        // sends 0 or less, which RpcSyncHealth turns into a death on the new copy.
        view->RPC(kRpcSyncHealthRpc, &player, static_cast<std::int32_t>(currentHealth_));
    }
}

// ---- damage application -------------------------------------------------------------------------

void kx_PlayerHealthManager::ApplyDamage(const Hit& hit) {
    if (DamageEnabled()) {
        if (currentHealth_ >= 0) {
            if (isMine()) {
                const float left = static_cast<float>(currentHealth_ - hit.damage);
                // With 100 maximum, a hit that leaves 70 gives 0.3. One that leaves 90 gives 0.1
                // and is raised to 0.25. The max(maxHealth, 1) guards the division.
                overlayTarget_ =
                    std::max(1.0f - left / static_cast<float>(std::max(maxHealth, 1)), kOverlayMinimumAlpha);
                overlayHold_ = StartRegenerateIn;
                EventHub::RaiseCameraShakeRequested(damageShakerPresent, std::string(kDamageShakeKey), 1.0f);
                // Each hit restarts the full wait before regeneration.
                regenerationDelay_ = StartRegenerateIn;
                EventHub::RaiseLocalPlayerDamaged(hit.damage);
            } else if (hit.senderActor == LocalActorNumber() && hit.cause != DamageCause::Bot) {
                if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->OnHit();
                DamageDealtInfo dealt;
                dealt.victimName = gameObject()->name();
                dealt.damage = hit.damage;
                dealt.victimPosition = transform()->position();
                dealt.victimTransform.Reset(transform());
                EventHub::RaiseLocalDamageDealt(dealt);
            }
        }
        PlayHitSound(hit.cause);
        lastAttackerName_ = hit.attackerName;
    }

    if (!isMine()) {
        // The health itself follows the owner's statement of it.
        if (currentHealth_ > 0 && references_ && references_->playerAnimations)
            references_->playerAnimations->OnGetHit();
        return;
    }

    if (currentHealth_ > 0) {
        // Remote copies follow through StateHealth while the owner lives. Once the health is used
        // up the code falls through to the death notice instead.
        currentHealth_ = SaturatingAdd(currentHealth_, -hit.damage);
        RefreshHud();
        if (currentHealth_ > 0) {
            StateHealth();
            return;
        }
    }

    currentHealth_ = 0;
    GameContext::LocalPlayer::SetAlive(false);
    RefreshHud();
    EventHub::RaiseLocalPlayerDied();
    // The death notice goes out before the death road's own messages (a bot's kill report among
    // them), so every peer has the victim dead when those arrive.
    if (net::NetworkView* view = NetView()) {
        view->RPC(kRpcSyncDeathRpc, net::RpcTarget::Others, static_cast<std::int32_t>(hit.senderActor),
                  static_cast<std::int32_t>(hit.number));
    }
    Death(hit, false);
}

// Keeps the newest kRememberedHits and drops the oldest, so a long fight cannot grow the list. A
// fatal hit pushed out before the notice arrives would earn no credit.
void kx_PlayerHealthManager::RememberHit(const Hit& hit) {
    recentHits_.push_back(hit);
    if (recentHits_.size() > kRememberedHits) recentHits_.pop_front();
}

// Not buffered: a player who joins later gets the current figure from OnNetPlayerConnected instead
// of a trail of old ones.
void kx_PlayerHealthManager::StateHealth() {
    if (net::NetworkView* view = NetView())
        view->RPC(kRpcSyncHealthRpc, net::RpcTarget::Others, static_cast<std::int32_t>(currentHealth_));
}

void kx_PlayerHealthManager::PlayHitSound(DamageCause cause) {
    const auto& clips =
        cause == DamageCause::FallDamage || cause == DamageCause::Fire ? InjuredSounds : HitsSound;
    if (clips.empty()) return;
    // The upper bound is exclusive, so the pick is a valid index as long as the list is not empty,
    // which is why that is tested first. An empty slot in the list simply plays nothing.
    const int pick = world().random().Range(0, static_cast<int>(clips.size()));
    if (clips[pick]) engine::AudioSource::PlayClipAtPoint(clips[pick], transform()->position(), 1.0f);
}

// Runs once per copy. The owner gets here from ApplyDamage, the others from RpcSyncDeath or
// RpcSyncHealth. The first half, with ragdoll and hidden children, is shared; after it remote
// copies handle credit, icon and event, and the owner handles respawn, statistics, kill camera and
// dropped gun.
void kx_PlayerHealthManager::Death(const Hit& hit, bool creditKill) {
    if (dead_) return;
    // Set before anything else, so a second notice, or a call made from the steps below, cannot
    // run the death twice.
    dead_ = true;
    CancelRepetingDamage();
    engine::Transform* t = transform();
    t->SetParent(nullptr, true);
    if (references_ && references_->characterController) references_->characterController->SetEnabled(false);
    kx_GameManager* manager = kx_GameManager::Instance();
    if (manager) {
        if (const auto record = manager->GetZarnPlayer(gameObject()->name())) record->isAlive = false;
    }

    const kx_GunInfo* weapon = Weapon(hit.gunId);
    // Decided by the weapon type, not the cause, so a direct hit from a launcher also gives the
    // ragdoll an explosion.
    const bool explosive = weapon && (weapon->Type == GunType::Grenade || weapon->Type == GunType::Launcher);
    const kx_GameData* data = kx_GameData::Instance();

    // The ragdoll leaves the character before its children go inactive, or it would vanish with them.
    kx_PlayerRagdollBase* ragdoll = references_ ? references_->playerRagdoll.Get() : nullptr;
    if (ragdoll) {
        RagdollInfo info;
        info.HitPosition = hit.sourcePosition;
        info.IsExplosion = explosive;
        info.AutoDestroy = true;
        if (isMine()) {
            if (references_->firstPersonController)
                info.Velocity = references_->firstPersonController->Velocity();
            // With guns dropped on death the weapon models stay with the character.
            if (references_->playerNetwork && data && !data->DropGunOnDeath)
                info.GunsRoot.Reset(references_->playerNetwork->NetGunsRoot());
            ragdoll->SetLocalRagdoll(info);
        } else {
            ragdoll->Ragdolled(info);
        }
    }
    // The children are gathered before any is switched off, so the walk does not depend on the
    // child list staying the same while objects react to being disabled.
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < t->childCount(); ++i) children.push_back(t->GetChild(i)->gameObject());
    for (engine::GameObject* child : children) child->SetActive(false);

    // The cause's name is the fallback; when a player, a bot or an explosion killed with a known
    // weapon, its name is used instead.
    std::string killMethod(EnumToString(hit.cause));
    if (weapon && (hit.cause == DamageCause::Player || hit.cause == DamageCause::Bot ||
                   hit.cause == DamageCause::Explosion)) {
        killMethod = weapon->Name;
    }

    if (!isMine()) {
        // True on one peer at most, the one whose actor fired the remembered fatal hit, so a kill
        // is counted once.
        if (creditKill) AddKill(hit.headshot, killMethod, hit.gunId);
        // The marker is for teammates of the victim; in one-team modes nobody is a teammate, so
        // none appears.
        if ((!data || data->showDeathIcons) && !isOneTeamMode() &&
            victimTeam_ == GetTeamEnum(LocalPlayer())) {
            if (kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance()) {
                pool->Instantiate(kDeathIconPoolName, t->position(), t->rotation());
            }
        }
        auto died = std::make_shared<ZarnPlayer>();
        died->Init(NetView(), true, false);
        EventHub::RaisePlayerDied(died);
        // Everything below belongs to the victim's owner and would otherwise happen once per peer:
        // the death count, the respawn, the camera, the thrown gun.
        return;
    }

    const Team localTeam = GetTeamEnum(LocalPlayer());
    const GameModeSettings* mode = PlayerPropertyExtensions::GetGameModeSettings(GetGameMode());
    // Respawn is left out only in a mode that makes the dead wait for the end of the round; with
    // no settings found the player respawns.
    if (manager && !(mode && mode->onPlayerDie == OnPlayerDie::SpawnAfterRoundFinish)) {
        manager->RespawnLocalPlayerAfter(-1.0f, true);
    }
    // When bot kills do not count like those of real players, a death to a bot leaves deaths and
    // score alone. Every other cause counts.
    const bool botKillCounts =
        !data || data->howConsiderBotsEliminations == BotKillConsideration::SameAsRealPlayers;
    if (hit.cause != DamageCause::Bot || botKillCounts) {
        PlayerPropertyExtensions::AddDeaths(LocalPlayer(), 1);
        PlayerPropertyExtensions::AddScore(LocalPlayer(), kDeathScorePenalty);
    }
    if (ragdoll) ragdoll->gameObject()->SetName(std::string(kLocalRagdollName));
    if (kx_KillCamBase* killCam = kx_KillCamBase::Instance()) {
        KillCamInfo info;
        info.TargetName = hit.attackerName;
        info.GunID = hit.gunId;
        // Gives the camera something to look at when no killer can be found: the ragdoll, or the
        // body itself without one.
        info.FallbackTarget.Reset(ragdoll ? ragdoll->transform() : t);
        // The killer is looked up only when it is named and is someone else, so a fall or suicide
        // keeps the fallback target.
        if (manager && !hit.attackerName.empty() && hit.attackerName != LocalName()) {
            if (const auto killer = manager->FindActor(hit.attackerName)) {
                info.KillerTransform = killer->Actor;
                if (const net::Player* player = killer->GetNetworkPlayer())
                    info.KillerPlayer = player->ActorNumber();
            }
        }
        killCam->SetActive(true);
        killCam->SetTarget(info);
    }
    // Both tests are needed: the local player sent the hit and is named as its cause. A blast
    // without a name fails the second, so it is not announced as a suicide.
    if (hit.senderActor == LocalActorNumber() && hit.attackerName == LocalName()) {
        SendKillFeedHighlight(LocalName(),
                              PlayerPropertyExtensions::Localize(hit.cause == DamageCause::FallDamage
                                                                     ? UiTextKeys::DeathByFall
                                                                     : UiTextKeys::CommittedSuicide),
                              localTeam);
    }
    if ((!data || data->DropGunOnDeath) && references_ && references_->gunManager) {
        engine::Transform* gunsRoot =
            references_->playerNetwork ? references_->playerNetwork->NetGunsRoot() : nullptr;
        // The gun leaves from the weapon models' position, or the body's if there is none, moved
        // forward along its facing. Missing game data counts as dropping the gun.
        const engine::Vec3 from = gunsRoot ? gunsRoot->position() : t->position();
        references_->gunManager->ThrowCurrent(true, from + t->forward());
    }
    // A bot has no peer of its own to run AddKill, so the victim's owner posts the kill feed entry
    // and credits the bot.
    if (hit.cause == DamageCause::Bot) {
        SendKillFeedKill(hit.attackerName, gameObject()->name(), localTeam, hit.gunId, hit.headshot);
        if (kx_AIManangerBase* bots = kx_AIManangerBase::Instance()) bots->SetBotKill(hit.attackerName);
    }
    // The character stays for the delay with its children hidden, which leaves time for the work
    // that still refers to it; DestroyEntity then removes it.
    Invoke(kDestroyEntityInvoke, kDestroyAfterDeathSeconds, [this] { DestroyEntity(); });
}

// Runs on the killer's peer, so LocalPlayer() is the one who scores and gameObject() is the
// victim. A ScorePerKill of 100 with a ScorePerHeadShot of 50 makes a headshot worth 150; without
// game data the points are 0.
void kx_PlayerHealthManager::AddKill(bool headshot, const std::string& killMethod, int gunId) {
    const Team localTeam = GetTeamEnum(LocalPlayer());
    SendKillFeedKill(LocalName(), gameObject()->name(), localTeam, gunId, headshot);
    PlayerPropertyExtensions::AddKills(LocalPlayer(), 1);
    const kx_GameData* data = kx_GameData::Instance();
    int points = data ? data->ScoreReward.ScorePerKill : 0;
    if (headshot && data) points += data->ScoreReward.ScorePerHeadShot;
    KillInfo kill;
    kill.Killer = lastAttackerName_;
    kill.Killed = gameObject()->name();
    kill.KillMethod = killMethod;
    kill.byHeadShot = headshot;
    EventHub::RaiseLocalKillConfirmed(kill);
    if (victimTeam_ != Team::All && victimTeam_ != localTeam)
        PlayerPropertyExtensions::AddScore(LocalPlayer(), points);
    if (kx_GameManager* manager = kx_GameManager::Instance()) manager->OnLocalPlayerKill();
}

// Numbers go in as 32-bit integers and enums by their value, so whoever reads the entry must use
// the same types and keys. Without a session the message is dropped silently.
void kx_PlayerHealthManager::SendKillFeedKill(const std::string& killer, const std::string& killed, Team team,
                                              int gunId, bool headshot) {
    kx_NetSession* session = kx_NetSession::Instance();
    if (!session) return;
    net::Table entry;
    entry.Set(KillFeedKeys::MessageType,
              net::Value(static_cast<std::int32_t>(KillFeedMessageType::WeaponKillEvent)));
    entry.Set(KillFeedKeys::Killer, net::Value(killer));
    entry.Set(KillFeedKeys::Killed, net::Value(killed));
    entry.Set(KillFeedKeys::GunId, net::Value(static_cast<std::int32_t>(gunId)));
    entry.Set(KillFeedKeys::Team, net::Value(static_cast<std::int32_t>(team)));
    entry.Set(KillFeedKeys::HeadShot, net::Value(headshot));
    session->SendDataOverNetwork(NetEventCodes::KillFeed, entry);
}

void kx_PlayerHealthManager::SendKillFeedHighlight(const std::string& name, const std::string& message,
                                                   Team team) {
    kx_NetSession* session = kx_NetSession::Instance();
    if (!session) return;
    net::Table entry;
    entry.Set(KillFeedKeys::MessageType,
              net::Value(static_cast<std::int32_t>(KillFeedMessageType::TeamHighlightMessage)));
    // The highlighted player's name travels under the Killer key, as in a kill entry; the message
    // type tells the two apart.
    entry.Set(KillFeedKeys::Killer, net::Value(name));
    entry.Set(KillFeedKeys::Message, net::Value(message));
    entry.Set(KillFeedKeys::Team, net::Value(static_cast<std::int32_t>(team)));
    session->SendDataOverNetwork(NetEventCodes::KillFeed, entry);
}

// ---- health -------------------------------------------------------------------------------------

void kx_PlayerHealthManager::SetHealth(int value, bool absolute) {
    if (!isMine() || dead_ || currentHealth_ <= 0) return;
    const int next = absolute ? value : SaturatingAdd(currentHealth_, value);
    // Death has to pass through ApplyDamage, which sends the notice and names the hit; reaching 0
    // here would leave a body without either.
    if (next <= 0) {
        engine::Log::Warning(engine::Str("SetHealth to ", next, " was ignored: only damage kills."));
        return;
    }
    currentHealth_ = next;
    if (currentHealth_ > maxHealth) {
        currentHealth_ = maxHealth;
        overlayTarget_ = 1;
    }
    overlayHold_ = 0;
    RefreshHud();
    if (net::NetworkView* view = NetView()) {
        // The local copy is already set, so the call goes to the others. It carries the value from
        // before the cap, and each receiver applies its own limit in PickUpHealth.
        view->RPC(kPickUpHealthRpc, net::RpcTarget::OthersBuffered, static_cast<std::int32_t>(next));
    }
}

void kx_PlayerHealthManager::DestroyEntity() {
    // The timer belongs to the owner's death road; a copy that does not own the character must not
    // destroy it for the room.
    if (!isMine()) return;
    kx_NetSession::Destroy(gameObject());
}

void kx_PlayerHealthManager::OnHealthPickedUp(int amount) {
    SetHealth(amount, false);
}

void kx_PlayerHealthManager::OnRoundFinished() {
    SetDamageEnabled(false);
}

// ---- look-ups -----------------------------------------------------------------------------------

bool kx_PlayerHealthManager::IsSpawnProtected() const {
    return NetworkTime() < spawnProtectionEnd_;
}

int kx_PlayerHealthManager::SpawnProtectionLeft() const {
    const double left = spawnProtectionEnd_ - NetworkTime();
    // Rounds up, so 2.1 seconds show as 3 and the count reaches 0 only when protection has really
    // ended.
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

// The id comes from the network, so both ends of the range are checked. The result points into the
// shared weapon list: callers must handle null and should not hold on to it.
const kx_GunInfo* kx_PlayerHealthManager::Weapon(int gunId) const {
    kx_GameData* data = kx_GameData::Instance();
    if (!data || gunId < 0 || gunId >= static_cast<int>(data->AllWeapons.size())) return nullptr;
    return &data->AllWeapons[static_cast<std::size_t>(gunId)];
}

// Without a network client the local game time stands in, so protection still runs out.
double kx_PlayerHealthManager::NetworkTime() const {
    const net::NetworkClient* client = world().FindService<net::NetworkClient>();
    return client ? client->Time() : static_cast<double>(engine::Time::time());
}

int kx_PlayerHealthManager::LocalActorNumber() const {
    const net::Player* local = LocalPlayer();
    // With no local player this gives -1 rather than 0, so it does not match a hit whose sender
    // actor is 0.
    return local ? local->actorNumber : -1;
}
