// kx_AIShooterHealth: hit announcement and admission, damage application, death and kill credit.
#include "game/bots/kx_AIShooterHealth.h"

#include <cmath>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/bots/Ai_Shooter_SoundsManager.h"
#include "game/bots/kx_AIAnimationBase.h"
#include "game/bots/kx_AIManangerBase.h"
#include "game/bots/kx_AIShooter.h"
#include "game/bots/kx_AIShooterAgent.h"
#include "game/bots/kx_AIShooterAttackBase.h"
#include "game/bots/kx_AIShooterReferences.h"
#include "game/core/EventHub.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_GunInfo.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_ObjectPoolingBase.h"
#include "game/core/kx_RoomSettings.h"
#include "game/hud/kx_NamePlateBase.h"
#include "game/lobby/kx_OfflineRoomBase.h"
#include "game/match/kx_KillFeedBase.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "game/player/kx_PlayerReferencesCommon.h"
#include "game/weapons/kx_CrosshairBase.h"
#include "net/NetworkClient.h"
#include "net/NetworkView.h"

using namespace Zarn::Runtime::AI;

namespace {
// The key shared by InvokeRepeating and CancelInvoke; both must use the same name, or the timer
// could not be stopped.
constexpr std::string_view kRepetingInvoke = "RepetingDamage";
// How many times a weapon's listed damage a headshot may claim before RefuseBotDamage turns it
// down. It is an upper limit for admission and does not multiply the damage.
constexpr float kHeadBound = 5.0f;
// Distance by which an attacker must be nearer than the present target before the bot switches. It
// keeps the bot from flipping between two opponents at similar range.
constexpr float kRetargetMargin = 7.0f;

// Outside a room, or when the room never set the property, friendly fire counts as off.
bool FriendlyFireOn() {
    const net::Room* room = kx_NetSession::CurrentRoom();
    return room && room->CustomProperties().Get<bool>(RoomPropertyKeys::FriendlyFire, false);
}

engine::Transform* RootOf(engine::Transform* t) {
    return t ? t->root() : nullptr;
}

// Removes the first occurrence of the mark that Death adds; a name without it comes back
// unchanged.
std::string WithoutDeadSuffix(std::string name) {
    const std::size_t at = name.find(kDeadNameSuffix);
    if (at != std::string::npos) name.erase(at, kDeadNameSuffix.size());
    return name;
}
}  // namespace

// Judges a damage message from the request alone, without touching the bot. An empty result means
// accepted, anything else is the reason for the log. Zero damage passes.
std::string_view RefuseBotDamage(const BotDamageRequest& r) {
    if (r.damage < 0) return BotDamageRefusal::NegativeDamage;
    if (!r.directionFinite) return BotDamageRefusal::NotFinite;
    if (r.attackerIsBot) {
        // A bot's hit may come only from the master client, a player's hit only from the owner of
        // the attacking view. Actor 0 stands for nobody and is refused first, so it can't match a
        // master that was not found, which is also recorded as 0.
        if (r.senderActor == 0 || r.senderActor != r.masterActor) return BotDamageRefusal::NotMaster;
    } else if (r.senderActor == 0 || r.senderActor != r.attackerOwnerActor) {
        return BotDamageRefusal::NotAttacker;
    }
    // Without a weapon entry (burning and custom icon sources) the bot's maximum health is the
    // limit for one message.
    long long bound = r.maxHealth;
    if (r.weapon) {
        // A weapon with Damage 30 may claim up to 30, or 150 with a headshot; 151 is refused. The
        // multiplication is done in long long so that a large Damage cannot overflow int.
        bound =
            static_cast<long long>(r.weapon->Damage) * (r.headshot ? static_cast<long long>(kHeadBound) : 1);
    } else if (r.weaponName != kBurnWeaponName && !r.weaponName.starts_with(kCustomIconPrefix)) {
        return BotDamageRefusal::UnknownWeapon;
    }
    if (r.damage > bound) return BotDamageRefusal::OverWeaponDamage;
    return {};
}

// The base Awake runs first, then the references are cached and both remote calls are bound to
// this component's view.
void kx_AIShooterHealth::Awake() {
    kx_PlayerHealthManagerBase::Awake();
    references_.Reset(GetComponent<kx_AIShooterReferences>());
    if (references_) bot_ = references_->aiShooter;
    if (net::NetworkView* view = NetView()) {
        view->RegisterRpc(std::string(kRpcDoDamage), this, &kx_AIShooterHealth::RpcDoDamage);
        view->RegisterRpc(std::string(kRpcSyncHealthRpc), this, &kx_AIShooterHealth::RpcSyncHealth);
    }
}

