// kx_Lobby: start-up, nickname, connection and regions, session check, rooms, matchmaking and the
// load of the match scene.
#include "game/lobby/kx_Lobby.h"

#include <algorithm>
#include <cstdint>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "game/core/EventHub.h"
#include "game/core/GameContext.h"
#include "game/core/GameUtility.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PrefsKeys.h"
#include "game/core/PropertyKeys.h"
#include "game/core/SceneInstance.h"
#include "game/core/TextUtility.h"
#include "game/core/ZarnCoin.h"
#include "game/core/kx_GameData.h"
#include "game/hud/kx_LobbyLoadingScreenBase.h"
#include "game/lobby/kx_LobbyChatBase.h"
#include "game/lobby/kx_LobbyRoomCreatorBase.h"
#include "game/lobby/kx_LobbyRoomListBase.h"
#include "game/lobby/kx_LobbyUIBase.h"
#include "game/lobby/kx_ServerSettings.h"
#include "game/settings/kx_AudioControllerBase.h"
#include "net/NetworkClient.h"

using engine::Log;
using engine::Str;

namespace {

constexpr std::string_view kPlayerNameWindow = "player name";
constexpr std::string_view kUserPasswordWindow = "user password";
constexpr int kRegionCount = 13;  // codes without `none`

// The first `count` characters of UTF-8 text, never splitting one.
std::string FirstCharacters(std::string_view text, int count) {
    std::size_t end = 0;
    for (int n = 0; n < count && end < text.size(); ++n) {
        // Takes the lead byte, then the loop below takes the continuation bytes, which have the
        // bit pattern 10xxxxxx. For "Éva" and a count of 2 the end moves to 2 after "É" and to 3
        // after "v", giving "Év". Text shorter than the count is returned whole.
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return std::string(text.substr(0, end));
}

// Drops line breaks wherever they stand and trims blanks at both ends, keeping the blanks inside.
// " Ann\nLee " becomes "AnnLee", and a name made only of blanks becomes empty, which SetPlayerName
// refuses.
std::string CleanName(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c != '\n' && c != '\r') out += c;
    }
    const auto first = out.find_first_not_of(" \t\f\v");
    if (first == std::string::npos) return {};
    const auto last = out.find_last_not_of(" \t\f\v");
    return out.substr(first, last - first + 1);
}

engine::Preferences& Prefs() {
    return engine::World::Require().prefs();
}

Zarn::Audio::kx_AudioControllerBase* Audio() {
    return Zarn::Audio::kx_AudioControllerBase::Instance();
}

// A mode can make a room only when it offers player counts and time limits (goals may be empty:
// the goal is then 0).
bool Playable(const GameModeSettings& mode) {
    // Callers rely on this before they use front() or draw a random index from either list, both
    // of which need at least one entry.
    return !mode.maxPlayers.empty() && !mode.timeLimits.empty();
}

}  // namespace

kx_Lobby* kx_Lobby::Instance() {
    return Zarn::Internal::SceneInstance<kx_Lobby>();
}

// Filters the configured maps down to those whose scene this game can load. The pointers lead into
// the configuration's own list, so they hold only as long as that list is left unchanged. Without
// a configuration the result is empty.
std::vector<const Zarn::Internal::Structures::MapInfo*> kx_Lobby::PlayableMaps() {
    std::vector<const Zarn::Internal::Structures::MapInfo*> out;
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return out;
    const engine::SceneManager& scenes = engine::World::Require().scenes();
    for (const auto& map : data->AllScenes) {
        if (!map.RealSceneName.empty() && scenes.HasScene(map.RealSceneName)) out.push_back(&map);
    }
    return out;
}

// The one test for whether a scene name may be used. Making a room and loading the scene of a
// joined room both pass through it. The match is exact, and null means the name is unknown or its
// scene cannot be loaded.
const Zarn::Internal::Structures::MapInfo* kx_Lobby::FindPlayableMap(std::string_view sceneName) {
    for (const auto* map : PlayableMaps()) {
        if (map->RealSceneName == sceneName) return map;
    }
    return nullptr;
}

// ---- regions ------------------------------------------------------------------------------------

int kx_Lobby::RegionIndexToCode(int index) {
    // Indexes run without a gap, while the codes have `none` in the middle. Index 3 stays code 3,
    // index 4 becomes code 5, and the last index, 12, becomes 13. Anything outside 0 to 12 gives
    // -1.
    if (index < 0 || index >= kRegionCount) return -1;
    return index > 3 ? index + 1 : index;
}

int kx_Lobby::RegionCodeToIndex(SeverRegionCode code) {
    const int value = static_cast<int>(code);
    // The upper test uses > and not >=, because the skipped `none` pushes the highest code up to
    // kRegionCount itself. Codes above `none` then move down by one, the reverse of
    // RegionIndexToCode.
    if (code == SeverRegionCode::none || value < 0 || value > kRegionCount) return -1;
    return value > static_cast<int>(SeverRegionCode::none) ? value - 1 : value;
}

std::string kx_Lobby::RegionIndexToName(int index) {
    const int code = RegionIndexToCode(index);
    // An index out of range yields an empty name, which ConnectToServerRegion takes as the sign
    // that there is no such region.
    return code < 0 ? std::string() : std::string(EnumToString(static_cast<SeverRegionCode>(code)));
}

// ---- lifecycle ----------------------------------------------------------------------------------

