// kx_GameData: the game's configuration asset "GameData", its per-world instance and its look-ups.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "game/core/GameEnums.h"
#include "game/core/GameModeSettings.h"
#include "game/core/GameTeamInfo.h"
#include "game/core/MapInfo.h"
#include "game/core/TagsAndLayersSettings.h"
#include "game/core/ZarnCoin.h"
#include "game/core/kx_GunInfo.h"
#include "game/settings/kx_RuntimeSettingsProfileBase.h"

enum class AmmunitionType { Clips = 0, Bullets = 1 };
ZARN_ENUM_NAMES(AmmunitionType, {AmmunitionType::Clips, "Clips"}, {AmmunitionType::Bullets, "Bullets"});

enum class KillFeedWeaponShowMode { WeaponName = 0, WeaponIcon = 1 };
ZARN_ENUM_NAMES(KillFeedWeaponShowMode, {KillFeedWeaponShowMode::WeaponName, "WeaponName"},
                {KillFeedWeaponShowMode::WeaponIcon, "WeaponIcon"});

enum class LobbyJoinMethod { DirectToMap = 1, WaitingRoom = 2 };
ZARN_ENUM_NAMES(LobbyJoinMethod, {LobbyJoinMethod::DirectToMap, "DirectToMap"},
                {LobbyJoinMethod::WaitingRoom, "WaitingRoom"});

enum class KillCameraType { OrbitTarget = 0, ObserveDeath = 1 };
ZARN_ENUM_NAMES(KillCameraType, {KillCameraType::OrbitTarget, "OrbitTarget"},
                {KillCameraType::ObserveDeath, "ObserveDeath"});

enum class LocalKillDisplay { Queqe = 0, List = 1, Custom = 2 };
ZARN_ENUM_NAMES(LocalKillDisplay, {LocalKillDisplay::Queqe, "Queqe"}, {LocalKillDisplay::List, "List"},
                {LocalKillDisplay::Custom, "Custom"});

enum class AutoChangeOnPickup { Always = 0, OnlyOnEmptySlots = 1, OnlyOnReplacements = 2, Never = 3 };
ZARN_ENUM_NAMES(AutoChangeOnPickup, {AutoChangeOnPickup::Always, "Always"},
                {AutoChangeOnPickup::OnlyOnEmptySlots, "OnlyOnEmptySlots"},
                {AutoChangeOnPickup::OnlyOnReplacements, "OnlyOnReplacements"},
                {AutoChangeOnPickup::Never, "Never"});

enum class LeaveSpectatorModeAction { AllowSelectTeam = 0, ReturnToLobby = 1 };
ZARN_ENUM_NAMES(LeaveSpectatorModeAction, {LeaveSpectatorModeAction::AllowSelectTeam, "AllowSelectTeam"},
                {LeaveSpectatorModeAction::ReturnToLobby, "ReturnToLobby"});

enum class BotKillConsideration { SameAsRealPlayers = 0, OnlyAffectMatchScoreboard = 1, DoNotCountAtAll = 2 };
ZARN_ENUM_NAMES(BotKillConsideration, {BotKillConsideration::SameAsRealPlayers, "SameAsRealPlayers"},
                {BotKillConsideration::OnlyAffectMatchScoreboard, "OnlyAffectMatchScoreboard"},
                {BotKillConsideration::DoNotCountAtAll, "DoNotCountAtAll"});

// The asset name and the line logged when the configuration is first read synchronously.
inline constexpr std::string_view kGameDataAssetName = "GameData";
inline constexpr std::string_view kGameDataSyncLoadLog =
    "GameData was cached synchronous, that could cause bottleneck on load, try caching it asynchronous with "
    "AsyncLoadData()";
// The role tag shown before a logged-in staff member's name: {0} the role, {1} its colour as RRGGBBAA.
inline constexpr std::string_view kRolePrefixFormat = "<color=#{1}>[{0}]</color>";

