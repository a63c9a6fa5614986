// kx_GameManager: the match scene's registry of participants, its replicated match state, the game
// mode it forwards to, and the spawning of the local character.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/EventHub.h"
#include "game/core/GameEnums.h"
#include "game/core/Multicast.h"
#include "game/core/NetCallbackMembership.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_NetHelper.h"
#include "net/Callbacks.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
namespace net {
struct MessageInfo;
}
class IGameModeLogic;
class kx_OverridePlayerPrefab;
class kx_PlayerReferencesCommon;

// Remote call names (wire format).
inline constexpr std::string_view kRPCMatchState = "RPCMatchState";
inline constexpr std::string_view kRPCSyncGame = "RPCSyncGame";
// The manager's scene view: the same id on every peer, so the master's calls find it everywhere
// without an allocation that only the master could make.
inline constexpr int kGameManagerViewID = 990;

inline constexpr std::string_view kGameStartedLogFormat =
    "Game Started, Online: {0} Master: {1} State: {2} TimeState: {3}";
inline constexpr std::string_view kNoGameModeLog = "No Game Mode has been assigned yet!";
inline constexpr std::string_view kActorNotBuiltLogStart = "Actor data for ";
inline constexpr std::string_view kActorNotBuiltLogEnd = " has not been build yet.";
inline constexpr std::string_view kPlayerConnectedLog = "Player connected: ";
inline constexpr std::string_view kPlayerDisconnectedLog = "Player disconnected: ";
inline constexpr std::string_view kNewMasterClientLog =
    "The old masterclient left, we have a new masterclient: ";
inline constexpr std::string_view kNewMasterClientChat = "We have a new MasterClient: ";
inline constexpr std::string_view kDisconnectedLog = "Clean up a bit after server quit, cause: ";
inline constexpr std::string_view kGameSyncLog = "Game sync by master, match state: ";
inline constexpr std::string_view kSecondGameModeLog =
    "A GameMode has been assigned before, only 1 game mode can be assigned per match.";
inline constexpr std::string_view kGameModeLog = "Game Mode: ";
inline constexpr std::string_view kModeNotSceneObjectLog =
    "A game mode logic must be a component of a scene object; it was not registered.";
inline constexpr std::string_view kSpawnedWithPrefabLog = "Spawned with the player prefab: ";
inline constexpr std::string_view kMatchStateNotFromMasterLog =
    " was ignored: only the master client sets the match state; sender ";
inline constexpr std::string_view kNoSpawnPointManagerLog =
    "There's no spawn point manager in this scene; the player spawns at the origin.";
inline constexpr std::string_view kNoCharacterTemplateLog =
    "There's no character template to spawn for the team ";

// Only the master changes the replicated state: its "RPCMatchState" reaches every peer, and a player
// entering gets the current state through "RPCSyncGame". Both are applied only when the server-stamped
// sender is the current master client.
//
// Spawning: SpawnPlayer starts one spawn sequence at a time. IsLocalWaitingForSpawn holds from the
// start of that sequence until it ends or is stopped, and refuses every other spawn meanwhile.
class kx_GameManager : public kx_NetHelper, public net::ConnectionCallbacks {
public:
    // Answers true to let a spawn go on. Each queued filter is asked by one spawn request only.
    using SpawnFilter = std::function<bool(const std::string& characterTemplate, const engine::Vec3& position,
                                           const engine::Quat& rotation, Team team)>;

    kx_GameManager();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // The manager of the current world's scene, found on first use; null when there is none.
    static kx_GameManager* Instance();

    // ---- per-world statics ----
    // The local character's view identity (-1 until its health manager is enabled).
    static int LocalPlayerViewID();
    static void SetLocalPlayerViewID(int viewId);
    static int SuicideCount();
    static void SetSuicideCount(int count);
    // Cleared when the manager wakes; set by the first team assignment or spawn set-up.
    static bool Joined();
    static void SetJoined(bool joined);

    // ---- fields ----
    MatchState GameMatchState = MatchState::Starting;
    // Invoked when the required players are present.
    std::function<void()> onAllPlayersRequiredIn;
    // Every participant except the local player, humans and bots.
    std::vector<std::shared_ptr<ZarnPlayer>> OthersActorsInScene;

    // ---- registry and look-ups ----
    // With replace false a record whose Name is already registered is kept; otherwise the new
    // record replaces it, or is appended.
    void RegisterZarnPlayer(const std::shared_ptr<ZarnPlayer>& player, bool replace);
    std::shared_ptr<ZarnPlayer> GetZarnPlayer(std::string_view name) const;
    std::shared_ptr<ZarnPlayer> GetZarnActor(int viewId) const;
    engine::Transform* FindActor(int viewId) const;
    std::shared_ptr<ZarnPlayer> FindActor(std::string_view name) const;
    engine::Transform* FindActor(const net::Player* player) const;
    std::vector<std::shared_ptr<ZarnPlayer>> GetZarnPlayerInTeam(Team team, bool include) const;
    std::vector<std::shared_ptr<ZarnPlayer>> GetNonTeamMatePlayers(bool includeBots) const;
    // Keeps the registry in step with characters and bots appearing and disappearing.
    void OnRemoteActorChange(const RemoteActorChange& change);