void kx_Lobby::Awake() {
    net::NetworkClient& client = Network();
    callbacks_.Join(this, client);
    client.SetOfflineMode(false);
    client.SetMessageQueueRunning(true);
    kx_ServerSettings* settings = kx_ServerSettings::Instance();
    // Filled in once so that later reads of the settings find a region. A region that is already
    // configured is kept.
    if (settings->FixedRegion.empty()) settings->FixedRegion = std::string(EnumToString(DefaultServer));
    Zarn::Internal::Scriptables::ZarnCoin::InstallPayout();

    if (auto* audio = Audio()) audio->PlayBackground();
    if (auto* ui = kx_LobbyUIBase::Instance()) ui->InitialSetup();
}

void kx_Lobby::Start() {
    // Sequences run only on an enabled behaviour, which Awake is too early for.
    StartCoroutine(StartUp());
}

void kx_Lobby::OnEnable() {
    callbacks_.Join(this, Network());
}

void kx_Lobby::OnDisable() {
    callbacks_.Leave(this, world());
}

void kx_Lobby::OnDestroy() {
    callbacks_.Leave(this, world());
}

void kx_Lobby::OnApplicationQuit() {
    // Set before disconnecting, so that OnDisconnected returns at once and neither touches the
    // interface nor schedules a reconnection while the application shuts down.
    isQuitting_ = true;
    Disconect();
}

// The start sequence: load the configuration if it is not cached, collect the enabled modes, set
// up the interface, then take one of two ways. Without a nickname the player is asked for one; a
// client that still has its nickname goes directly to the lobby.
engine::Coroutine kx_Lobby::StartUp() {
    ShowLoading(LobbyTexts::LoadingLocalContent);
    if (!kx_GameData::isDataCached()) {
        co_await kx_GameData::AsyncLoadData();
        co_await engine::NextFrame();
    }
    // Copies of the enabled modes. MakeRoomSetup and the matchmaking room draw on this list, so it
    // is rebuilt from the start and stays empty when no configuration could be loaded.
    gameModes_.clear();
    if (kx_GameData* data = kx_GameData::Instance()) {
        for (const GameModeSettings& mode : data->gameModes) {
            if (mode.isEnabled) gameModes_.push_back(mode);
        }
    } else {
        Log::Warning("Lobby: the game configuration could not be loaded; no game modes are available.");
    }
    if (auto* ui = kx_LobbyUIBase::Instance()) {
        ui->Setup();
        ui->FadeBlackScreen(false, 1.0f);
    }
    co_await engine::WaitForSeconds(1.0f);

    if (auto* loading = kx_LobbyLoadingScreenBase::Instance()) loading->SetActive(true);
    // The nickname lives in the network client, not in this object, so it can outlast the lobby
    // scene and is found here when the player comes back.
    if (Network().NickName().empty()) {
        RequestPlayerName();
    } else {
        EventHub::RaiseCoinsChanged(nullptr);
        EnterLobby();
    }
}

// ---- nickname -----------------------------------------------------------------------------------

void kx_Lobby::RequestPlayerName() {
    connectionState_ = LobbyConnectionState::WaitingForUserName;
    if (rememberMe_) {
        const std::string remembered =
            Prefs().GetString(PrefsKeys::ProductKey(LobbyPrefsKeys::RememberNick), "");
        if (!remembered.empty()) {
            SetNickName(remembered);
            EnterLobby();
            return;
        }
        // Nothing was stored, so the flag is dropped; otherwise SetNickName below would store the
        // suggested name as if the player had asked for that.
        rememberMe_ = false;
    }
    kx_GameData* data = kx_GameData::Instance();
    const std::string guestFormat = data ? data->guestNameFormat : std::string("Guest {0}");
    const std::string guest =
        TextUtility::Format(guestFormat, std::to_string(engine::World::Require().random().Range(1, 9999)));
    const std::string key = PrefsKeys::ProductKey(LobbyPrefsKeys::PlayerName);
    std::string name = guest;
    if (Prefs().HasKey(key) && data && data->RememberPlayerName) name = Prefs().GetString(key, guest);

    auto* ui = kx_LobbyUIBase::Instance();
    if (ui) ui->SetPlayerNameField(name);
    SetNickName(name);
    if (ui) ui->ChangeWindow(std::string(kPlayerNameWindow));
    HideLoading(0.2f);
}

void kx_Lobby::SetNickName(std::string name) {
    name = CleanName(name);
    kx_GameData* data = kx_GameData::Instance();
    net::NetworkClient& client = Network();
    // The check applies only while the client has no nickname. Later calls, after the session
    // check has passed, set the name directly.
    if (data && data->verifySingleSession && client.NickName().empty()) {
        // The name becomes the nickname only once no other session is found under it.
        cachePlayerName_ = name;
    } else {
        client.SetNickName(name);
    }
    // Stored on both paths, even while the name still waits for its session check.
    if (rememberMe_) Prefs().SetString(PrefsKeys::ProductKey(LobbyPrefsKeys::RememberNick), name);
}

// The entry point for a name confirmed by the player. The name is cached before anything else,
// because EnterPassword and the session check read cachePlayerName_, and it is saved as the
// suggestion for the next start.
void kx_Lobby::SetPlayerName(std::string name) {
    name = CleanName(name);
    if (name.empty()) {
        Log::Warning("Lobby: an empty player name was refused.");
        return;
    }
    cachePlayerName_ = name;
    Prefs().SetString(PrefsKeys::ProductKey(LobbyPrefsKeys::PlayerName), name);
    SetNickName(name);
    ConnectNet();
}