// Looks the bot up again while it is still unset, since the references may not have held it yet
// during Awake. Can return null, so callers check.
kx_AIShooter* kx_AIShooterHealth::Bot() {
    if (!bot_ && references_) bot_ = references_->aiShooter;
    return bot_.Get();
}

bool kx_AIShooterHealth::IsDeath() {
    kx_AIShooter* bot = Bot();
    return bot && bot->isDeath;
}

// With absolute false the value is a signed change: SetHealth(-20, false) at 100 gives 80. Only
// this peer's copy changes; nothing is sent or clamped here.
void kx_AIShooterHealth::SetHealth(int value, bool absolute) {
    Health = absolute ? value : Health + value;
}

// ---- hits ---------------------------------------------------------------------------------------

void kx_AIShooterHealth::DoDamage(const DamageInfo& info) {
    std::string weaponName;
    kx_GameData* data = kx_GameData::Instance();
    if (info.GunID >= 0) {
        if (const kx_GunInfo* weapon = data ? data->GetWeapon(info.GunID) : nullptr)
            weaponName = weapon->Name;
    }
    // Negative ids name the kill feed's custom icons, which the kill feed does not list yet.
    kx_AIShooter* bot = Bot();
    if (bot && !bot->isActive) {
        bot->isActive = true;  // a dormant bot wakes on its first hit, unharmed
        return;
    }
    // A hit without a sender is treated as a bot's, so the receivers accept it only if the master
    // client sent it.
    const bool attackerIsBot = !info.Sender || !info.Sender->isRealPlayer;
    const Team attackerTeam = info.Sender ? info.Sender->Team : Team::None;
    Apply(info.Damage, weaponName, info.SourcePosition, info.ActorViewID, attackerIsBot, attackerTeam,
          info.IsHeadshot);
}

// Common gate for direct hits and burn ticks. It only announces the damage; Health changes in
// RpcDoDamage, which each receiving peer runs for itself.
void kx_AIShooterHealth::Apply(int damage, const std::string& weaponName, const engine::Vec3& direction,
                               int attackerView, bool attackerIsBot, Team attackerTeam, bool headshot) {
    kx_AIShooter* bot = Bot();
    if (!bot || bot->isDeath) return;
    // Team mates are spared only when there are teams and the room has friendly fire off; in
    // one-team mode equal teams do not protect.
    if (!isOneTeamMode() && !FriendlyFireOn() && attackerTeam == bot->AITeam) return;
    if (net::NetworkView* view = NetView()) {
        // The argument order and types must match the parameters of RpcDoDamage.
        view->RPC(kRpcDoDamage, net::RpcTarget::All, static_cast<std::int32_t>(damage), weaponName, direction,
                  static_cast<std::int32_t>(attackerView), attackerIsBot, headshot);
    }
}