// The configuration of one game: authored in content/GameData.json and loaded once per world through
// the engine's resources. Fields hold the constructor defaults below until the content sets them;
// character and bot templates and the further settings assets are held by their names.
class kx_GameData : public engine::Asset {
public:
    struct ScoreRewards {
        int ScorePerKill = 50;
        int ScorePerHeadShot = 25;
        int ScoreForWinMatch = 100;
        int ScorePerTimePlayed = 3;
        static std::shared_ptr<ScoreRewards> FromJson(const nlohmann::json& content);
    };
    struct VirtualCoin {
        int XPCoin = 0;             // index in gameCoins of the coin that match results pay into
        int CoinScoreValue = 1000;  // score points per coin unit
        static std::shared_ptr<VirtualCoin> FromJson(const nlohmann::json& content);
    };
    // Which character template a bot or player slot takes.
    enum class TemplateSlot { Player1 = 0, Player2 = 1, BotTeam1 = 2, BotTeam2 = 3 };

    // Feature switches.
    bool offlineMode = false;
    bool verifySingleSession = true;
    bool UseLobbyChat = true;
    bool UseVoiceChat = true;
    bool BulletTracer = false;
    bool DropGunOnDeath = true;
    bool SelfGrenadeDamage = true;
    bool CanFireWhileRunning = true;
    bool HealthRegeneration = true;
    bool ShowTeamMateHealthBar = true;
    bool CanChangeTeam = false;
    bool ShowBlood = true;
    bool DetectAFK = false;
    bool MasterCanKickPlayers = true;
    bool ArriveKitsCauseDamage = true;
    bool CalculateNetworkFootSteps = false;
    bool ShowNetworkStats = false;
    bool RememberPlayerName = true;
    bool ShowWeaponLoadout = true;
    bool useCountDownOnStart = true;
    bool showCrosshair = true;
    bool showDamageIndicator = true;
    bool doSpawnHandMeshEffect = true;
    bool playerCameraWiggle = true;
    bool showDeathIcons = true;
    bool allowFallDamage = true;
    bool realisticBullets = true;
    bool bulletDecals = true;
    bool showProjectilesTrails = true;

    // Modes.
    AmmunitionType AmmoType = AmmunitionType::Bullets;
    KillFeedWeaponShowMode killFeedWeaponShowMode = KillFeedWeaponShowMode::WeaponIcon;
    LobbyJoinMethod lobbyJoinMethod = LobbyJoinMethod::WaitingRoom;
    KillCameraType killCameraType = KillCameraType::ObserveDeath;
    LocalKillDisplay localKillsShowMode = LocalKillDisplay::Queqe;
    AutoChangeOnPickup switchToPickupWeapon = AutoChangeOnPickup::OnlyOnEmptySlots;
    LeaveSpectatorModeAction onLeaveSpectatorMode = LeaveSpectatorModeAction::AllowSelectTeam;
    BotKillConsideration howConsiderBotsEliminations = BotKillConsideration::SameAsRealPlayers;

    ScoreRewards ScoreReward;
    VirtualCoin VirtualCoins;
    std::vector<std::shared_ptr<Zarn::Internal::Scriptables::ZarnCoin>> gameCoins;
    std::string GameVersion = "1.0";
    std::string guestNameFormat = "Guest {0}";
    std::string botsNameFormat = "BOT {0}";

    int SpawnProtectedTime = 5;  // seconds
    int CountDownTime = 7;
    float PlayerRespawnTime = 5.0f;  // seconds
    int MaxFriendsAdded = 25;
    int BulletHitDetectionStep = 2;
    int afterMatchCountdown = 10;
    float AFKTimeLimit = 60.0f;  // seconds
    int MaxChangeTeamTimes = 3;
    int maxSuicideAttempts = 3;

    std::string MainMenuScene = "MainMenu";
    std::string OnDisconnectScene = "MainMenu";
    engine::Color highLightColor{0, 1, 0, 1};

