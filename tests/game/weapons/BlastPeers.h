// BlastPeers: peers on one room whose configuration lets grenades hurt at once, with a grenade throw
// that builds the blast on every peer as the thrower's weapon and the remote weapon models do.
#pragma once

#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "game/weapons/kx_ExplosionDamage.h"
#include "game/weapons/kx_Projectile.h"
#include "tests/game/player/PlayerHealthFixture.h"

namespace zarn::test {

inline constexpr int kGrenadeID = 5;  // "Frag Grenade" in content/GameData.json

class BlastPeers : public HealthPeers {
public:
    explicit BlastPeers(bool selfDamage = true, int peers = 3)
        : HealthPeers(peers, [selfDamage](kx_GameData& data) {
              NoProtectionNoRegeneration(data);
              data.SelfGrenadeDamage = selfDamage;
          }) {}

    // Puts the peer's own character at `at`; the other peers' copies follow through its state stream.
    void Place(int owner, const engine::Vec3& at) {
        In(owner, [&] { Character(owner, owner)->transform()->SetPosition(at); });
    }
    int Health(int viewer, int owner) {
        kx_PlayerHealthManager* h = HealthPeers::Health(viewer, owner);
        return h ? h->GetHealth() : -1;
    }
    std::string Name(int peer) { return Local(peer)->nickName; }

    // Peer `thrower` releases a grenade of `templateName` at `at`; every other peer builds the replica
    // from the thrower's character view, as the remote weapon model does.
    void Throw(int thrower, std::string_view templateName, const engine::Vec3& at, float damage = 100) {
        for (int peer = 0; peer < Harness().PeerCount(); ++peer) {
            In(peer, [&] {
                engine::GameObject* object =
                    engine::World::Require().resources().Instantiate(templateName, at);
                ASSERT_NE(object, nullptr);
                ShotParams shot;
                shot.WeaponID = kGrenadeID;
                shot.WeaponName = "Frag Grenade";
                if (peer == thrower) {
                    shot.Damage = damage;
                    shot.Shooter = Manager(peer)->LocalActor();
                    shot.ActorViewID = ViewID(peer);
                } else {
                    kx_ProjectileBase::MakeReplicaOf(
                        shot, Character(peer, thrower)->GetComponent<net::NetworkView>());
                }
                object->GetComponent<kx_ProjectileBase>()->InitProjectile(shot);
            });
        }
    }
    int Blasts(int peer) {
        return In(peer,
                  [] { return static_cast<int>(engine::FindObjectsOfType<kx_ExplosionDamage>().size()); });
    }
};

}  // namespace zarn::test
