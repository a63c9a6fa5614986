// kx_KillCam: the camera that shows the local player's killer (behind it or orbiting it) and follows
// spectated players.
#include "game/match/kx_KillCam.h"

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "game/core/EventHub.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameManager.h"
#include "game/hud/kx_KillCamUIBase.h"
#include "game/lobby/kx_RoomCameraBase.h"
#include "game/settings/GameInput.h"

namespace {

constexpr float kObserveHeight = 1.5f;
constexpr float kObserveBack = 2.5f;
constexpr float kObserveLookHeight = 1.75f;
constexpr float kWallPull = 0.05f;    // of the way back towards the target after a wall hit
constexpr float kCeilingPull = 0.4f;  // of the way down towards the floor under the camera
constexpr float kFlyInSpeed = 1.25f;  // progress per second
constexpr float kFlyInDistance = 3.0f;
constexpr float kOrbitProbeRadius = 0.2f;
constexpr float kOrbitWallGap = 0.21f;
constexpr float kOrbitInputScale = 0.02f;
constexpr float kOrbitHeight = 1.0f;

engine::Transform* CharacterOf(const std::shared_ptr<ZarnPlayer>& player) {
    return player ? player->Actor.Get() : nullptr;
}

bool IsLiving(const std::shared_ptr<ZarnPlayer>& player) {
    const engine::Transform* character = CharacterOf(player);
    return character && player->isAlive && character->gameObject()->activeInHierarchy();
}

void HidePanel() {
    if (kx_KillCamUIBase* ui = kx_KillCamUIBase::Instance()) ui->Hide();
}

}  // namespace

kx_GameManager* kx_KillCam::Manager() {
    if (!manager_) manager_.Reset(kx_GameManager::Instance());
    return manager_.Get();
}

// The death road activates the camera and names the target in the same call, before Start: the
// camera type must be known by then.
void kx_KillCam::Awake() {
    kx_KillCamBase::Awake();
    if (const kx_GameData* data = kx_GameData::Instance()) cameraType_ = data->killCameraType;
}

void kx_KillCam::Start() {
    transform()->SetParent(nullptr, true);
    Manager();
    engine::Transform* t = target.Get();
    if (!t || cameraType_ != KillCameraType::OrbitTarget) return;
    // The orbit opens with a flight from the target out to the camera's place.
    transform()->SetPosition(t->position());
    transform()->LookAt(t);
    flying_ = true;
    flyProgress_ = 0.0f;
}

void kx_KillCam::OnEnable() {
    kx_KillCamBase::OnEnable();
    EventHub::LocalPlayerSpawned().Add(this, &kx_KillCam::OnLocalPlayerSpawned);
}

void kx_KillCam::OnDisable() {
    EventHub::LocalPlayerSpawned().Remove(this, &kx_KillCam::OnLocalPlayerSpawned);
    kx_KillCamBase::OnDisable();
}

void kx_KillCam::OnLocalPlayerSpawned() {
    SetActive(false);
}

void kx_KillCam::SetActive(bool active) {
    if (!active) {
        // A camera switched off follows nothing: a later death whose killer cannot be found must not
        // show the previous one.
        target.Reset();
        active_ = false;
        flying_ = false;
        HidePanel();
    }
    gameObject()->SetActive(active);
}

void kx_KillCam::Retarget(engine::Transform* followed) {
    target.Reset(followed);
    if (followed && cameraType_ == KillCameraType::ObserveDeath) PositionedAndLookAt(followed);
}

void kx_KillCam::Follow(engine::Transform* followed) {
    Retarget(followed);
    active_ = true;
}

kx_KillCamBase* kx_KillCam::SetTarget(const KillCamInfo& info) {
    engine::Transform* killer = info.KillerTransform.Get();
    engine::Transform* found = nullptr;
    if (killer && (cameraType_ == KillCameraType::ObserveDeath || info.TargetName.empty())) {
        found = killer;
    } else {
        if (info.TargetName.empty()) return this;
        if (info.TargetName == LocalName()) {
            // A suicide: the own body, or the camera stays where it is.
            found = info.FallbackTarget.Get();
            if (!found) return this;
        }
        // The participants first: a player picks their own name, and one named like an object of
        // the scene ("Map", "Kill Camera") must still be the one watched.
        if (!found) {
            if (kx_GameManager* manager = Manager()) found = CharacterOf(manager->FindActor(info.TargetName));
        }
        if (!found) {
            if (engine::GameObject* named = engine::GameObject::Find(info.TargetName))
                found = named->transform();
        }
        if (!found && cameraType_ == KillCameraType::OrbitTarget) found = info.FallbackTarget.Get();
        if (!found) {
            engine::Log::Warning(
                engine::Str(kKillCamTargetNotFound, info.TargetName, kKillCamTargetNotFoundEnd));
            return this;
        }
    }
    Follow(found);
    if (kx_KillCamUIBase* ui = kx_KillCamUIBase::Instance()) ui->Show(info);
    return this;
}