bool kx_Lobby::EnterPassword(std::string_view password) {
    kx_GameData* data = kx_GameData::Instance();
    // The password is checked against the cached name, so a name has to be set before this is
    // called. Any refusal returns false and leaves both name and connection alone.
    if (password.empty() || !data || !data->StaffLogin(cachePlayerName_, password)) return false;
    SetNickName(cachePlayerName_);
    ConnectNet();
    return true;
}

void kx_Lobby::SetRememberMe(bool remember) {
    // Only sets the flag. The name is written by the next SetNickName, and a name stored earlier
    // is removed by SignOut.
    rememberMe_ = remember;
}

void kx_Lobby::SignOut() {
    // Storing an empty string is enough to forget the name, because RequestPlayerName treats an
    // empty value like a missing one.
    Prefs().SetString(PrefsKeys::ProductKey(LobbyPrefsKeys::RememberNick), "");
    // The next name goes through the session check again.
    Network().SetNickName("");
    Disconect();
    if (auto* ui = kx_LobbyUIBase::Instance()) ui->ChangeWindow(std::string(kPlayerNameWindow));
}

// Closes the chat along with the game connection. The state is left for OnDisconnected to set.
void kx_Lobby::Disconect() {
    DisconnectLobbyChat();
    if (Network().IsConnected()) Network().Disconnect();
}

// ---- connection ---------------------------------------------------------------------------------

std::string kx_Lobby::GameVersion() const {
    // A version in the service settings wins over the one in the game configuration. The lobby
    // chat connects with the same value as the game client.
    const kx_ServerSettings* settings = kx_ServerSettings::Instance();
    if (!settings->AppVersion.empty()) return settings->AppVersion;
    // The version comes from the content alone: without a configuration there is none to present.
    const kx_GameData* data = kx_GameData::Instance();
    return data ? data->GameVersion : std::string();
}

std::string kx_Lobby::FixedRegionName() const {
    const kx_ServerSettings* settings = kx_ServerSettings::Instance();
    return settings->FixedRegion.empty() ? std::string(EnumToString(DefaultServer)) : settings->FixedRegion;
}

// Picks the server address, installs a transport for it and starts connecting. An empty region
// code means the default address with Connect; a named one uses that region's address with
// ConnectToRegion. False means that no attempt was started, and the callers turn this into the
// usual connection failure.
bool kx_Lobby::OpenConnection(const std::string& regionCode) {
    net::NetworkClient& client = Network();
    const kx_ServerSettings* settings = kx_ServerSettings::Instance();
    const auto address =
        regionCode.empty() ? settings->DefaultAddress(FixedRegionName()) : settings->AddressFor(regionCode);
    if (address) {
        // Without an address, a transport the client already has is kept and used as it is. Only
        // when there is neither does the attempt end here.
        client.SetTransport(settings->MakeTransport(*address));
    } else if (!client.HasTransport()) {
        Log::Warning(Str("Lobby: no server is configured", regionCode.empty() ? "" : " for region ",
                         regionCode, "; not connecting."));
        return false;
    }
    return regionCode.empty() ? client.Connect() : client.ConnectToRegion(regionCode);
}

// Starts a connection under the current nickname, and is a no-op when already connected. During a
// pending session check the nickname is still empty, so this first connection carries an empty
// user id; the second one, made from OnDisconnected, carries the verified name.
void kx_Lobby::ConnectNet() {
    net::NetworkClient& client = Network();
    if (client.IsConnected()) return;
    connectionState_ = LobbyConnectionState::Connecting;
    // The version and user id are set before the connection opens, since they are presented while
    // connecting.
    client.SetAppVersion(GameVersion());
    net::AuthValues auth;
    auth.userId = client.NickName();
    client.SetAuthValues(auth);
    ShowLoading(LobbyTexts::ConnectingToServer);
    // A chosen region matters only with a name server. -1 means none was chosen, and the default
    // address is used.
    if (ServerRegionID != -1 && kx_ServerSettings::Instance()->UsesNameServer()) {
        ConnectToServerRegion(ServerRegionID, true);
        return;
    }
    // An attempt that could not start is reported through the same handler as a real failure, so
    // the player gets the same pop-up with its retry.
    if (!OpenConnection({})) OnDisconnected(net::DisconnectCause::ExceptionOnConnect);
}

// Covers two cases. While connected, it only notes the wanted region and schedules a disconnect;
// OnDisconnected then calls it again, and that second call, now without a connection, opens the
// new region. The initialConnection flag skips the first case.
void kx_Lobby::ConnectToServerRegion(int regionIndex, bool initialConnection) {
    net::NetworkClient& client = Network();
    if (client.IsConnected() && !initialConnection) {
        // The state and ServerRegionID must both be set before the disconnect happens:
        // OnDisconnected recognises the region change by the one and reads the target from the
        // other.
        connectionState_ = LobbyConnectionState::ChangingRegion;
        ShowLoading(LobbyTexts::ConnectingToServer);
        ServerRegionID = regionIndex;
        Invoke("DisconnectForRegionChange", 0.2f, [this] { Network().Disconnect(); });
        return;
    }
    const kx_ServerSettings* settings = kx_ServerSettings::Instance();
    if (settings->AppIdRealtime.empty()) {
        Log::Warning("An application id must be configured in the service settings to change the server.");
        return;
    }
    const std::string code = RegionIndexToName(regionIndex);
    if (code.empty()) {
        Log::Warning(Str("Lobby: there is no region at index ", regionIndex, "; not connecting."));
        return;
    }
    connectionState_ = LobbyConnectionState::Connecting;
    if (!OpenConnection(code)) {
        OnDisconnected(net::DisconnectCause::ExceptionOnConnect);
        return;
    }
    // Saved only after the attempt was started, so an unknown or unconfigured region is not
    // remembered as the preferred one.
    Prefs().SetString(PrefsKeys::ProductKey(LobbyPrefsKeys::PreferredRegion), code);
}

