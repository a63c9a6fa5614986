// kx_GameData: loading, the per-world instance, look-ups, style application, staff accounts and coins.
#include "game/core/kx_GameData.h"

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/CoinPayout.h"
#include "game/core/LenientJsonFields.h"
#include "game/core/TextUtility.h"
#include "game/core/VisualStyle.h"

using Zarn::Internal::LenientJsonFields;
using Zarn::Internal::Scriptables::TagsAndLayersSettings;

namespace {
// Loads the game configuration once per world and serves look-ups, character templates, staff
// accounts and coin rewards from it. Instance loads on first use, while AsyncLoadData spreads the
// load over frames; both store their result in the same per-world statics, and a flag keeps
// Instance from loading while the asynchronous load is running. ApplyVisualStyle copies the
// templates of the selected style into the active player and bot fields. Coin rewards leave
// through the CoinPayout hook, which has to be installed beforehand.
constexpr std::string_view kNoWeapons = "GameData has no weapons; there is no weapon to look up.";
constexpr std::string_view kNoHorrorBots =
    "GameData has no Horror_BotsTeam templates; no bot template is given.";
constexpr std::string_view kNoCoinStore = "Coins could not be paid out: no coin store is installed.";

// What the configuration keeps as statics, one copy per world.
struct GameDataStatics {
    std::shared_ptr<kx_GameData> instance;
    // Says that a load was started or finished in play, not that instance is set; the two can
    // differ.
    bool isDataCached = false;
    bool isCaching = false;
    // Shares ownership of the settings, so the pointer TagsAndLayerSettings hands out does not
    // depend on instance staying in place.
    std::shared_ptr<TagsAndLayersSettings> tagsAndLayers;
};
GameDataStatics& Statics() {
    return engine::PerWorld<GameDataStatics>::Get();
}

}  // namespace

// ---- load ---------------------------------------------------------------------------------------

kx_GameData* kx_GameData::Instance() {
    GameDataStatics& s = Statics();
    // During an asynchronous load this gives null instead of starting a second load, so callers
    // that may run in that time have to check the result.
    if (!s.instance && !s.isCaching) {
        // Outside play the asset is still loaded, but nothing is logged and isDataCached stays
        // false.
        if (!s.isDataCached && engine::Application::isPlaying()) {
            engine::Log::Info(kGameDataSyncLoadLog);
            s.isDataCached = true;
            // The custom cursor is never applied: the game always takes its touch paths.
        }
        // If the load gives null, instance stays empty and the next call tries again.
        s.instance = engine::World::Require().resources().Load<kx_GameData>(kGameDataAssetName);
    }
    return s.instance.get();
}

engine::Coroutine kx_GameData::AsyncLoadData() {
    // The world's statics outlive every sequence of that world, so the reference holds across waits.
    GameDataStatics& s = Statics();
    // The configuration is already here, perhaps through Instance, so the sequence ends without
    // waiting a frame. It still sets the flag, which ResetRuntimeSettings may have cleared.
    if (s.instance) {
        s.isDataCached = true;
        co_return;
    }
    // Clears the caching flag even when the sequence is stopped before the load ends, so that
    // Instance() can still load synchronously afterwards.
    struct CachingScope {
        GameDataStatics& statics;
        explicit CachingScope(GameDataStatics& st) : statics(st) { statics.isCaching = true; }
        // This local lives in the coroutine's frame, so destroying a suspended sequence runs the
        // destructor as well.
        ~CachingScope() { statics.isCaching = false; }
    } caching(s);
    auto op = engine::World::Require().resources().LoadAsync<kx_GameData>(kGameDataAssetName);
    while (!op->isDone) co_await engine::NextFrame();
    // The cast gives null when the asset is absent or of another type. isDataCached becomes true
    // all the same, and the next Instance() call then tries a synchronous load.
    s.instance = std::dynamic_pointer_cast<kx_GameData>(op->asset);
    s.isCaching = false;
    s.isDataCached = true;
}

