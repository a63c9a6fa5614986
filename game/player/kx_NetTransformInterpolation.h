// kx_NetTransformInterpolation: the position and rotation streams of a networked character and the
// smoothing that turns their ticks into a steady pose on the other peers.
#pragma once

#include "engine/Math.h"

namespace net {
class SerializeStream;
struct MessageInfo;
}  // namespace net

namespace Zarn::PlayerController {

// Authored settings of the position stream. The record holds the local position only, plus the
// owner's announced speed and turn speed with SynchronizeValues.
struct NetPositionModel {
    enum class InterpolateOptions { Disabled = 0, EstimatedSpeed = 1, SynchronizeValues = 2, Lerp = 3 };
    bool SynchronizeEnabled = true;
    // A copy this far from the received position jumps instead of sliding through walls.
    bool TeleportEnabled = true;
    float TeleportIfDistanceGreaterThan = 3.0f;
    InterpolateOptions InterpolateOption = InterpolateOptions::EstimatedSpeed;
    float InterpolateLerpSpeed = 10.0f;
};

struct NetRotationModel {
    enum class InterpolateOptions { Disabled = 0, RotateTowards = 1, Lerp = 2 };
    bool SynchronizeEnabled = true;
    InterpolateOptions InterpolateOption = InterpolateOptions::Lerp;
    float InterpolateRotateTowardsSpeed = 180.0f;  // degrees per second
    float InterpolateLerpSpeed = 8.0f;
};

class NetPositionInterpolator {
public:
    explicit NetPositionInterpolator(const NetPositionModel& model) : model_(model) {}

    // Owner side: what SynchronizeValues sends with each tick.
    void SetSynchronizedValues(const engine::Vec3& speed, float turnSpeed);
    // Writes (owner) or reads (other peers) this stream's part of one record. A received value that is
    // not a finite vector is refused with a warning and the last good one is kept.
    void OnSerialize(const engine::Vec3& localPosition, net::SerializeStream& stream,
                     const net::MessageInfo& info);
    // The next position of a copy now at `current`, `deltaTime` seconds after the last call.
    engine::Vec3 UpdatePosition(const engine::Vec3& current, float deltaTime) const;

    bool HasReceived() const { return received_; }
    const engine::Vec3& NetworkPosition() const { return networkPosition_; }
    float EstimatedSpeed() const { return estimatedSpeed_; }

private:
    NetPositionModel model_;
    engine::Vec3 networkPosition_ = engine::Vec3::Zero();
    engine::Vec3 synchronizedSpeed_ = engine::Vec3::Zero();
    float synchronizedTurnSpeed_ = 0.0f;
    float estimatedSpeed_ = 0.0f;
    double lastTimestamp_ = 0.0;
    bool received_ = false;
};

class NetRotationInterpolator {
public:
    explicit NetRotationInterpolator(const NetRotationModel& model) : model_(model) {}

    void OnSerialize(const engine::Quat& localRotation, net::SerializeStream& stream);
    engine::Quat UpdateRotation(const engine::Quat& current, float deltaTime) const;

    bool HasReceived() const { return received_; }
    const engine::Quat& NetworkRotation() const { return networkRotation_; }

private:
    NetRotationModel model_;
    engine::Quat networkRotation_ = engine::Quat::Identity();
    bool received_ = false;
};

}  // namespace Zarn::PlayerController