// Moves one step towards the lobby from wherever the client stands: connect, join the lobby, or
// finish when already in it. The later steps come through OnConnectedToMaster and OnJoinedLobby.
// In an in-between state it does nothing and leaves the rest to those callbacks.
void kx_Lobby::EnterLobby() {
    net::NetworkClient& client = Network();
    if (!client.IsConnected()) {
        ConnectNet();
        return;
    }
    if (client.InLobby()) {
        if (client.NickName().empty()) Log::Error("Player nick name has not been authenticated!");
        connectionState_ = LobbyConnectionState::Connected;
        // The home window opens once per lobby object on this path. OnJoinedLobby sets the same
        // flag, so coming back here after it does not pull the player out of the window they are
        // in.
        if (!homeShown_) {
            homeShown_ = true;
            if (auto* ui = kx_LobbyUIBase::Instance()) ui->Home();
        }
        ConnectLobbyChat();
        ResetRoomCreator();
        HideLoading(0.2f);
    } else if (client.State() == net::ClientState::ConnectedToMaster) {
        client.JoinLobby();
    }
}

void kx_Lobby::OnConnected() {
    const kx_ServerSettings* settings = kx_ServerSettings::Instance();
    if (settings->UsesNameServer()) {
        Log::Info(Str("Server connection established to: ", Network().CloudRegion()));
    } else {
        const auto address = settings->DefaultAddress(FixedRegionName());
        Log::Info(Str("Server connection established to: ",
                      address ? Str(address->host, ":", address->port) : std::string("the configured link"),
                      " (MasterServer)"));
    }
}

void kx_Lobby::OnConnectedToMaster() {
    Network().JoinLobby();
    Log::Info("Connected to Master.");
}

// Reached twice when the session check is on. The first time there is no nickname, so the cached
// name is looked up among the online users. If it is free, OnFriendListUpdate sets it and
// disconnects, and the second arrival finds the nickname and completes the login.
void kx_Lobby::OnJoinedLobby() {
    net::NetworkClient& client = Network();
    roomListReceived_ = false;
    homeShown_ = true;
    if (auto* ui = kx_LobbyUIBase::Instance()) ui->Home();
    if (client.NickName().empty()) {
        if (cachePlayerName_.empty()) {
            // Nothing to verify; asking for an empty user id would loop through reconnections.
            Log::Error("Player nick name has not been authenticated!");
            connectionState_ = LobbyConnectionState::WaitingForUserName;
            if (auto* ui = kx_LobbyUIBase::Instance()) ui->ChangeWindow(std::string(kPlayerNameWindow));
            HideLoading(0.2f);
            return;
        }
        // Set before the request goes out, because OnFriendListUpdate ignores answers that come in
        // any other state.
        connectionState_ = LobbyConnectionState::Authenticating;
        Log::Info("Player has joined to the lobby, now verifying session...");
        client.FindFriends({cachePlayerName_});
        if (auto* loading = kx_LobbyLoadingScreenBase::Instance())
            loading->SetText(std::string(LobbyTexts::VerifyingSession));
    } else {
        connectionState_ = LobbyConnectionState::Connected;
        Log::Info(
            Str("Player: ", client.NickName(), " (user id: ", client.UserId(), ") has joined the lobby."));
        if (auto* loading = kx_LobbyLoadingScreenBase::Instance()) loading->SetActive(true);
        HideLoading(2.0f);
    }
    ConnectLobbyChat();
    ResetRoomCreator();
}

// The answer to the session check. Friend lists that arrive with a nickname already set, or
// outside the Authenticating state, belong to something else and are ignored.
void kx_Lobby::OnFriendListUpdate(const std::vector<net::FriendInfo>& friends) {
    net::NetworkClient& client = Network();
    if (!client.NickName().empty() || connectionState_ != LobbyConnectionState::Authenticating) return;
    const bool sessionOpen = std::any_of(friends.begin(), friends.end(), [&](const net::FriendInfo& f) {
        // Both conditions are needed: an entry for the cached name that is offline means that no
        // other session uses it. An empty list also counts as free.
        return f.userId == cachePlayerName_ && f.isOnline;
    });
    if (sessionOpen) {
        Log::Info("This account has a session open.");
        auto confirm = [this] {
            // The state must leave Authenticating before Disconnect; otherwise OnDisconnected
            // would take this for a passed check and connect again under the name just refused.
            connectionState_ = LobbyConnectionState::Disconnected;
            Network().Disconnect();
            HideLoading(0.2f);
            if (auto* ui = kx_LobbyUIBase::Instance()) ui->ChangeWindow(std::string(kPlayerNameWindow));
        };
        lastMessage_ = std::string(LobbyTexts::SessionOpen);
        if (auto* ui = kx_LobbyUIBase::Instance()) {
            ui->AskConnectionPopup(lastMessage_, "OK", confirm);
        } else {
            // Nobody to ask: take the answer the pop-up allows.
            confirm();
        }
        return;
    }
    connectionState_ = LobbyConnectionState::Authenticating;
    // The nickname is set before the disconnect, because the reconnection that follows takes its
    // user id from it. The connection is dropped on purpose: it was opened without a user id, and
    // the id is given only when connecting.
    client.SetNickName(cachePlayerName_);
    EventHub::RaiseCoinsChanged(nullptr);
    client.Disconnect();
}

