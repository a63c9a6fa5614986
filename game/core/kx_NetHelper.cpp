// kx_NetHelper: the network queries of the game's behaviours.
#include "game/core/kx_NetHelper.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/core/PropertyKeys.h"
#include "game/core/VisualStyle.h"
#include "net/NetworkClient.h"
#include "net/NetworkView.h"

namespace {
// Answers a behaviour's questions about the session by reading the network client afresh, with
// team and mode taken from string entries in the player and room property tables. The two helpers
// below do that parsing and report a missing or mistyped entry as an empty optional, which the
// methods then turn into a fallback. Two things persist between calls: the list filled by
// GetPlayersInTeam and the game mode cached by GetGameMode.
constexpr std::string_view kNoLocalName = "None";
constexpr std::string_view kNoViewToAllocate = " has no network view to give a room view identity to.";

// Returns a copy, so the result stays valid when the player's property table changes later.
std::optional<std::string> TeamProperty(const net::Player& player) {
    const net::Value* value = player.customProperties.Find(PlayerPropertyKeys::Team);
    const std::string* team = value ? value->TryGet<std::string>() : nullptr;
    if (!team) return std::nullopt;
    return *team;
}

// The mode named by the room's "rGm", when it names one.
std::optional<GameMode> RoomMode(const net::NetworkClient& client) {
    const net::Room* room = client.CurrentRoom();
    if (!room) return std::nullopt;
    const net::Value* value = room->customProperties.Find(RoomPropertyKeys::GameMode);
    const std::string* name = value ? value->TryGet<std::string>() : nullptr;
    // The initial FFA only gives the parser something to write to: an unknown name returns an
    // empty optional, so callers can tell "no mode" from a real FFA.
    GameMode mode = GameMode::FFA;
    if (!name || !TryParseEnum(*name, mode)) return std::nullopt;
    return mode;
}
}  // namespace

bool kx_NetHelper::isMine() const {
    return IsMine();
}

bool kx_NetHelper::isConnected() const {
    return Network().IsConnected();
}

bool kx_NetHelper::isRoomReady() const {
    return Network().IsConnected() && Network().InRoom();
}

const net::Player* kx_NetHelper::LocalPlayer() const {
    return Network().LocalPlayer();
}

std::string kx_NetHelper::LocalName() const {
    const net::NetworkClient& client = Network();
    const net::Player* local = client.LocalPlayer();
    if (!local || !client.IsConnected()) return std::string(kNoLocalName);
    return local->nickName;
}

std::optional<std::string> kx_NetHelper::myTeam() const {
    const net::Player* local = Network().LocalPlayer();
    return local ? TeamProperty(*local) : std::nullopt;
}

std::optional<std::string> kx_NetHelper::GetTeam(const net::Player* player) const {
    if (!player || !Network().IsConnected()) return std::nullopt;
    return TeamProperty(*player);
}

// An empty optional equals neither name, so a null player, a lost connection, a missing team and
// an unknown team name all end as Team::All.
Team kx_NetHelper::GetTeamEnum(const net::Player* player) const {
    const std::optional<std::string> team = GetTeam(player);
    if (team == EnumToString(Team::Team2)) return Team::Team2;
    if (team == EnumToString(Team::Team1)) return Team::Team1;
    return Team::All;
}

// The result refers to one member list that the next call clears: after asking for Team1 and then
// Team2, both references show Team2's players. Copy it to keep it. Players without a team property
// match no name, not even an empty one.
const std::vector<const net::Player*>& kx_NetHelper::GetPlayersInTeam(std::string_view teamName) {
    teamPlayers.clear();
    for (const net::Player* player : Network().PlayerList()) {
        if (TeamProperty(*player) == teamName) teamPlayers.push_back(player);
    }
    return teamPlayers;
}

GameMode kx_NetHelper::GetGameMode() {
    const net::NetworkClient& client = Network();
    // Leaves before the cache is touched, so a query made outside a room doesn't fix the mode too
    // early.
    if (!client.IsConnected() || !client.InRoom()) return GameMode::FFA;
    // The flag is set only once the room names a valid mode; until then each call tries again.
    // Afterwards a changed room property is no longer noticed here, which is what
    // GetGameModeUpdated is for.
    if (!gameModeResolved) {
        if (const std::optional<GameMode> mode = RoomMode(client)) {
            cachedGameMode = *mode;
            gameModeResolved = true;
        }
    }
    // Online the room's mode stands: the menu choice would otherwise turn every TDM or CTF room into
    // the menu's mode.
    if (client.OfflineMode()) {
        // Runs on each offline call, after the room lookup, so the menu's choice wins: a room
        // naming TDM still gives FFA when FreeForAll is selected.
        switch (VisualStyle::SelectedMenuMode()) {
            case VisualStyle::MenuMode::FreeForAll:
                cachedGameMode = GameMode::FFA;
                break;
            case VisualStyle::MenuMode::HostageRescue:
                cachedGameMode = GameMode::RH;
                break;
        }
    }
    return cachedGameMode;
}

bool kx_NetHelper::isOneTeamMode() {
    return GetGameMode() == GameMode::FFA;
}

GameMode kx_NetHelper::GetGameModeUpdated() const {
    // Reads the room each time and leaves the cache alone; the cached mode counts only when the
    // room names none.
    return RoomMode(Network()).value_or(cachedGameMode);
}

bool kx_NetHelper::isOneTeamModeUpdate() const {
    return GetGameModeUpdated() == GameMode::FFA;
}

void kx_NetHelper::CheckViewAllocation() {
    net::NetworkClient& client = Network();
    if (!client.IsMasterClient()) return;
    net::NetworkView* view = NetView();
    if (!view) {
        engine::Log::Warning(engine::Str(gameObject()->name(), kNoViewToAllocate));
        return;
    }
    // A view that already has an identity keeps it, so repeated calls allocate nothing more.
    if (view->ViewID() > 0) return;
    if (const int id = client.AllocateRoomViewId(); id > 0) view->SetViewID(id);
}

net::NetworkView* kx_NetHelper::FindPlayerView(int viewId) const {
    return Network().FindView(viewId);
}

engine::GameObject* kx_NetHelper::FindPlayerRoot(int viewId) const {
    net::NetworkView* view = FindPlayerView(viewId);
    return view ? view->gameObject() : nullptr;
}

// Matches by object name, so it relies on the character's object being named after the nickname;
// players sharing a nickname can't be told apart.
engine::GameObject* kx_NetHelper::FindNetPlayerObject(const net::Player* player) const {
    if (!player) return nullptr;
    return world().FindByName(player->nickName);
}

// A view on the object itself takes precedence over one on its children.
net::NetworkView* kx_NetHelper::GetNetView(engine::GameObject* object) {
    if (!object) return nullptr;
    if (net::NetworkView* view = object->GetComponent<net::NetworkView>()) return view;
    return object->GetComponentInChildren<net::NetworkView>();
}

engine::Transform* kx_NetHelper::Root() const {
    return transform()->root();
}

engine::Transform* kx_NetHelper::Parent() const {
    return transform()->parent();
}