// Runs on each peer that receives the announcement. It rebuilds the request from the message and
// this peer's own view of the room, and changes nothing until RefuseBotDamage has accepted it.
void kx_AIShooterHealth::RpcDoDamage(int damage, std::string weaponName, engine::Vec3 direction,
                                     int attackerView, bool attackerIsBot, bool headshot,
                                     const net::MessageInfo& info) {
    BotDamageRequest request;
    request.damage = damage;
    request.weaponName = weaponName;
    request.attackerIsBot = attackerIsBot;
    request.headshot = headshot;
    request.directionFinite =
        std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z);
    request.senderActor = info.senderActor;
    const net::Player* master = Network().MasterClient();
    request.masterActor = master ? master->actorNumber : 0;
    if (net::NetworkView* attacker = Network().FindView(attackerView))
        request.attackerOwnerActor = attacker->OwnerActor();
    kx_GameData* data = kx_GameData::Instance();
    // The message carries a weapon name, so the weapon and its damage limit are looked up in local
    // data. An unknown name gives -1 and leaves the weapon null.
    const int weaponId = data ? data->GetWeaponID(weaponName) : -1;
    request.weapon = weaponId >= 0 ? data->GetWeapon(weaponId) : nullptr;
    request.maxHealth = GetMaxHealth();
    if (const std::string_view why = RefuseBotDamage(request); !why.empty()) {
        engine::Log::Warning(engine::Str(kRefusedBotDamageLog, why, "; sender ", info.senderActor, "."));
        return;
    }

    kx_AIShooter* bot = Bot();
    // Messages that arrive after the bot has died are dropped here, which keeps Death and its kill
    // credit from running again.
    if (!bot || bot->isDeath) return;
    Health -= damage;
    // A hit from a different attacker releases the lock on the current target. The comparison has
    // to come before lastAttackerView_ is overwritten.
    if (attackerView != lastAttackerView_) bot->FocusOnSingleTarget = false;
    lastAttackerView_ = attackerView;
    if (Network().IsMasterClient()) bot->OnGetHit(direction);
    // Hit feedback belongs to the peer whose player dealt the damage; the others skip it.
    if (attackerView == kx_GameManager::LocalPlayerViewID() && !attackerIsBot) {
        if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->OnHit();
        DamageDealtInfo dealt;
        dealt.victimName = gameObject()->name();
        dealt.damage = damage;
        dealt.victimPosition = transform()->position();
        dealt.victimTransform.Reset(transform());
        EventHub::RaiseLocalDamageDealt(dealt);
    }
    // Health is not clamped: from 100, hits of 30 leave 70, 40, 10 and then -20, so the fourth one
    // kills. The return skips the target choice below, which is only for a living bot.
    if (Health < 1) {
        Death(attackerView, attackerIsBot, headshot, weaponName, direction);
        return;
    }
    kx_GameManager* manager = kx_GameManager::Instance();
    engine::Transform* attacker = manager ? manager->FindActor(attackerView) : nullptr;
    // The bot aims at its target: the attacker's aim point where it has one, not its feet.
    if (kx_PlayerReferencesCommon* refs =
            attacker ? attacker->gameObject()->GetComponent<kx_PlayerReferencesCommon>() : nullptr)
        attacker = refs->BotAimTarget();
    // Death marks names with a suffix, so a hit credited to someone already dead does not draw the
    // bot's aim to the body.
    if (attacker && !IsDeadName(RootOf(attacker)->gameObject()->name())) {
        const engine::Vec3 position = transform()->position();
        engine::Transform* target = bot->Target.Get();
        // Switches when there is no target, or when the target belongs to another body and is more
        // than 7 units farther away than the attacker. With the target at 20, an attacker at 12
        // wins (20 > 19) and one at 14 does not (20 < 21). Roots are compared because an aim point
        // may be a child of the body.
        const bool retarget =
            !target || (RootOf(target) != RootOf(attacker) &&
                        engine::Vec3::Distance(target->position(), position) >
                            engine::Vec3::Distance(attacker->position(), position) + kRetargetMargin);
        if (retarget) {
            bot->Target.Reset(attacker);
            // Holds the bot on this attacker until a hit from another view clears the flag above.
            bot->FocusOnSingleTarget = true;
        }
    }
    if (references_ && references_->aiAnimation) references_->aiAnimation->OnGetHit();
}

void kx_AIShooterHealth::RpcSyncHealth(int value, const net::MessageInfo& info) {
    const net::Player* master = Network().MasterClient();
    // Health is replaced outright by this message, so it is taken only from the current master
    // client.
    if (!master || master->actorNumber != info.senderActor) {
        engine::Log::Warning(engine::Str(kRefusedBotHealthLog, info.senderActor, "."));
        return;
    }
    Health = value;
}

// ---- death --------------------------------------------------------------------------------------

