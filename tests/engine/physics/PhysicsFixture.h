// Small physics scenes for the tests: a world with helpers that build floors, walls, triggers and bodies.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {

// Records the physics callbacks a behaviour receives, as "Enter:name" lines.
class ContactLog final : public engine::Behaviour {
public:
    // Trigger and collision callbacks share this list in arrival order, while controller hits go
    // to their own list and leave no line here.
    std::vector<std::string> lines;
    // Gains one entry per collision line, enter, stay and exit alike. Trigger lines add nothing
    // here, so an index into one list fits the other only when no trigger fired.
    std::vector<engine::Collision> collisions;
    std::vector<engine::ControllerColliderHit> hits;

    void OnTriggerEnter(engine::Collider* c) override {
        lines.push_back("TriggerEnter:" + c->gameObject()->name());
    }
    void OnTriggerStay(engine::Collider* c) override {
        lines.push_back("TriggerStay:" + c->gameObject()->name());
    }
    void OnTriggerExit(engine::Collider* c) override {
        lines.push_back("TriggerExit:" + c->gameObject()->name());
    }
    void OnCollisionEnter(const engine::Collision& c) override { Record("CollisionEnter:", c); }
    void OnCollisionStay(const engine::Collision& c) override { Record("CollisionStay:", c); }
    void OnCollisionExit(const engine::Collision& c) override { Record("CollisionExit:", c); }
    void OnControllerColliderHit(const engine::ControllerColliderHit& h) override { hits.push_back(h); }

    // Compares whole lines, so a caller must give the event and the object name, as in
    // "TriggerEnter:Ball".
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line ? 1 : 0;
        return n;
    }
    bool Has(const std::string& prefix) const {
        for (auto& l : lines) {
            // With a start position of 0, rfind can match only at the front of the line, which
            // makes this a prefix test: "TriggerEnter:" finds an entry for whichever object.
            if (l.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }

private:
    void Record(const char* what, const engine::Collision& c) {
        lines.push_back(what + c.gameObject()->name());
        collisions.push_back(c);
    }
};

// The helpers build into the fixture's current world, which holds the objects; tests use the
// returned pointers and do not delete them.
class PhysicsTest : public EngineTest {
protected:
    engine::PhysicsWorld& physics() { return world().Service<engine::PhysicsWorld>(); }

    // The size is in full edge lengths around the centre: size 2 at z = 5 spans z 4 to 6. No
    // Rigidbody is added, so a test that wants a moving box adds one to the returned collider's
    // object.
    engine::BoxCollider* Box(const std::string& name, const engine::Vec3& center, const engine::Vec3& size,
                             bool trigger = false) {
        engine::GameObject* go = world().CreateGameObject(name);
        go->transform()->SetPosition(center);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
    // A 40 x 1 x 40 slab whose top face is at y = 0.
    engine::BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

    // Gets a Rigidbody unless body is false; the tests pass false where the sphere should stay put
    // as plain scenery.
    engine::SphereCollider* Ball(const std::string& name, const engine::Vec3& at, float radius,
                                 bool body = true) {
        engine::GameObject* go = world().CreateGameObject(name);
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<engine::SphereCollider>();
        s->SetRadius(radius);
        if (body) go->AddComponent<engine::Rigidbody>();
        return s;
    }

    // A mover whose feet are at `feet`: height 2, radius 0.5, centre one metre up.
    engine::CharacterController* Mover(const std::string& name, const engine::Vec3& feet) {
        engine::GameObject* go = world().CreateGameObject(name);
        go->transform()->SetPosition(feet);
        auto* m = go->AddComponent<engine::CharacterController>();
        // The transform stays at the feet and the offset lifts the shape, so reading the mover's
        // position gives the feet and not the middle.
        m->SetCenter({0, 1, 0});
        return m;
    }

    void FixedSteps(int n) {
        // The frame time equals the fixed step, so frames and physics steps advance one for one.
        // With a step of 0.02 s, 50 calls make one second.
        for (int i = 0; i < n; ++i) Step(1, world().time().fixedDeltaTime);
    }
};

}  // namespace zarn::test