    std::vector<Zarn::Internal::Structures::MapInfo> AllScenes;
    std::vector<kx_GunInfo> AllWeapons;
    std::string defaultSettings;  // name of the default runtime settings profile
    std::vector<GameModeSettings> gameModes;

    std::string Team1Name = "Team1";
    engine::Color Team1Color{0, 0, 1, 1};
    std::string Team2Name = "Team2";
    engine::Color Team2Color{0, 1, 0, 1};

    // Character templates: Player1 and Player2 are the active pair, filled by ApplyVisualStyle.
    std::string Player1, Player2;
    std::string Realistic_Player1, Realistic_Player2;
    std::string Horror_Player1, Horror_Player2;
    std::string Cubic_Player1, Cubic_Player2;
    // Bot templates: BotTeam1 and BotTeam2 are the active pair.
    std::string BotTeam1, BotTeam2;
    std::string Realistic_BotTeam1, Realistic_BotTeam2;
    std::vector<std::string> Horror_BotsTeam;
    std::string Cubic_BotTeam1, Cubic_BotTeam2;

    // Further settings assets, by name.
    std::string mouseLookSettings;
    std::string weaponSlotRuler;
    std::shared_ptr<Zarn::Internal::Scriptables::TagsAndLayersSettings> tagsAndLayersSettings;
    std::string sceneLoader;

    std::vector<GameTeamInfo> GameTeam;  // staff accounts
    bool isChating = false;

    // The configuration of the current world, loaded synchronously on first use (logging
    // kGameDataSyncLoadLog the first time). While an asynchronous load runs it returns whatever is
    // held, possibly null; null too when the asset is missing.
    static kx_GameData* Instance();
    // The frame-stepped load, started by the loading screen as a sequence of its own.
    static engine::Coroutine AsyncLoadData();
    static bool isDataCached();
    static bool isCaching();
    // The runtime settings profile in use (the world's current profile); null while none is set.
    static Zarn::Runtime::Settings::kx_RuntimeSettingsProfileBase* RuntimeSettings();
    // Forgets the runtime settings: called by the network session when the application quits.
    static void ResetRuntimeSettings();
    // The tags-and-layers settings of the configuration, kept after the first read.
    static Zarn::Internal::Scriptables::TagsAndLayersSettings* TagsAndLayerSettings();

    // The weapon with this identifier; an identifier below 0 or past the end gives the first weapon.
    // Null (with a warning) only when the list is empty.
    kx_GunInfo* GetWeapon(int gunID);
    // The identifier of the first weapon with this name, -1 when none.
    int GetWeaponID(std::string_view name) const;

    // The bot template for a slot under the selected visual style.
    std::string GetBotTemplate(TemplateSlot slot) const;
    // Fills the active player and bot pairs from the selected visual style.
    void ApplyVisualStyle();

    // 1: a staff user name (the lobby asks for the password); 2: the name holds "[" or "{" and is
    // refused; 0: accepted, and the logged-in staff account is forgotten.
    int CheckPlayerName(std::string_view name);
    // On the right password for a staff user name, that account becomes CurrentTeamUser.
    bool StaffLogin(std::string_view userName, std::string_view password);
    const GameTeamInfo* CurrentTeamUser() const { return currentTeamUser_ ? &*currentTeamUser_ : nullptr; }
    void SetCurrentTeamUser(const GameTeamInfo* user);
    // "" without a logged-in staff account, else kRolePrefixFormat filled with its role and colour.
    std::string RolePrefix() const;

    // Pays `amount` into the coin at index VirtualCoins.XPCoin for `user`; nothing when there is no
    // coin at that index.
    void AddVirtualCoins(int amount, std::string_view user);

    static std::shared_ptr<kx_GameData> FromJson(const nlohmann::json& content);

private:
    std::string RandomHorrorBot() const;

    std::optional<GameTeamInfo> currentTeamUser_;
};
