// kx_AIShooterNetwork: the bot's state stream, smoothing, naming and registration.
#include "game/bots/kx_AIShooterNetwork.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/bots/kx_AIManangerBase.h"
#include "game/bots/kx_AIShooter.h"
#include "game/bots/kx_AIShooterReferences.h"
#include "game/core/EventHub.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameManager.h"
#include "game/hud/kx_NamePlateBase.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "net/NetworkClient.h"

using Zarn::Runtime::AI::ZarnBotProperties;

namespace {
// One NaN written to the transform would stay there, because each later Lerp starts from the
// current pose, so every component is tested.
bool Finite(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const engine::Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
}  // namespace

kx_AIShooterReferences* kx_AIShooterNetwork::References() {
    // Looked up on first use and again on later calls while the result is still null, so callers
    // must test for null.
    if (!references_) references_.Reset(GetComponent<kx_AIShooterReferences>());
    return references_.Get();
}

engine::Transform* kx_AIShooterNetwork::AimTarget() {
    // Without a hub the bot's own transform is the aim point, the same fallback the hub uses when
    // no target is assigned.
    kx_AIShooterReferences* refs = References();
    return refs ? refs->BotAimTarget() : transform();
}

int kx_AIShooterNetwork::ViewID() {
    net::NetworkView* view = NetView();
    // 0 stands for a bot without a network view.
    return view ? view->ViewID() : 0;
}

void kx_AIShooterNetwork::Awake() {
    kx_Behaviour::Awake();
    CachedTransform();
    kx_AIShooterReferences* refs = References();
    if (refs) agent_ = refs->Agent;
    // The lambdas capture this, so the returned ids are kept for OnDisable and OnDestroy to remove
    // both handlers before the component goes away.
    statsHandler_ = kx_AIManangerBase::OnMaterStatsReceived().Add(
        [this](const std::vector<ZarnBotProperties>& records) { OnMaterStatsReceived(records); });
    statHandler_ =
        kx_AIManangerBase::OnBotStatUpdate().Add([this](const ZarnBotProperties& r) { OnBotStatUpdate(r); });
    net::NetworkView* view = NetView();
    kx_AIShooter* bot = refs ? refs->aiShooter.Get() : nullptr;
    if (view && bot) {
        // The player record reads a bot's creation data: the name first, then the team.
        if (!view->InstantiationData().empty()) {
            // A temporary record parses the creation data; only its name and team are copied to
            // the bot. This comes before CheckNamePlate, which reads both.
            ZarnPlayer created;
            created.Init(view, false, true);
            bot->SetAIName(created.Name);
            bot->AITeam = created.Team;
        }
        CheckNamePlate();
        // Peers other than the master tie this bot to its view id in the manager here; the master
        // skips the step.
        if (!Network().IsMasterClient()) {
            if (kx_AIManangerBase* manager = kx_AIManangerBase::Instance())
                manager->UpdateBotView(bot, view->ViewID());
        }
        // Runs last, so Init on a peer that does not own the view finds the name and team already
        // set.
        if (!view->IsMine()) bot->Init();
    }
}

void kx_AIShooterNetwork::OnEnable() {
    kx_Behaviour::OnEnable();
    Register(true);
}

void kx_AIShooterNetwork::OnDisable() {
    kx_AIManangerBase::OnMaterStatsReceived().Remove(statsHandler_);
    kx_AIManangerBase::OnBotStatUpdate().Remove(statHandler_);
    statsHandler_ = statHandler_ = 0;
    kx_Behaviour::OnDisable();
}

void kx_AIShooterNetwork::OnDestroy() {
    kx_AIManangerBase::OnMaterStatsReceived().Remove(statsHandler_);
    kx_AIManangerBase::OnBotStatUpdate().Remove(statHandler_);
    // Disabling alone does not report the bot as gone; only destruction raises the change with
    // isAlive false.
    Register(false);
    kx_Behaviour::OnDestroy();
}

// Name and team are copied at the time of the call, so later changes to the bot do not show in a
// record already handed out. That is why both statistics handlers call Register again after
// TakeRecord.
std::shared_ptr<ZarnPlayer> kx_AIShooterNetwork::MakeRecord(bool alive) {
    auto record = std::make_shared<ZarnPlayer>();
    kx_AIShooterReferences* refs = References();
    kx_AIShooter* bot = refs ? refs->aiShooter.Get() : nullptr;
    record->Name = bot ? bot->AIName() : gameObject()->name();
    record->SetActorView(NetView());
    record->isRealPlayer = false;
    record->Actor.Reset(transform());
    record->AimPosition.Reset(AimTarget());
    record->Team = bot ? bot->AITeam : Team::None;
    record->isAlive = alive;
    return record;
}

// The announced name is the bot's own, else the first creation value if it is a string, else
// empty. An unnamed bot whose creation data starts with "Bot 3" is announced as "Bot 3".
void kx_AIShooterNetwork::Register(bool alive) {
    kx_AIShooterReferences* refs = References();
    kx_AIShooter* bot = refs ? refs->aiShooter.Get() : nullptr;
    RemoteActorChange change;
    change.actorName = bot ? bot->AIName() : std::string();
    if (change.actorName.empty()) {
        net::NetworkView* view = NetView();
        std::string name;
        if (view && !view->InstantiationData().empty() && view->InstantiationData()[0].TryGet(name))
            change.actorName = name;
    }
    change.player = MakeRecord(alive);
    // MakeRecord does not look at the creation data, so an unnamed bot's record takes the name
    // found above. Without a shooter the record already carries the object's name and keeps it.
    if (change.player->Name.empty()) change.player->Name = change.actorName;
    change.isAlive = alive;
    // A departing bot is announced with view 0, even if its view still exists.
    change.actorView = alive ? ViewID() : 0;
    EventHub::RaiseRemoteActorChanged(change);
}

void kx_AIShooterNetwork::TakeRecord(const ZarnBotProperties& record) {
    kx_AIShooterReferences* refs = References();
    kx_AIShooter* bot = refs ? refs->aiShooter.Get() : nullptr;
    // Stored before the null test, so BotProperties() is current even when no shooter is wired.
    properties_ = record;
    if (!bot) return;
    bot->SetAIName(record.Name);
    bot->AITeam = record.Team;
}

void kx_AIShooterNetwork::OnMaterStatsReceived(const std::vector<ZarnBotProperties>& records) {
    const int id = ViewID();
    // The list covers many bots; the first record with this view id is used and the rest are
    // skipped. TakeRecord must come first, since Register and CheckNamePlate read the name and
    // team it sets.
    for (const ZarnBotProperties& record : records) {
        if (record.ViewID != id) continue;
        TakeRecord(record);
        Register(true);
        CheckNamePlate();
        return;
    }
}

void kx_AIShooterNetwork::OnBotStatUpdate(const ZarnBotProperties& record) {
    // Each subscribed bot gets every update, so those meant for other views are dropped here.
    if (record.ViewID != ViewID()) return;
    TakeRecord(record);
    Register(true);
}

void kx_AIShooterNetwork::CheckNamePlate() {
    kx_AIShooterReferences* refs = References();
    kx_NamePlateBase* plate = refs ? refs->namePlateDrawer.Get() : nullptr;
    kx_AIShooter* bot = refs ? refs->aiShooter.Get() : nullptr;
    if (!plate || !bot) return;
    // The name is set before the plate may be hidden, so the text is right whenever it is shown
    // later.
    plate->SetName(bot->AIName());
    kx_GameManager* manager = kx_GameManager::Instance();
    if (isOneTeamMode() || !manager || !manager->LocalPlayer() || bot->isDeath) {
        plate->SetActive(false);
        return;
    }
    plate->SetActive(bot->AITeam == GetTeamEnum(LocalPlayer()));
}

void kx_AIShooterNetwork::OnNetSerializeView(net::SerializeStream& stream, const net::MessageInfo& /*info*/) {
    engine::Transform* t = CachedTransform();
    kx_AIShooterReferences* refs = References();
    kx_AIShooter* bot = refs ? refs->aiShooter.Get() : nullptr;
    // Reading must take the values in the order they are written: position, rotation, velocity,
    // look point. A bot with no agent or a disabled one sends zero velocity, which keeps the
    // layout the same.
    if (stream.IsWriting()) {
        stream.Write(t->localPosition());
        stream.Write(t->localRotation());
        engine::NavMeshAgent* agent = Agent();
        stream.Write(agent && agent->enabled() ? agent->velocity() : engine::Vec3::Zero());
        stream.Write(bot ? bot->LookAtPosition() : engine::Vec3::Zero());
        return;
    }
    const auto position = stream.Read<engine::Vec3>(receivedPosition_);
    const auto rotation = stream.Read<engine::Quat>(receivedRotation_);
    const auto velocity = stream.Read<engine::Vec3>(velocity_);
    const auto look = stream.Read<engine::Vec3>(receivedLook_);
    // All four values are checked before any is stored, so a record is taken whole or not at all.
    // A refused one leaves the last targets in place and does not count toward kSnapRecords.
    if (!Finite(position) || !Finite(rotation) || !Finite(velocity) || !Finite(look)) {
        engine::Log::Warning(engine::Str(kBadBotStateLog, gameObject()->name()));
        return;
    }
    receivedPosition_ = position;
    receivedRotation_ = rotation;
    velocity_ = velocity;
    receivedLook_ = look;
    // With kSnapRecords at 5, the counter runs from 0 to 4 for the first five accepted records,
    // which set the pose directly. The sixth only moves the targets that OnUpdate glides toward.
    // The look point is not snapped in either case.
    if (receivedRecords_ < kSnapRecords) {
        t->SetLocalPosition(receivedPosition_);
        t->SetLocalRotation(receivedRotation_);
        ++receivedRecords_;
    }
}

void kx_AIShooterNetwork::OnUpdate() {
    engine::Transform* t = CachedTransform();
    if (!Network().IsMasterClient()) {
        if (receivedRecords_ == 0) return;  // nothing received yet: keep the spawn pose
        const float dt = engine::Time::deltaTime();
        // Each frame closes a share of the remaining gap: at dt 0.02 the share is 0.02 * 7 = 0.14,
        // so a gap of 1 shrinks to 0.86, then to about 0.74. The look point below uses 5, a share
        // of 0.10, and so trails more.
        t->SetLocalPosition(
            engine::Vec3::Lerp(t->localPosition(), receivedPosition_, dt * kPositionSmoothing));
        t->SetLocalRotation(
            engine::Quat::Slerp(t->localRotation(), receivedRotation_, dt * kPositionSmoothing));
        kx_AIShooterReferences* refs = References();
        if (kx_AIShooter* bot = refs ? refs->aiShooter.Get() : nullptr)
            bot->SetLookAtPosition(
                engine::Vec3::Lerp(bot->LookAtPosition(), receivedLook_, dt * kLookSmoothing));
        return;
    }
    engine::NavMeshAgent* agent = Agent();
    // The master receives no stream, so it takes the velocity from the agent; Velocity() then
    // works on every peer.
    velocity_ = agent && agent->enabled() ? agent->velocity() : engine::Vec3::Zero();
    kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();
    // Repeated every frame once time is up, so an agent set moving again is stopped at the next
    // update.
    if (timer && timer->IsTimeUp() && agent && agent->enabled()) agent->SetIsStopped(true);
}
