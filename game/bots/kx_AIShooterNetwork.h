// kx_AIShooterNetwork: mirrors a bot on every peer: its per-tick state, its name and team from the
// creation data and the bot statistics, its registration with the match registry and its name plate.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/bots/ZarnBotProperties.h"
#include "game/core/kx_Behaviour.h"
#include "net/NetworkView.h"

namespace engine {
class NavMeshAgent;
}
class kx_AIShooterReferences;
class ZarnPlayer;

inline constexpr std::string_view kBadBotStateLog =
    "A bot state record with a non-finite value was ignored: ";

// The master writes the stream; every other peer snaps to the first records and glides after.
class kx_AIShooterNetwork final : public Zarn::Internal::kx_Behaviour, public net::NetworkObserver {
public:
    // Records applied at once before the replica starts to glide.
    static constexpr int kSnapRecords = 5;
    static constexpr float kPositionSmoothing = 7.0f;
    static constexpr float kLookSmoothing = 5.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnNetSerializeView(net::SerializeStream& stream, const net::MessageInfo& info) override;

    // Names the plate and shows it only to team mates, while a local character exists and the bot lives.
    void CheckNamePlate();

    kx_AIShooterReferences* References();
    engine::NavMeshAgent* Agent() const { return agent_.Get(); }
    const engine::Vec3& Velocity() const { return velocity_; }
    engine::Transform* AimTarget();
    int ReceivedRecords() const { return receivedRecords_; }
    const Zarn::Runtime::AI::ZarnBotProperties& BotProperties() const { return properties_; }

    void OnMaterStatsReceived(const std::vector<Zarn::Runtime::AI::ZarnBotProperties>& records);
    void OnBotStatUpdate(const Zarn::Runtime::AI::ZarnBotProperties& record);

private:
    void Register(bool alive);
    std::shared_ptr<ZarnPlayer> MakeRecord(bool alive);
    void TakeRecord(const Zarn::Runtime::AI::ZarnBotProperties& record);
    int ViewID();

    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<kx_AIShooterReferences> references_;
    engine::Vec3 velocity_ = engine::Vec3::Zero();
    engine::Vec3 receivedPosition_ = engine::Vec3::Zero();
    engine::Quat receivedRotation_ = engine::Quat::Identity();
    engine::Vec3 receivedLook_ = engine::Vec3::Zero();
    int receivedRecords_ = 0;
    Zarn::Runtime::AI::ZarnBotProperties properties_;
    std::uint64_t statsHandler_ = 0;
    std::uint64_t statHandler_ = 0;
};
