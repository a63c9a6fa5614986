// kx_CustomGunBase: the contract of a weapon whose fire logic replaces the built-in one.
#pragma once

#include <string_view>

#include "engine/Math.h"
#include "game/core/kx_Behaviour.h"
#include "net/Value.h"

class kx_Gun;
class kx_NetworkGunBase;

class kx_CustomGunBase : public Zarn::Internal::kx_Behaviour {
public:
    // The keys of the shot table a custom weapon sends with "RPCFireCustom".
    static constexpr std::string_view kShotPositionKey = "position";
    static constexpr std::string_view kShotRotationKey = "rotation";

    virtual void OnFireDown() = 0;
    // Called once when the weapon it belongs to is set up.
    virtual void Initialitate(kx_Gun* /*gun*/) {}
    // Replays the owner's shot on a remote body's model from the table the owner sent.
    virtual void TPFire(kx_NetworkGunBase* /*gun*/, const net::Table& /*table*/) {}

    static net::Table ShotTable(const engine::Vec3& position, const engine::Quat& rotation) {
        return net::Table{{std::string(kShotPositionKey), net::Value(position)},
                          {std::string(kShotRotationKey), net::Value(rotation)}};
    }
    // The table came from another peer: true only with a finite vector under "position" and a finite
    // rotation under "rotation"; the outputs are left alone otherwise.
    static bool ReadShotTable(const net::Table& table, engine::Vec3& position, engine::Quat& rotation) {
        engine::Vec3 p;
        engine::Quat r;
        if (!table.TryGet(kShotPositionKey, p) || !table.TryGet(kShotRotationKey, r)) return false;
        if (!engine::IsFinite(p) || !engine::IsFinite(r)) return false;
        position = p;
        rotation = r;
        return true;
    }
};
