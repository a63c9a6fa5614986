// kx_DamageArea: a trigger volume that burns what stands in it (the fire a fire bomb leaves), once on
// entry or every second while inside, and stops every burn it started when it goes away.
#pragma once

#include <optional>
#include <vector>

#include "engine/Object.h"
#include "game/core/kx_Behaviour.h"
#include "game/weapons/DamageInfo.h"

class kx_PlayerHealthManagerBase;

enum class AreaType { Repeting = 0, OneTime = 1 };

inline constexpr std::string_view kMolotovWeaponName = "Molotov";

class kx_DamageArea : public Zarn::Internal::kx_Behaviour {
public:
    AreaType m_Type = AreaType::OneTime;
    int Damage = 5;
    // Seconds until the area burns out and removes itself; 0 or less keeps it.
    float BurnOut = 0;

    // The thrower's record: every tick of an owned area is credited to that name.
    void SetInfo(const std::string& ownerName, bool replica);

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    bool HasOwner() const { return ownerInfo_.has_value(); }
    bool IsReplica() const { return replica_; }
    int Burning() const;

private:
    void StartBurn(kx_PlayerHealthManagerBase& health, const std::optional<DamageInfo>& info);
    void StopBurn(kx_PlayerHealthManagerBase& health);

    std::optional<DamageInfo> ownerInfo_;
    bool replica_ = false;
    std::vector<engine::Ref<kx_PlayerHealthManagerBase>> burning_;
};