// Decides what a lost connection means. A disconnect the client asked for is sorted by the state
// set beforehand: region change, finished session check or plain leaving. The first two schedule a
// reconnection and return early, keeping their state; all other ways end in Disconnected, apart
// from quitting.
void kx_Lobby::OnDisconnected(net::DisconnectCause cause) {
    const kx_ServerSettings* settings = kx_ServerSettings::Instance();
    if (cause == net::DisconnectCause::DisconnectByClientLogic) {
        // Comes before all else, so that nothing is scheduled or shown while the application
        // closes.
        if (isQuitting_) {
            Log::Info("Disconnect from Server!");
            return;
        }
        // An ordinary sign-off from the cloud with no region chosen. The Authenticating state is
        // excluded because its disconnect has to go on to the reconnection below.
        if (ServerRegionID == -1 && connectionState_ != LobbyConnectionState::Authenticating &&
            settings->UsesNameServer()) {
            Log::Info("Disconnect from cloud!");
        } else if (connectionState_ == LobbyConnectionState::ChangingRegion) {
            Log::Info(Str("Changing server! region to: ", ServerRegionID));
            if (auto* list = kx_LobbyRoomListBase::Instance()) list->ClearList();
            // On the next frame: the client is still unwinding the disconnect that called us.
            Invoke("ReconnectToRegion", 0.0f, [this] { ConnectToServerRegion(ServerRegionID, false); });
            return;
        } else if (connectionState_ == LobbyConnectionState::Authenticating) {
            Log::Info("Authentication complete, finishing connection...");
            if (auto* loading = kx_LobbyLoadingScreenBase::Instance())
                loading->SetText(std::string(LobbyTexts::FinishingUp));
            if (settings->UsesNameServer()) {
                net::AuthValues auth;
                auth.userId = Network().NickName();
                // ConnectToServerRegion does not set the user id itself, so it is set here for the
                // regional path. ConnectNet would set it again on the other path.
                Network().SetAuthValues(auth);
                if (ServerRegionID != -1) {
                    // By the time this runs the client is no longer connected, so the call goes
                    // straight to opening the region and does not start another disconnect.
                    Invoke("ReconnectToRegion", 0.0f,
                           [this] { ConnectToServerRegion(ServerRegionID, false); });
                    return;
                }
            }
            Invoke("Reconnect", 0.0f, [this] { ConnectNet(); });
            return;
        } else {
            Log::Info("Disconnect from Server.");
        }
    } else {
        // The connection failed or broke off. The black screen is lifted first, since a fade begun
        // for joining a room would otherwise cover the pop-up.
        auto* ui = kx_LobbyUIBase::Instance();
        if (ui) ui->FadeBlackScreen(false, 1.0f);
        const std::string causeName = net::ToString(cause);
        // A refused authentication has its own handler with its own message, so a second pop-up
        // here would replace the more exact text.
        if (cause != net::DisconnectCause::CustomAuthenticationFailed) {
            lastMessage_ = TextUtility::Format(LobbyTexts::CouldNotConnect, causeName);
            if (ui) ui->AskConnectionPopup(lastMessage_, "TRY AGAIN", [this] { ConnectNet(); });
        }
        Log::Warning(Str("Failed to connect to server, cause: ", causeName));
    }
    connectionState_ = LobbyConnectionState::Disconnected;
}

void kx_Lobby::OnCustomAuthenticationFailed(const std::string& message) {
    lastMessage_ = "Custom Authentication Failed: " + message;
    if (auto* ui = kx_LobbyUIBase::Instance())
        ui->AskConnectionPopup(lastMessage_, "TRY AGAIN", [this] { ConnectNet(); });
    Log::Warning(lastMessage_);
}

void kx_Lobby::OnCustomAuthenticationResponse(const net::Table& data) {
    // The values may be tokens: only their keys are written down.
    Log::Warning("Custom authentication response");
    for (const std::string& key : data.Keys()) Log::Warning(Str("CA Key: ", key));
}

// ---- room list ----------------------------------------------------------------------------------

void kx_Lobby::OnRoomListUpdate(const std::vector<net::RoomInfo>& rooms) {
    Log::Info(Str("Room list updated, total rooms: ", rooms.size()));
    // Tells an empty list that has arrived from one still awaited; OnJoinedLobby clears it each
    // time the lobby is entered.
    roomListReceived_ = true;
    ServerList(rooms);
}

void kx_Lobby::ServerList(const std::vector<net::RoomInfo>& rooms) {
    if (auto* list = kx_LobbyRoomListBase::Instance()) list->SetRoomList(rooms);
}

// Returns copies of the rooms a player can be shown: open, visible and not marked as removed.
// SetRoomPassworld reads the client's unfiltered list instead, so it still finds a room that has
// been closed since.
std::vector<net::RoomInfo> kx_Lobby::RoomList() const {
    std::vector<net::RoomInfo> out;
    for (const net::RoomInfo& r : Network().RoomList()) {
        if (r.isOpen && r.isVisible && !r.removedFromList) out.push_back(r);
    }
    return out;
}

// Also starts the message queue again, so that a queue stopped for a scene change does not stay
// stopped once the lobby is in use.
void kx_Lobby::ResetRoomCreator() {
    if (auto* creator = kx_LobbyRoomCreatorBase::Instance()) creator->SetupSelectors();
    Network().SetMessageQueueRunning(true);
}

