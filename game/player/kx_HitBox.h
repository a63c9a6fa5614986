// kx_HitBox: a body part collider of a character that scales the damage it receives by its part.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/anim/HumanBodyBones.h"
#include "game/weapons/IDamageable.h"

namespace engine {
class Collider;
}

class kx_HitBoxManager;

struct HitBoxInfo {
    engine::HumanBodyBones Bone = engine::HumanBodyBones::Hips;
    float DamageMultiplier = 1.0f;  // 5 for the head
    engine::Ref<engine::Collider> collider;
};

// Bullets and blasts find this through IDamageable on the collider's object (tag "BodyPart").
class kx_HitBoxBase : public engine::Behaviour, public IDamageable {
public:
    HitBoxInfo hitBoxInfo;
    engine::Ref<kx_HitBoxManager> hitBoxManager;

    void ReceiveDamage(DamageInfo info) override = 0;
};

class kx_HitBox : public kx_HitBoxBase {
public:
    // The record arrives by value: the caller's own copy (one blast may hand the same record to
    // several parts) is never scaled twice.
    void ReceiveDamage(DamageInfo info) override;
};