void kx_AIShooterHealth::Death(int attackerView, bool attackerIsBot, bool headshot,
                               const std::string& weaponName, const engine::Vec3& direction) {
    kx_AIShooter* bot = Bot();
    // Taken before the object is renamed below; the match records, kill feed and bot manager are
    // all addressed by this unmarked name.
    const std::string botName = bot && !bot->AIName().empty() ? bot->AIName() : gameObject()->name();
    // The analytics hook for a bot killed by a player belongs to the killer's own peer (below); the
    // analytics wrapper does not exist yet.
    bot->isDeath = true;
    // isDeath is already set here, so damage that arrives while the following steps run is
    // ignored.
    bot->OnDeath();
    engine::Transform* aim = bot->AimTarget();
    gameObject()->SetName(engine::Str(botName, kDeadNameSuffix));
    // The aim point may be the bot's own transform, which has just been renamed; the check avoids
    // adding the suffix twice.
    if (aim && aim != transform())
        aim->gameObject()->SetName(engine::Str(aim->gameObject()->name(), kDeadNameSuffix));
    // Stops a reload or grenade throw still in progress.
    if (references_ && references_->shooterWeapon) references_->shooterWeapon->OnDeath();
    bot->SetEnabled(false);
    if (Network().IsMasterClient()) {
        if (engine::NavMeshAgent* agent = bot->Agent(); agent && agent->enabled()) agent->SetIsStopped(true);
    }
    if (references_ && references_->namePlateDrawer) references_->namePlateDrawer->SetActive(false);
    kx_GameManager* manager = kx_GameManager::Instance();
    if (manager) {
        if (const auto record = manager->GetZarnPlayer(botName)) record->isAlive = false;
    }

    kx_AIShooter* killerBot = nullptr;
    // Death runs on each peer, but the credit must be given once: by the killer's own peer for a
    // player, by the master client for a bot. With four peers in the room, three skip it.
    const bool byLocalPlayer = !attackerIsBot && attackerView == kx_GameManager::LocalPlayerViewID();
    if (byLocalPlayer)
        CreditLocalKill(headshot, weaponName, botName);
    else if (attackerIsBot && Network().IsMasterClient())
        killerBot = CreditBotKill(attackerView, headshot, weaponName, botName);

    if (auto* sounds = GetComponent<Ai_Shooter_SoundsManager>()) {
        sounds->StopLifeSound();
        sounds->PlaySound(Ai_Shooter_SoundsManager::SoundType::Death);
    }
    const kx_GameData* data = kx_GameData::Instance();
    // The icon marks fallen team mates of the local player, so it is left out in one-team mode.
    if (data && data->showDeathIcons && !isOneTeamMode() && bot->AITeam == GetTeamEnum(LocalPlayer())) {
        if (kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance())
            pool->Instantiate(kDeathIconPoolName, transform()->position(), transform()->rotation());
    }
    auto died = std::make_shared<ZarnPlayer>();
    died->Init(NetView(), false, false);
    EventHub::RaisePlayerDied(died);
    kx_AIManangerBase* bots = kx_AIManangerBase::Instance();
    if (bots) bots->SetBotDeath(botName);
    // Everything above is done by each peer for itself; telling the manager who killed the bot and
    // ordering its removal is left to the master client. killerBot can be set only there, and
    // stays null when a player made the kill.
    if (!Network().IsMasterClient()) return;
    if (bots) bots->OnBotDeath(bot, killerBot);
    net::Table message;
    message.Set(ShooterBotKeys::Type, net::Value(static_cast<std::uint8_t>(AIRemoteCallType::DestroyBot)));
    message.Set(ShooterBotKeys::Direction, net::Value(direction));
    // The removal message is flagged as an explosion when the weapon's name contains the grenade
    // mark.
    if (weaponName.find(kGrenadeNameMark) != std::string::npos)
        message.Set(ShooterBotKeys::Explosion, net::Value(true));
    if (net::NetworkView* view = NetView())
        view->RPC(kRPCShooterBot, net::RpcTarget::All, net::Value(message));
}

// A bot of Team::All is no enemy by team, and counts as one only in an offline free-for-all. In
// other cases the bot is an enemy when its team differs from the local player's.
bool kx_AIShooterHealth::BotIsEnemy() const {
    kx_AIShooter* bot = bot_.Get();
    const Team team = bot ? bot->AITeam : Team::None;
    const kx_OfflineRoomBase* offline = kx_OfflineRoomBase::Instance();
    return (team != Team::All && team != GetTeamEnum(LocalPlayer())) ||
           (offline && offline->gameMode == GameMode::FFA);
}