void kx_Lobby::ConnectLobbyChat() {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || !data->UseLobbyChat) return;
    if (auto* chat = kx_LobbyChatBase::Instance()) chat->Connect(GameVersion());
}

void kx_Lobby::DisconnectLobbyChat() {
    if (auto* chat = kx_LobbyChatBase::Instance()) chat->Disconnect();
}

// ---- rooms --------------------------------------------------------------------------------------

std::optional<RoomSetup> kx_Lobby::MakeRoomSetup(const std::string& roomName, const std::string& sceneName,
                                                 GameMode mode) const {
    const kx_GameData* data = kx_GameData::Instance();
    const auto* map = FindPlayableMap(sceneName);
    if (!map) {
        Log::Warning(
            Str("Lobby: '", sceneName, "' is not a map of the game configuration that this game can load."));
        return std::nullopt;
    }
    std::vector<GameModeSettings> enabled = gameModes_;
    // The member list is filled by StartUp. Before that, or if it is empty, the enabled modes are
    // read directly from the configuration.
    if (enabled.empty() && data) {
        for (const GameModeSettings& m : data->gameModes) {
            if (m.isEnabled) enabled.push_back(m);
        }
    }
    for (const GameModeSettings* m : map->GetAllowedGameModes(enabled)) {
        if (m->gameMode != mode || !Playable(*m)) continue;
        RoomSetup setup;
        setup.roomName = roomName;
        setup.mapDisplayName = map->ShowName;
        setup.sceneName = map->RealSceneName;
        setup.gameMode = mode;
        setup.gameGoal = m->GetGoalOption(0);
        setup.timeLimit = m->timeLimits.front();
        setup.maxPlayers = m->maxPlayers.front();
        // The chosen index is clamped into the list. With three entries, an index of 7 uses the
        // last and -1 uses the first. An empty list gives 0, which SetRoomPassworld reads as no
        // limit.
        setup.maxPing = MaxPing.empty() ? 0
                                        : MaxPing[static_cast<std::size_t>(std::clamp<int>(
                                              CurrentMaxPing, 0, static_cast<int>(MaxPing.size()) - 1))];
        setup.roundStyle = m->GetRoundStyle();
        setup.autoTeamSelection = m->AutoTeamSelection;
        setup.withBots = m->supportBots;
        return setup;
    }
    Log::Warning(Str("Lobby: the mode ", EnumToString(mode), " is not enabled, not allowed on ", sceneName,
                     " or has no player counts or time limits."));
    return std::nullopt;
}

void kx_Lobby::CreateRoom() {
    auto* creator = kx_LobbyRoomCreatorBase::Instance();
    if (!creator) {
        Log::Warning("Lobby: there is no room creator to build a room from.");
        return;
    }
    CreateRoom(creator->BuildRoomInfo());
}

// All rooms made here go through this overload, whether from the creator window or from
// matchmaking. It checks the map, fits the player count to the service, sends the request and only
// then darkens the screen. Success and later refusals arrive through OnJoinedRoom and
// OnCreateRoomFailed.
void kx_Lobby::CreateRoom(const RoomSetup& setup) {
    if (!FindPlayableMap(setup.sceneName)) {
        ShowMessage(TextUtility::Format(LobbyTexts::UnknownMap, setup.sceneName));
        return;
    }
    int maxPlayers = setup.maxPlayers;
    // A count of 300 becomes 255 and -2 becomes 0. The room is still made, with a warning about
    // the changed value.
    if (maxPlayers < 0 || maxPlayers > 255) {
        // The service carries the limit in one byte.
        Log::Warning(Str("Lobby: a room of ", maxPlayers, " players cannot be made; using ",
                         std::clamp(maxPlayers, 0, 255), "."));
        maxPlayers = std::clamp(maxPlayers, 0, 255);
    }
    DisconnectLobbyChat();
    justCreatedRoomName_ = setup.roomName;

    net::RoomOptions options;
    options.maxPlayers = maxPlayers;
    options.isVisible = true;
    options.isOpen = true;
    options.customRoomProperties = setup.ToRoomProperties();
    // All properties are listed for the lobby as well, so a player can see map, mode and ping
    // limit before joining; SetRoomPassworld reads the ping limit this way.
    options.customRoomPropertiesForLobby = options.customRoomProperties.Keys();
    for (std::string_view key : kMasterOnlyRoomKeys) options.masterOnlyKeys.emplace_back(key);
    options.emptyRoomTtl = 0;
    options.cleanupCacheOnLeave = true;
    options.publishUserId = true;
    options.broadcastPropsChangeToAll = true;
    if (!Network().CreateRoom(setup.roomName, options, setup.password)) {
        // The name marks a room that is on its way, so it is cleared when the request fails, here
        // and in OnCreateRoomFailed.
        justCreatedRoomName_.clear();
        RecoverFromRoomFailure(
            TextUtility::Format(LobbyTexts::CreateFailed, "the request could not be sent"));
        return;
    }
    if (auto* ui = kx_LobbyUIBase::Instance()) ui->FadeBlackScreen(true, 0.3f);
    if (auto* audio = Audio()) audio->StopBackground();
}

// True means only that the request was sent; the result comes through OnJoinedRoom or
// OnJoinRoomFailed. The screen darkens before the request, and RecoverFromRoomFailure lifts it
// again on both ways of failing.
bool kx_Lobby::JoinRoom(const std::string& roomName, const std::string& password) {
    if (auto* ui = kx_LobbyUIBase::Instance()) ui->FadeBlackScreen(true, 1.0f);
    if (!Network().JoinRoom(roomName, password)) {
        RecoverFromRoomFailure(TextUtility::Format(LobbyTexts::JoinFailed, "the request could not be sent"));
        return false;
    }
    return true;
}