    const std::shared_ptr<ZarnPlayer>& LocalActor() const { return localActor_; }
    engine::GameObject* LocalPlayer() const { return localPlayer_.Get(); }
    kx_PlayerReferencesCommon* LocalPlayerReferences() const;
    kx_OverridePlayerPrefab* OverridePlayerPrefab() const { return overridePlayerPrefab_.Get(); }
    void SetOverridePlayerPrefab(kx_OverridePlayerPrefab* prefab);
    int Headshots() const { return headshots_; }
    void SetHeadshots(int headshots) { headshots_ = headshots; }
    bool GameFinish() const { return gameFinish_; }
    void SetGameFinish(bool finished) { gameFinish_ = finished; }
    bool IsLocalPlaying() const { return isLocalPlaying_; }
    void SetIsLocalPlaying(bool playing) { isLocalPlaying_ = playing; }
    bool IsLocalWaitingForSpawn() const { return isLocalWaitingForSpawn_; }
    bool FirstSpawnDone() const { return firstSpawnDone_; }
    void SetFirstSpawnDone(bool done) { firstSpawnDone_ = done; }
    const std::string& LastInstancedPlayerPrefabName() const { return lastInstancedPlayerPrefabName_; }
    IGameModeLogic* GameModeLogic() const;
    // Seconds of game time since the match started for this peer.
    float PlayedTime() const;
    int RequiredPlayers() const { return requiredPlayers_; }

    // The stored camera, else the camera being rendered, else the main camera.
    engine::Camera* CameraRendered() const;
    // Replaces the stored camera only when none is stored, the stored one is not active and enabled,
    // or it is shallower than the offered one.
    void SetCameraRendered(engine::Camera* camera);

    // ---- match state and game mode ----
    // Master only: sends "RPCMatchState" to every player, this one included.
    void SetGameState(MatchState state);
    // True when the match must wait for players.
    bool WaitForPlayers(int required);
    void CheckRequiredPlayers();
    void OnGameTimeFinish(bool gameOver);
    // Registers the one mode logic of the match when the room plays `mode`.
    bool IsGameMode(GameMode mode, IGameModeLogic* logic);
    void SetPoint(int points, GameMode mode, Team team);
    void SetPointFromLocalPlayer(int points, GameMode mode);
    void OnLocalPlayerKill();
    bool isLocalPlayerWinner() const;

    // ---- local spawning ----
    bool SpawnPlayer(Team team);
    void SpawnPlayerWithCurrentTeam();
    void SpawnPlayerIfAlreadyInstanced();
    void SetLocalPlayerToTeam(Team team);
    bool InstancePlayer(const std::string& characterTemplate, const engine::Vec3& position,
                        const engine::Quat& rotation, Team team);
    static void AddSpawnFilter(SpawnFilter filter);
    std::size_t QueuedSpawnFilters() const { return spawnFilters_ ? spawnFilters_->size() : 0; }
    static void OnPostSpawn(bool skipFade);
    void AfterSpawnSetup(bool skipFade);
    // A negative time means the configuration's PlayerRespawnTime.
    void RespawnLocalPlayerAfter(float respawnTime, bool doFadeIn);
    void DestroyPlayer(bool activateRoomCamera);

    // ---- service callbacks ----
    void OnPlayerEnteredRoom(const net::Player& player);
    void OnPlayerLeftRoom(const net::Player& player);
    void OnPlayerPropertiesUpdate(const net::Player& player, const net::Table& changed);
    void OnMasterClientSwitched(const net::Player& newMaster);
    void OnDisconnected(net::DisconnectCause cause) override;

    // ---- remote calls ----
    void RPCMatchState(MatchState state, const net::MessageInfo& info);
    void RPCSyncGame(MatchState state, const net::MessageInfo& info);

private:
    bool SentByMaster(const net::MessageInfo& info, std::string_view call) const;
    void ShowWaitingText(int roomPlayers, int required);
    void ClearWaitingText();
    void StartAfterWaiting();
    engine::Coroutine CheckGameModeAtEndOfFrame();
    void SubscribeGameMode();
    void UnsubscribeGameMode();
    std::string CharacterTemplateFor(Team team) const;
    Team CurrentTeamProperty() const;
    engine::Coroutine SpawnSequence(Team team);
    engine::Coroutine RespawnSequence(float respawnTime, bool doFadeIn);

    std::shared_ptr<ZarnPlayer> localActor_;
    bool isLocalWaitingForSpawn_ = false;
    int headshots_ = 0;
    engine::Ref<IGameModeLogic> gameModeLogic_;
    bool gameFinish_ = false;
    bool isLocalPlaying_ = false;
    engine::Ref<engine::GameObject> localPlayer_;
    engine::Ref<kx_PlayerReferencesCommon> localPlayerReferences_;
    engine::Ref<kx_OverridePlayerPrefab> overridePlayerPrefab_;
    std::string lastInstancedPlayerPrefabName_;
    int requiredPlayers_ = 1;
    float startTime_ = 0;
    Zarn::Internal::NetCallbackMembership callbacks_;
    std::unique_ptr<std::deque<SpawnFilter>> spawnFilters_;
    engine::Ref<engine::Camera> cameraRendered_;
    bool firstSpawnDone_ = false;

    // Handler ids of the room relay and of the registered mode.
    std::vector<std::uint64_t> roomHandlers_;
    struct ModeHandlers {
        std::uint64_t entered = 0, left = 0, roomProperties = 0, localDeath = 0;
    } modeHandlers_;
};