bool kx_GameData::isDataCached() {
    return Statics().isDataCached;
}
bool kx_GameData::isCaching() {
    return Statics().isCaching;
}

Zarn::Runtime::Settings::kx_RuntimeSettingsProfileBase* kx_GameData::RuntimeSettings() {
    return Zarn::Runtime::Settings::kx_RuntimeSettingsProfileBase::Current();
}

void kx_GameData::ResetRuntimeSettings() {
    Zarn::Runtime::Settings::kx_RuntimeSettingsProfileBase::SetCurrent(nullptr);
    // Only the flag is cleared; the loaded configuration stays, so isDataCached() reports false
    // until AsyncLoadData runs again and takes its short path.
    Statics().isDataCached = false;
}

TagsAndLayersSettings* kx_GameData::TagsAndLayerSettings() {
    GameDataStatics& s = Statics();
    if (!s.tagsAndLayers) {
        // A null result is not remembered: when the configuration is still loading, the next call
        // asks again. Once found, the settings are kept for the life of the world's statics.
        if (kx_GameData* data = Instance()) s.tagsAndLayers = data->tagsAndLayersSettings;
    }
    return s.tagsAndLayers.get();
}

// ---- weapons ------------------------------------------------------------------------------------

kx_GunInfo* kx_GameData::GetWeapon(int gunID) {
    if (AllWeapons.empty()) {
        engine::Log::Warning(kNoWeapons);
        return nullptr;
    }
    // An ID outside the list falls back to the first weapon, so the -1 that GetWeaponID gives for
    // an unknown name yields weapon 0 here. Callers that must tell the difference have to test the
    // ID first.
    if (gunID < 0 || gunID >= static_cast<int>(AllWeapons.size())) gunID = 0;
    // Points into the vector, so the pointer is good only until AllWeapons is resized or replaced.
    return &AllWeapons[static_cast<std::size_t>(gunID)];
}