void kx_Lobby::AutoMatch() {
    // A second press during the search is ignored, so two searches cannot run side by side and
    // each ask for a room.
    if (isSeekingMatch_) return;
    isSeekingMatch_ = true;
    StartCoroutine(SeekMatch());
}

engine::Coroutine kx_Lobby::SeekMatch() {
    auto* ui = kx_LobbyUIBase::Instance();
    if (ui) ui->SetSeekingMatch(true);
    co_await engine::WaitForSeconds(3.0f);
    // A request that cannot be sent ends with a message. One that was sent but finds no room comes
    // back through OnJoinRandomFailed, which makes a room instead.
    if (!Network().JoinRandomRoom())
        ShowMessage(TextUtility::Format(LobbyTexts::JoinFailed, "not connected to the lobby"));
    isSeekingMatch_ = false;
    // Fetched again because the interface may have been destroyed or replaced during the wait; the
    // pointer from before it must not be used.
    ui = kx_LobbyUIBase::Instance();
    if (ui) ui->SetSeekingMatch(false);
}

void kx_Lobby::OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) {
    OnNoRoomsToJoin();
}

// Makes a public room with a random map, mode and options when matchmaking finds nothing. The map
// is drawn first and the mode from that map's playable ones, so each map is equally likely however
// many modes it has.
void kx_Lobby::OnNoRoomsToJoin() {
    Log::Info("No games to join found on matchmaking, creating one.");
    using Zarn::Internal::Structures::MapInfo;
    // Only maps with at least one playable mode are drawn from, so no list is ever empty below.
    std::vector<std::pair<const MapInfo*, std::vector<const GameModeSettings*>>> choices;
    for (const MapInfo* map : PlayableMaps()) {
        std::vector<const GameModeSettings*> modes;
        for (const GameModeSettings* m : map->GetAllowedGameModes(gameModes_)) {
            if (Playable(*m)) modes.push_back(m);
        }
        if (!modes.empty()) choices.emplace_back(map, std::move(modes));
    }
    if (choices.empty()) {
        Log::Warning("Lobby: no map has a playable game mode; no matchmaking room can be made.");
        ShowMessage(std::string(LobbyTexts::NoValidMatch));
        return;
    }
    engine::Random& random = engine::World::Require().random();
    // The bindings are references into choices, so that list must stay alive and unchanged until
    // the setup is filled.
    const auto& [map, modes] =
        choices[static_cast<std::size_t>(random.Range(0, static_cast<int>(choices.size())))];
    const GameModeSettings& mode =
        *modes[static_cast<std::size_t>(random.Range(0, static_cast<int>(modes.size())))];
    const int playersIndex = random.Range(0, static_cast<int>(mode.maxPlayers.size()));
    const int timeIndex = random.Range(0, static_cast<int>(mode.timeLimits.size()));
    // Goals may be missing, and the range then becomes 0 to 1 with the end left out, which gives
    // index 0. The player and time lists need no such guard because Playable has already required
    // an entry in each.
    const int goalIndex = random.Range(0, std::max<int>(1, static_cast<int>(mode.GameGoalsOptions.size())));

    RoomSetup setup;
    // The first two characters of the nickname and a random number go into the name. A clash with
    // an existing room is possible and would come back as a failed creation.
    setup.roomName = TextUtility::Format(LobbyTexts::PublicRoomName, FirstCharacters(Network().NickName(), 2),
                                         std::to_string(random.Range(0, 9999)));
    setup.gameMode = mode.gameMode;
    setup.gameGoal = mode.GetGoalOption(goalIndex);
    setup.timeLimit = mode.timeLimits[static_cast<std::size_t>(timeIndex)];
    setup.maxPlayers = mode.maxPlayers[static_cast<std::size_t>(playersIndex)];
    setup.mapDisplayName = map->ShowName;
    setup.sceneName = map->RealSceneName;
    setup.maxPing = MaxPing.empty() ? 0
                                    : MaxPing[static_cast<std::size_t>(std::clamp<int>(
                                          CurrentMaxPing, 0, static_cast<int>(MaxPing.size()) - 1))];
    setup.roundStyle = mode.GetRoundStyle();
    setup.autoTeamSelection = mode.AutoTeamSelection;
    setup.withBots = mode.supportBots;
    setup.friendlyFire = false;
    CreateRoom(setup);
}

void kx_Lobby::CheckRoomPassword(const net::RoomInfo& room) {
    // Keeps a copy, since the room list can be replaced while the player types the password.
    // SetRoomPassworld works on the room stored last.
    checkingRoom_ = room;
}