void kx_AIShooterHealth::CreditLocalKill(bool headshot, const std::string& weaponName,
                                         const std::string& botName) {
    kx_GameData* data = kx_GameData::Instance();
    // Custom kill icons are not listed by the kill feed yet, so a name that is no weapon keeps -1.
    const int gunId = data ? data->GetWeaponID(weaponName) : -1;
    const Team localTeam = GetTeamEnum(LocalPlayer());
    kx_PlayerHealthManager::SendKillFeedKill(LocalName(), botName, localTeam, gunId, headshot);
    // Without game data, bots count like real players.
    const BotKillConsideration rule =
        data ? data->howConsiderBotsEliminations : BotKillConsideration::SameAsRealPlayers;
    // The kill count and the saved match data are withheld only under DoNotCountAtAll; score
    // further down needs the stricter SameAsRealPlayers.
    if (rule != BotKillConsideration::DoNotCountAtAll && BotIsEnemy()) {
        PlayerPropertyExtensions::AddKills(LocalPlayer(), 1);
        kx_RoomSettings::IncreaseMatchPersistData(std::string(kBotKillDataKey), 1.0f);
    }
    kx_GameManager* manager = kx_GameManager::Instance();
    if (rule == BotKillConsideration::SameAsRealPlayers) {
        // With a kill worth 100 and a headshot bonus of 50, a headshot yields 150. Missing game
        // data yields 0.
        int score = data ? data->ScoreReward.ScorePerKill : 0;
        if (headshot) {
            if (data) score += data->ScoreReward.ScorePerHeadShot;
            if (manager) manager->SetHeadshots(manager->Headshots() + 1);
        }
        if (BotIsEnemy()) PlayerPropertyExtensions::AddScore(LocalPlayer(), score);
    }
    KillInfo kill;
    kill.Killer = LocalName();
    // The object already carries the dead suffix at this point, so it is stripped when the object
    // name has to stand in.
    kill.Killed = botName.empty() ? WithoutDeadSuffix(gameObject()->name()) : botName;
    kill.KillMethod = weaponName;
    kill.byHeadShot = headshot;
    EventHub::RaiseLocalKillConfirmed(kill);
    if (manager) manager->SetPoint(1, GameMode::TDM, localTeam);
}

// Runs on the master client. Returns null when the attacker's view is gone or holds no bot; the
// kill feed line is still sent then, under the unknown killer name and Team::None.
kx_AIShooter* kx_AIShooterHealth::CreditBotKill(int attackerView, bool headshot,
                                                const std::string& weaponName, const std::string& botName) {
    kx_AIShooter* killer = nullptr;
    std::string killerName(kUnknownBotKiller);
    Team killerTeam = Team::None;
    if (net::NetworkView* view = Network().FindView(attackerView)) {
        killer = view->gameObject()->GetComponent<kx_AIShooter>();
        if (killer) {
            // The killer may have died in the meantime and been renamed, hence the stripping of
            // the suffix.
            killerName =
                killer->AIName().empty() ? WithoutDeadSuffix(killer->gameObject()->name()) : killer->AIName();
            killerTeam = killer->AITeam;
            if (kx_AIManangerBase* bots = kx_AIManangerBase::Instance()) bots->SetBotKill(killerName);
        }
    }
    kx_GameData* data = kx_GameData::Instance();
    kx_PlayerHealthManager::SendKillFeedKill(killerName, botName, killerTeam,
                                             data ? data->GetWeaponID(weaponName) : -1, headshot);
    if (!killer) engine::Log::Info(kBotKillerNotFoundLog);
    return killer;
}

// Asks for removal at once, without the death steps. The call is buffered so that players who join
// later receive it too, unlike the removal sent by Death.
void kx_AIShooterHealth::DestroyEntity() {
    net::Table message;
    message.Set(ShooterBotKeys::Type, net::Value(static_cast<std::uint8_t>(AIRemoteCallType::DestroyBot)));
    message.Set(ShooterBotKeys::Instant, net::Value(true));
    if (net::NetworkView* view = NetView())
        view->RPC(kRPCShooterBot, net::RpcTarget::AllBuffered, net::Value(message));
}

// ---- repeating damage ---------------------------------------------------------------------------

void kx_AIShooterHealth::DoRepetingDamage(const RepetingDamageInfo& info) {
    // Cancelling first prevents two timers from running side by side, and must come before the new
    // data is stored because it clears repeting_.
    CancelRepetingDamage();
    repeting_ = info;
    // The first tick lands immediately and the next after Rate seconds. The data is checked again
    // afterwards, so no timer starts if the tick led to a cancel.
    RepetingDamageTick();
    if (repeting_) InvokeRepeating(kRepetingInvoke, info.Rate, info.Rate, [this] { RepetingDamageTick(); });
}

// Clears the data and the timer together; RepetingDamageTick relies on the data being present.
void kx_AIShooterHealth::CancelRepetingDamage() {
    repeting_.reset();
    CancelInvoke(kRepetingInvoke);
}

void kx_AIShooterHealth::RepetingDamageTick() {
    if (!repeting_) {
        CancelRepetingDamage();
        return;
    }
    // Ticks are sent in the local player's name, which fits the rule that the sender must own the
    // attacking view. The burn name has no weapon entry, so each tick is limited by the bot's
    // maximum health.
    Apply(repeting_->Damage, std::string(kBurnWeaponName), repeting_->TickRecord().SourcePosition,
          kx_GameManager::LocalPlayerViewID(), false, GetTeamEnum(LocalPlayer()), false);
}