int kx_GameData::GetWeaponID(std::string_view name) const {
    for (std::size_t i = 0; i < AllWeapons.size(); ++i) {
        // The comparison is exact, case included, and the first of several equal names wins.
        if (AllWeapons[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

// ---- visual style and templates -----------------------------------------------------------------

std::string kx_GameData::RandomHorrorBot() const {
    if (Horror_BotsTeam.empty()) {
        engine::Log::Warning(kNoHorrorBots);
        return {};
    }
    // pick is used as an index without a further check, so this relies on Range leaving out its
    // upper bound: three templates need 0, 1 or 2.
    const int pick = engine::World::Require().random().Range(0, static_cast<int>(Horror_BotsTeam.size()));
    return Horror_BotsTeam[static_cast<std::size_t>(pick)];
}

// Works from the style selected at the moment of the call and does not read the BotTeam1 and
// BotTeam2 fields that ApplyVisualStyle fills. In the horror style each call may therefore give
// another template.
std::string kx_GameData::GetBotTemplate(TemplateSlot slot) const {
    const VisualStyle::Style style = VisualStyle::SelectedStyle();
    if (slot == TemplateSlot::BotTeam2) {
        if (style == VisualStyle::Style::Cubic) return Cubic_BotTeam2;
        if (style == VisualStyle::Style::Horror) return RandomHorrorBot();
        return Realistic_BotTeam2;
    }
    if (slot == TemplateSlot::BotTeam1) {
        if (style == VisualStyle::Style::Cubic) return Cubic_BotTeam1;
        // In the horror style, team 1 draws from the horror list only in FreeForAll; in other
        // modes it drops through to the realistic template.
        if (style == VisualStyle::Style::Horror &&
            VisualStyle::SelectedMenuMode() == VisualStyle::MenuMode::FreeForAll) {
            return RandomHorrorBot();
        }
        return Realistic_BotTeam1;
    }
    // Reached by slots other than the two bot teams, which get the realistic team 1 bot.
    return Realistic_BotTeam1;
}

// Overwrites the active templates, so it has to run again after the style or menu mode changes.
// The per-style fields are only read, which lets styles be switched back and forth.
void kx_GameData::ApplyVisualStyle() {
    switch (VisualStyle::SelectedStyle()) {
        case VisualStyle::Style::Cubic:
            Player1 = Cubic_Player1;
            Player2 = Cubic_Player2;
            BotTeam1 = Cubic_BotTeam1;
            BotTeam2 = Cubic_BotTeam2;
            break;
        case VisualStyle::Style::Horror:
            // The horror look changes the enemies only: players keep the realistic characters.
            Player1 = Realistic_Player1;
            Player2 = Realistic_Player2;
            // HostageRescue keeps realistic bots on team 1. Otherwise the two teams draw
            // separately, so they may get different templates or the same one; with an empty
            // Horror_BotsTeam the drawn field becomes an empty string.
            BotTeam1 = VisualStyle::SelectedMenuMode() == VisualStyle::MenuMode::HostageRescue
                           ? Realistic_BotTeam1
                           : RandomHorrorBot();
            BotTeam2 = RandomHorrorBot();
            break;
        case VisualStyle::Style::Realistic:
            Player1 = Realistic_Player1;
            Player2 = Realistic_Player2;
            BotTeam1 = Realistic_BotTeam1;
            BotTeam2 = Realistic_BotTeam2;
            break;
        // An unknown style leaves the four active templates as they were.
        default:
            break;
    }
}

// ---- staff accounts -----------------------------------------------------------------------------

int kx_GameData::CheckPlayerName(std::string_view name) {
    // The result is 1 for a staff account's name, 2 for a name containing '[' or '{', and 0 for
    // other names. Staff names are tested first, so one with a bracket in it still gives 1.
    for (const GameTeamInfo& account : GameTeam) {
        if (account.UserName == name) return 1;
    }
    if (name.find('[') != std::string_view::npos || name.find('{') != std::string_view::npos) return 2;
    // Only an ordinary name drops the current staff user; results 1 and 2 leave it in place.
    currentTeamUser_.reset();
    return 0;
}

bool kx_GameData::StaffLogin(std::string_view userName, std::string_view password) {
    for (const GameTeamInfo& account : GameTeam) {
        if (account.UserName != userName) continue;
        // The first account with this user name decides: a wrong password ends the search, and the
        // staff user set earlier stays.
        if (!account.CheckPassword(password)) return false;
        currentTeamUser_ = account;
        return true;
    }
    return false;
}

void kx_GameData::SetCurrentTeamUser(const GameTeamInfo* user) {
    if (user) {
        // Keeps a copy, so the caller's object need not live on. A null user signs the staff user
        // out.
        currentTeamUser_ = *user;
    } else {
        currentTeamUser_.reset();
    }
}

std::string kx_GameData::RolePrefix() const {
    if (!currentTeamUser_) return {};
    // The format receives the role's name first and its colour as hex text second;
    // kRolePrefixFormat has to expect them in that order.
    return TextUtility::Format(kRolePrefixFormat, EnumToString(currentTeamUser_->m_Role),
                               engine::ToHtmlRGBA(currentTeamUser_->m_Color));
}

// ---- coins --------------------------------------------------------------------------------------

void kx_GameData::AddVirtualCoins(int amount, std::string_view user) {
    const int index = VirtualCoins.XPCoin;
    // The range is tested before the element is read, and an empty slot in the list counts as no
    // coin. Either case pays nothing and logs nothing.
    if (index < 0 || index >= static_cast<int>(gameCoins.size()) ||
        !gameCoins[static_cast<std::size_t>(index)])
        return;
    CoinPayout& payout = CoinPayout::Get();
    // Calling an empty hook would fail, so a payout before ZarnCoin::InstallPayout has run is
    // dropped with a warning and is not made up later.
    if (!payout.Add) {
        engine::Log::Warning(kNoCoinStore);
        return;
    }
    // amount is already a number of coins; no price conversion takes place on this path. The
    // installed hook stores the new balance and announces the change.
    payout.Add(*gameCoins[static_cast<std::size_t>(index)], amount, user);
}

// ---- content ------------------------------------------------------------------------------------

std::shared_ptr<kx_GameData::ScoreRewards> kx_GameData::ScoreRewards::FromJson(
    const nlohmann::json& content) {
    // Starts from the member defaults, so a field that is not read keeps its default value.
    auto r = std::make_shared<ScoreRewards>();
    LenientJsonFields f(content, "ScoreRewards");
    f.Read("ScorePerKill", r->ScorePerKill);
    f.Read("ScorePerHeadShot", r->ScorePerHeadShot);
    f.Read("ScoreForWinMatch", r->ScoreForWinMatch);
    f.Read("ScorePerTimePlayed", r->ScorePerTimePlayed);
    return r;
}

std::shared_ptr<kx_GameData::VirtualCoin> kx_GameData::VirtualCoin::FromJson(const nlohmann::json& content) {
    auto c = std::make_shared<VirtualCoin>();
    LenientJsonFields f(content, "VirtualCoin");
    f.Read("XPCoin", c->XPCoin);
    f.Read("CoinScoreValue", c->CoinScoreValue);
    return c;
}

std::shared_ptr<kx_GameData> kx_GameData::FromJson(const nlohmann::json& content) {
    // Builds a separate object and leaves the per-world instance alone; storing the result there
    // is up to Instance and AsyncLoadData.
    auto d = std::make_shared<kx_GameData>();
    LenientJsonFields f(content, "GameData");
    f.Read("offlineMode", d->offlineMode);
    f.Read("verifySingleSession", d->verifySingleSession);
    f.Read("UseLobbyChat", d->UseLobbyChat);
    f.Read("UseVoiceChat", d->UseVoiceChat);
    f.Read("BulletTracer", d->BulletTracer);
    f.Read("DropGunOnDeath", d->DropGunOnDeath);
    f.Read("SelfGrenadeDamage", d->SelfGrenadeDamage);
    f.Read("CanFireWhileRunning", d->CanFireWhileRunning);
    f.Read("HealthRegeneration", d->HealthRegeneration);
    f.Read("ShowTeamMateHealthBar", d->ShowTeamMateHealthBar);
    f.Read("CanChangeTeam", d->CanChangeTeam);
    f.Read("ShowBlood", d->ShowBlood);
    f.Read("DetectAFK", d->DetectAFK);
    f.Read("MasterCanKickPlayers", d->MasterCanKickPlayers);
    f.Read("ArriveKitsCauseDamage", d->ArriveKitsCauseDamage);
    f.Read("CalculateNetworkFootSteps", d->CalculateNetworkFootSteps);
    f.Read("ShowNetworkStats", d->ShowNetworkStats);
    f.Read("RememberPlayerName", d->RememberPlayerName);
    f.Read("ShowWeaponLoadout", d->ShowWeaponLoadout);
    f.Read("useCountDownOnStart", d->useCountDownOnStart);
    f.Read("showCrosshair", d->showCrosshair);
    f.Read("showDamageIndicator", d->showDamageIndicator);
    f.Read("doSpawnHandMeshEffect", d->doSpawnHandMeshEffect);
    f.Read("playerCameraWiggle", d->playerCameraWiggle);
    f.Read("showDeathIcons", d->showDeathIcons);
    f.Read("allowFallDamage", d->allowFallDamage);
    f.Read("realisticBullets", d->realisticBullets);
    f.Read("bulletDecals", d->bulletDecals);
    f.Read("showProjectilesTrails", d->showProjectilesTrails);

    f.Read("AmmoType", d->AmmoType);
    f.Read("killFeedWeaponShowMode", d->killFeedWeaponShowMode);
    f.Read("lobbyJoinMethod", d->lobbyJoinMethod);
    f.Read("killCameraType", d->killCameraType);
    f.Read("localKillsShowMode", d->localKillsShowMode);
    f.Read("switchToPickupWeapon", d->switchToPickupWeapon);
    f.Read("onLeaveSpectatorMode", d->onLeaveSpectatorMode);
    f.Read("howConsiderBotsEliminations", d->howConsiderBotsEliminations);

    f.Read("ScoreReward", d->ScoreReward);
    f.Read("VirtualCoins", d->VirtualCoins);
    // The order matters: VirtualCoins.XPCoin is a position in this list, so inserting a coin ahead
    // of it redirects the rewards.
    f.Read("gameCoins", d->gameCoins);
    f.Read("GameVersion", d->GameVersion);
    f.Read("guestNameFormat", d->guestNameFormat);
    f.Read("botsNameFormat", d->botsNameFormat);

    f.Read("SpawnProtectedTime", d->SpawnProtectedTime);
    f.Read("CountDownTime", d->CountDownTime);
    f.Read("PlayerRespawnTime", d->PlayerRespawnTime);
    f.Read("MaxFriendsAdded", d->MaxFriendsAdded);
    f.Read("BulletHitDetectionStep", d->BulletHitDetectionStep);
    f.Read("afterMatchCountdown", d->afterMatchCountdown);
    f.Read("AFKTimeLimit", d->AFKTimeLimit);
    f.Read("MaxChangeTeamTimes", d->MaxChangeTeamTimes);
    f.Read("maxSuicideAttempts", d->maxSuicideAttempts);

    f.Read("MainMenuScene", d->MainMenuScene);
    f.Read("OnDisconnectScene", d->OnDisconnectScene);
    f.Read("highLightColor", d->highLightColor);

    f.Read("AllScenes", d->AllScenes);
    // A weapon's place in this list is its gun ID, and the first entry also stands in for invalid
    // IDs.
    f.Read("AllWeapons", d->AllWeapons);
    f.Read("defaultSettings", d->defaultSettings);
    f.Read("gameModes", d->gameModes);

    f.Read("Team1Name", d->Team1Name);
    f.Read("Team1Color", d->Team1Color);
    f.Read("Team2Name", d->Team2Name);
    f.Read("Team2Color", d->Team2Color);

    // Player1, Player2, BotTeam1 and BotTeam2 are the active templates. Their authored values hold
    // only until ApplyVisualStyle replaces them with the set of the selected style.
    f.Read("Player1", d->Player1);
    f.Read("Player2", d->Player2);
    f.Read("Realistic_Player1", d->Realistic_Player1);
    f.Read("Realistic_Player2", d->Realistic_Player2);
    f.Read("Horror_Player1", d->Horror_Player1);
    f.Read("Horror_Player2", d->Horror_Player2);
    f.Read("Cubic_Player1", d->Cubic_Player1);
    f.Read("Cubic_Player2", d->Cubic_Player2);
    f.Read("BotTeam1", d->BotTeam1);
    f.Read("BotTeam2", d->BotTeam2);
    f.Read("Realistic_BotTeam1", d->Realistic_BotTeam1);
    f.Read("Realistic_BotTeam2", d->Realistic_BotTeam2);
    // A list, unlike the single templates around it, because horror bots are drawn from it at
    // random.
    f.Read("Horror_BotsTeam", d->Horror_BotsTeam);
    f.Read("Cubic_BotTeam1", d->Cubic_BotTeam1);
    f.Read("Cubic_BotTeam2", d->Cubic_BotTeam2);

    f.Read("mouseLookSettings", d->mouseLookSettings);
    f.Read("weaponSlotRuler", d->weaponSlotRuler);
    f.Read("tagsAndLayersSettings", d->tagsAndLayersSettings);
    f.Read("sceneLoader", d->sceneLoader);

    // User names should be unique here, since StaffLogin stops at the first match and never tries
    // a second account of that name.
    f.Read("GameTeam", d->GameTeam);
    return d;
}
