// GameTeamInfo: one staff account that may wear a role tag next to its name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "game/core/GameEnums.h"

enum class GameTeamRole { Admin = 0, Moderator = 1 };
ZARN_ENUM_NAMES(GameTeamRole, {GameTeamRole::Admin, "Admin"}, {GameTeamRole::Moderator, "Moderator"});

// The role is cosmetic: no right is attached to it. The password is never stored, only a salted slow
// digest in the libsodium password-hash string form ("$argon2id$..."), which carries its own salt
// and cost; the content holds that string alone.
class GameTeamInfo {
public:
    std::string UserName;
    GameTeamRole m_Role = GameTeamRole::Moderator;
    std::string PasswordDigest;
    engine::Color m_Color;  // colour of the role tag

    // Recomputes the digest of `password` with the account's salt and compares in constant time.
    // False for an account without a valid digest.
    bool CheckPassword(std::string_view password) const;

    static std::shared_ptr<GameTeamInfo> FromJson(const nlohmann::json& content);
};
