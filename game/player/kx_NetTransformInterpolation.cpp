// kx_NetTransformInterpolation: reading and writing the pose streams and smoothing the received pose.
#include "game/player/kx_NetTransformInterpolation.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "net/NetworkView.h"

namespace Zarn::PlayerController {

namespace {
constexpr std::string_view kBadPositionLog =
    "Position stream: a received position is not a finite vector; kept the last.";
constexpr std::string_view kBadRotationLog =
    "Rotation stream: a received rotation is not a usable rotation; kept the last.";
// Ticks closer together than this (or out of order) do not give a usable speed estimate.
constexpr double kMinTickInterval = 1.0 / 120.0;
// The time a tick is assumed to cover when the timestamps cannot tell.
constexpr double kFallbackTickInterval = 0.1;
}  // namespace

void NetPositionInterpolator::SetSynchronizedValues(const engine::Vec3& speed, float turnSpeed) {
    synchronizedSpeed_ = speed;
    synchronizedTurnSpeed_ = turnSpeed;
}

// One record is the position, followed by speed and turn speed only with SynchronizeValues.
// Nothing in the record marks which form it has, so both ends must run with the same model
// settings or the reads fall out of step with the writes.
void NetPositionInterpolator::OnSerialize(const engine::Vec3& localPosition, net::SerializeStream& stream,
                                          const net::MessageInfo& info) {
    if (!model_.SynchronizeEnabled) return;
    const bool withValues =
        model_.InterpolateOption == NetPositionModel::InterpolateOptions::SynchronizeValues;
    if (stream.IsWriting()) {
        stream.Write(localPosition);
        if (withValues) {
            stream.Write(synchronizedSpeed_);
            stream.Write(synchronizedTurnSpeed_);
        }
        return;
    }
    const engine::Vec3 position = stream.Read<engine::Vec3>(networkPosition_);
    // Both values are read before either is judged, which keeps the stream aligned, and they are
    // kept or refused as a pair. This comes before the position check, so a bad position does not
    // cost a good speed.
    if (withValues) {
        const engine::Vec3 speed = stream.Read<engine::Vec3>(synchronizedSpeed_);
        const float turnSpeed = stream.Read<float>(synchronizedTurnSpeed_);
        if (IsFinite(speed) && std::isfinite(turnSpeed)) {
            synchronizedSpeed_ = speed;
            synchronizedTurnSpeed_ = turnSpeed;
        }
    }
    if (!IsFinite(position)) {
        engine::Log::Warning(kBadPositionLog);
        return;
    }
    // The first record has no predecessor: networkPosition_ is still the origin, and measuring
    // from there would give a false speed.
    if (received_) {
        double interval = info.timestamp - lastTimestamp_;
        if (interval < kMinTickInterval) interval = kFallbackTickInterval;
        // Must run before networkPosition_ is overwritten, since it measures the step between two
        // received positions. A step of 0.5 units in 0.1 s gives 5 units per second.
        estimatedSpeed_ = static_cast<float>(engine::Vec3::Distance(position, networkPosition_) / interval);
    }
    networkPosition_ = position;
    lastTimestamp_ = info.timestamp;
    received_ = true;
}

// Pure calculation: the caller applies the result and passes it back as `current` next frame.
// Until a first record has arrived the pose is returned untouched, so a new copy is not pulled to
// the origin.
engine::Vec3 NetPositionInterpolator::UpdatePosition(const engine::Vec3& current, float deltaTime) const {
    if (!received_) return current;
    const float remaining = engine::Vec3::Distance(current, networkPosition_);
    if (model_.TeleportEnabled && remaining > model_.TeleportIfDistanceGreaterThan) return networkPosition_;
    const float dt = std::max(deltaTime, 0.0f);
    // The share of the gap a lerp closes this frame; the estimated and announced speeds never fall
    // below it, so a copy that lagged behind a stop still arrives.
    const float lerpStep = remaining * std::clamp(dt * model_.InterpolateLerpSpeed, 0.0f, 1.0f);
    // With 2 units left, a 0.02 s frame and lerp speed 10, lerpStep is 0.4, which beats an
    // estimated 5 units per second (0.1). With 0.2 units left lerpStep is 0.04, so the 0.1 from
    // the estimate wins.
    switch (model_.InterpolateOption) {
        case NetPositionModel::InterpolateOptions::Disabled:
            return networkPosition_;
        case NetPositionModel::InterpolateOptions::EstimatedSpeed:
            return engine::Vec3::MoveTowards(current, networkPosition_,
                                             std::max(estimatedSpeed_ * dt, lerpStep));
        case NetPositionModel::InterpolateOptions::SynchronizeValues:
            return engine::Vec3::MoveTowards(current, networkPosition_,
                                             std::max(synchronizedSpeed_.Magnitude() * dt, lerpStep));
        case NetPositionModel::InterpolateOptions::Lerp:
            return engine::Vec3::MoveTowards(current, networkPosition_, lerpStep);
    }
    // Reached only when the option holds a number outside the enumerators; it then acts like
    // Disabled.
    return networkPosition_;
}

void NetRotationInterpolator::OnSerialize(const engine::Quat& localRotation, net::SerializeStream& stream) {
    if (!model_.SynchronizeEnabled) return;
    if (stream.IsWriting()) {
        stream.Write(localRotation);
        return;
    }
    const engine::Quat rotation = stream.Read<engine::Quat>(networkRotation_);
    // This is the squared length, so the 1e-6 limit means a length under 0.001, too short to
    // normalise meaningfully. Finite components can still overflow when squared (1e20 does in a
    // float), hence the separate finite test on the sum.
    const float norm =
        rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w;
    if (!IsFinite(rotation) || !std::isfinite(norm) || norm < 1e-6f) {
        engine::Log::Warning(kBadRotationLog);
        return;
    }
    networkRotation_ = rotation.Normalized();
    received_ = true;
}

engine::Quat NetRotationInterpolator::UpdateRotation(const engine::Quat& current, float deltaTime) const {
    if (!received_) return current;
    const float dt = std::max(deltaTime, 0.0f);
    switch (model_.InterpolateOption) {
        case NetRotationModel::InterpolateOptions::Disabled:
            return networkRotation_;
        case NetRotationModel::InterpolateOptions::RotateTowards:
            // The speed is in degrees per second: 180 with a 0.02 s frame allows 3.6 degrees.
            return engine::Quat::RotateTowards(current, networkRotation_,
                                               model_.InterpolateRotateTowardsSpeed * dt);
        case NetRotationModel::InterpolateOptions::Lerp:
            // The share is of the angle still left, so the turn slows as it closes. The clamp
            // makes a long frame land on the received rotation rather than pass it.
            return engine::Quat::Slerp(current, networkRotation_,
                                       std::clamp(dt * model_.InterpolateLerpSpeed, 0.0f, 1.0f));
    }
    return networkRotation_;
}

}  // namespace Zarn::PlayerController