// Checks what can be known locally, in the order empty password, full room, ping, and only then
// asks the server to join. The stored room is kept on failure, so the player can try again without
// choosing it anew.
bool kx_Lobby::SetRoomPassworld(std::string_view password) {
    if (!checkingRoom_) {
        Log::Info("Checking room is not assigned more!");
        return false;
    }
    // Refresh from the latest list: the record may be several updates old.
    net::RoomInfo room = *checkingRoom_;
    for (const net::RoomInfo& r : Network().RoomList()) {
        if (r.name == room.name) room = r;
    }
    auto* ui = kx_LobbyUIBase::Instance();
    if (password.empty()) {
        if (ui) ui->SetPasswordLog(std::string(LobbyTexts::WrongRoomPassword));
        return false;
    }
    // A limit of 0 means no limit, so such a room does not count as full.
    if (room.maxPlayers > 0 && room.playerCount >= room.maxPlayers) {
        ShowMessage(std::string(LobbyTexts::RoomIsFull));
        return false;
    }
    const int limit = room.customProperties.Get<std::int32_t>(RoomPropertyKeys::MaxPing, 0);
    // The limit itself is already too high: with a limit of 100, a ping of 99 may join and 100 may
    // not. A room without the property gives 0 and is not tested.
    if (limit > 0 && Network().Ping() >= limit) {
        ShowMessage(TextUtility::Format(LobbyTexts::PingOverLimit, std::to_string(limit)));
        return false;
    }
    // The server holds the password and answers a wrong one with a refused join.
    return JoinRoom(room.name, std::string(password));
}

void kx_Lobby::OnCreateRoomFailed(int /*code*/, const std::string& message) {
    justCreatedRoomName_.clear();
    RecoverFromRoomFailure(TextUtility::Format(LobbyTexts::CreateFailed, message));
}

void kx_Lobby::OnJoinRoomFailed(int code, const std::string& message) {
    // A wrong password is also reported in the password window, where the player can correct it.
    // The general recovery follows for each code, because the screen was darkened for the join.
    if (code == static_cast<int>(net::ErrorCode::WrongPassword)) {
        if (auto* ui = kx_LobbyUIBase::Instance())
            ui->SetPasswordLog(std::string(LobbyTexts::WrongRoomPassword));
    }
    RecoverFromRoomFailure(TextUtility::Format(LobbyTexts::JoinFailed, message));
}

// Undoes what starting a room request may have changed: the black screen, the closed lobby chat
// and the stopped music. The message comes last, when the screen is already on its way back.
void kx_Lobby::RecoverFromRoomFailure(const std::string& text) {
    if (auto* ui = kx_LobbyUIBase::Instance()) ui->FadeBlackScreen(false, 1.0f);
    ConnectLobbyChat();
    if (auto* audio = Audio()) audio->PlayBackground();
    ShowMessage(text);
}

void kx_Lobby::OnJoinedRoom() {
    // With a waiting room the players gather first, so only the chat is closed and no scene is
    // loaded at this point.
    if (GameContext::Lobby::UsesWaitingRoom()) {
        DisconnectLobbyChat();
        return;
    }
    const net::Room* room = Network().CurrentRoom();
    Log::Info(Str("Local client joined to the room '", room ? room->name : std::string(), "'"));
    StartCoroutine(LoadMatchScene());
}

// Waits until the client is fully in the room, checks the map named by the room and loads it. If
// the connection drops during the wait the sequence simply ends, and OnDisconnected deals with the
// player.
engine::Coroutine kx_Lobby::LoadMatchScene() {
    DisconnectLobbyChat();
    if (auto* audio = Audio()) audio->StopBackground();
    net::NetworkClient& client = Network();
    while (!client.InRoom()) {
        if (!client.IsConnected()) co_return;
        co_await engine::NextFrame();
    }
    // Copied out of the room, because the name is still needed for the message after LeaveRoom.
    const std::string scene =
        client.CurrentRoom()->customProperties.Get<std::string>(RoomPropertyKeys::SceneName, "");
    // Only a map of our own list is loaded: the name comes from whoever made the room.
    if (!FindPlayableMap(scene)) {
        Log::Warning(Str("Lobby: the room '", client.CurrentRoom()->name, "' names the map '", scene,
                         "', which this game does not have; leaving it."));
        client.LeaveRoom();
        RecoverFromRoomFailure(TextUtility::Format(LobbyTexts::UnknownMap, scene));
        co_return;
    }
    // Stopped directly before the load, so that messages for the match are not handed out while
    // the scenes change. It stays running on the refusal path above, which remains in the lobby.
    client.SetMessageQueueRunning(false);
    GameUtility::LoadScene(scene);
}

void kx_Lobby::OnLeftRoom() {
    // Still in the lobby scene: the room was refused after joining it; back to the room list.
    EnterLobby();
}

void kx_Lobby::LoadLocalLevel(const std::string& sceneName) {
    if (auto* ui = kx_LobbyUIBase::Instance()) ui->FadeBlackScreen(true, 0.75f);
    // The delay matches the length of the fade, so the scene changes when the screen is black. The
    // name is captured by value because the caller's string may be gone by then.
    Invoke("LoadLocalLevel", 0.75f, [sceneName] { GameUtility::LoadScene(sceneName); });
}

// ---- view helpers -------------------------------------------------------------------------------

void kx_Lobby::ShowMessage(const std::string& text) {
    // The stored and logged text is the untranslated one; only the text on the screen is
    // localized. This works without an interface too, where the log and lastMessage_ still carry
    // the message.
    lastMessage_ = text;
    Log::Warning(Str("Lobby: ", text));
    if (auto* ui = kx_LobbyUIBase::Instance())
        ui->ShowOverAllMessage(PlayerPropertyExtensions::Localize(text));
}

void kx_Lobby::ShowLoading(std::string_view text) {
    if (auto* loading = kx_LobbyLoadingScreenBase::Instance())
        loading->SetActive(true)->SetText(std::string(text));
}

void kx_Lobby::HideLoading(float delay) {
    if (auto* loading = kx_LobbyLoadingScreenBase::Instance()) loading->HideIn(delay, true);
}
