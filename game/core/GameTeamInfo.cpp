// GameTeamInfo: staff password verification and the account's content form.
#include "game/core/GameTeamInfo.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/core/LenientJsonFields.h"

namespace {
constexpr std::string_view kSodiumInitFailed =
    "The password library could not be initialised; staff login is off.";

bool SodiumReady() {
    // Library set-up is process-wide and immutable once done, not game state; sodium_init is safe to
    // call from any thread.
    static const bool ready = sodium_init() >= 0;
    if (!ready) engine::Log::Warning(kSodiumInitFailed);
    return ready;
}
}  // namespace

bool GameTeamInfo::CheckPassword(std::string_view password) const {
    if (PasswordDigest.empty() || PasswordDigest.size() >= crypto_pwhash_STRBYTES) return false;
    if (!SodiumReady()) return false;
    const char* text = password.empty() ? "" : password.data();
    return crypto_pwhash_str_verify(PasswordDigest.c_str(), text, password.size()) == 0;
}

std::shared_ptr<GameTeamInfo> GameTeamInfo::FromJson(const nlohmann::json& content) {
    auto info = std::make_shared<GameTeamInfo>();
    Zarn::Internal::LenientJsonFields f(content, "GameTeamInfo");
    f.Read("UserName", info->UserName);
    f.Read("m_Role", info->m_Role);
    f.Read("PasswordDigest", info->PasswordDigest);
    f.Read("m_Color", info->m_Color);
    return info;
}