void kx_KillCam::PositionedAndLookAt(engine::Transform* lookAt) {
    if (!lookAt) return;
    const engine::Vec3 origin = lookAt->position();
    const engine::Vec3 forward = lookAt->forward();
    engine::Vec3 position = origin + engine::Vec3::Up() * kObserveHeight - forward * kObserveBack;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, -forward, hit, kObserveBack, layers,
                                 engine::QueryTriggerInteraction::Ignore))
        position = engine::Vec3::Lerp(hit.point, origin, kWallPull);
    const engine::Vec3 above = position + engine::Vec3::Up() * kObserveBack;
    if (engine::Physics::Raycast(above, engine::Vec3::Down(), hit, kObserveBack, layers,
                                 engine::QueryTriggerInteraction::Ignore))
        position = engine::Vec3::Lerp(above, hit.point, kCeilingPull);
    transform()->SetPosition(position);
    transform()->LookAt(origin + engine::Vec3::Up() * kObserveLookHeight);
}

void kx_KillCam::SpectPlayer(engine::Transform* player) {
    if (player) Follow(player);
}

void kx_KillCam::ChangeTarget(bool next) {
    kx_GameManager* manager = Manager();
    if (!manager || manager->OthersActorsInScene.empty()) return;
    const auto& others = manager->OthersActorsInScene;
    const int count = static_cast<int>(others.size());
    // Participants without a character (dead, or watching) are passed over; after a whole turn
    // without one the camera keeps what it has.
    int index = targetIndex_;
    for (int step = 0; step < count; ++step) {
        index = next ? (index + 1) % count : (index <= 0 ? count - 1 : index - 1);
        if (engine::Transform* character = CharacterOf(others[static_cast<std::size_t>(index)])) {
            targetIndex_ = index;
            Retarget(character);
            return;
        }
    }
}

void kx_KillCam::FallBack() {
    if (kx_GameManager* manager = Manager()) {
        const auto& others = manager->OthersActorsInScene;
        for (std::size_t i = 0; i < others.size(); ++i) {
            if (!IsLiving(others[i])) continue;
            targetIndex_ = static_cast<int>(i);
            Retarget(CharacterOf(others[i]));
            return;
        }
    }
    if (kx_RoomCameraBase* room = kx_RoomCameraBase::Instance()) room->SetActive(true);
    SetActive(false);
}

void kx_KillCam::OnLateUpdate() {
    if (!active_) return;
    engine::Transform* followed = target.Get();
    if (!followed || !followed->gameObject()->activeInHierarchy()) {
        FallBack();
        return;
    }
    if (flying_) {
        flyProgress_ = engine::Mathf::Clamp01(flyProgress_ + kFlyInSpeed * engine::Time::deltaTime());
        const engine::Vec3 goal = followed->position() - transform()->forward() * kFlyInDistance;
        transform()->SetPosition(engine::Vec3::Lerp(transform()->position(), goal, flyProgress_));
        transform()->LookAt(followed);
        if (flyProgress_ >= 1.0f) {
            const engine::Vec3 euler = transform()->eulerAngles();
            // Euler angles read back in 0..360: a camera tilted up reads near 360, which the pitch
            // limits would take for a steep look down.
            pitch_ = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
            yaw_ = euler.y;
            flying_ = false;
        }
        return;
    }
    if (cameraType_ == KillCameraType::OrbitTarget) Orbit(followed);
}

void kx_KillCam::Orbit(engine::Transform* orbited) {
    const engine::Vec3 origin = orbited->position();
    float d = distance;
    engine::RaycastHit hit;
    const engine::Vec3 toCamera = transform()->position() - origin;
    if (toCamera.SqrMagnitude() > 0.0f &&
        engine::Physics::SphereCast(origin, kOrbitProbeRadius, toCamera.Normalized(), hit, distance, layers,
                                    engine::QueryTriggerInteraction::Ignore)) {
        d = engine::Vec3::Distance(origin, hit.point) - kOrbitWallGap;
    }
    yaw_ += d * GameInput::MouseX() * xSpeed * kOrbitInputScale;
    pitch_ -= GameInput::MouseY() * ySpeed * kOrbitInputScale;
    if (pitch_ < -360.0f) pitch_ += 360.0f;
    if (pitch_ > 360.0f) pitch_ -= 360.0f;
    pitch_ = engine::Mathf::Clamp(pitch_, yMinLimit, yMaxLimit);
    const engine::Quat rotation = engine::Quat::Euler(pitch_, yaw_, 0.0f);
    transform()->SetRotation(rotation);
    transform()->SetPosition(origin + engine::Vec3(0.0f, kOrbitHeight, 0.0f) +
                             rotation * engine::Vec3(0.0f, 0.0f, -d));
}
