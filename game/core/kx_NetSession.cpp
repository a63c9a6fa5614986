// kx_NetSession: session start, the service forwards, raising events and dispatching received ones.
#include "game/core/kx_NetSession.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/World.h"
#include "game/core/NetEventCodes.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/match/kx_KillFeedBase.h"
#include "net/NetworkClient.h"

namespace {
// Wraps the network client for the game: the static forwards go to the current world's client,
// while the instance methods raise events and dispatch received ones through the session's own
// world. Handlers enter the list through Append and leave it through Kill, which postpones the
// actual erasing while a dispatch is running. An incoming event reaches OnEventCustom, which
// serves the kill feed and kicks itself and offers every other code to the list. Raising with the
// default options relies on Awake having set them for this world.
constexpr std::string_view kNotATable = " was dropped: its content is not a key-value table but ";
constexpr std::string_view kKickNotFromMaster = " was ignored: only the master client may kick.";

struct NetSessionStatics {
    // Kept per world rather than per session; Awake fills in the receivers and SendDataOverNetwork
    // reads them.
    net::RaiseEventOptions defaultEventOptions;
    engine::Ref<kx_NetSession> startupSession;  // the session the start-up hook made sure of
};
NetSessionStatics& Statics() {
    return engine::PerWorld<NetSessionStatics>::Get();
}

net::NetworkClient& Client() {
    return engine::World::Require().Service<net::NetworkClient>();
}
}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void kx_NetSession::Awake() {
    // A session placed in the scene under another name is renamed here, so it matches one created
    // by EnsureSession.
    gameObject()->SetName(std::string(kNetSessionObjectName));
    engine::DontDestroyOnLoad(gameObject());
    Statics().defaultEventOptions.receivers = net::ReceiverGroup::All;
    // The room callbacks are relayed from here, so the relay exists whenever a room can.
    if (!gameObject()->GetComponent<kx_NetCallbacks>()) gameObject()->AddComponent<kx_NetCallbacks>();
}

// Subscribed while enabled rather than from waking on, so a session switched off and on again
// still dispatches.
void kx_NetSession::OnEnable() {
    // A non-zero id means already subscribed. A second subscription would run every handler twice
    // per event.
    if (eventSubscription_ != 0) return;
    // The lambda captures this, so the subscription must not outlive the session; OnDisable and
    // OnDestroy both end it.
    eventSubscription_ = Network().AddEventHandler([this](const net::EventData& e) { OnEventCustom(e); });
}

void kx_NetSession::OnDisable() {
    if (eventSubscription_ == 0) return;
    // The client is looked up without requiring it, since the world may no longer have one at
    // teardown. The id is cleared either way.
    if (net::NetworkClient* client = world().FindService<net::NetworkClient>()) {
        client->RemoveEventHandler(eventSubscription_);
    }
    eventSubscription_ = 0;
}

void kx_NetSession::OnDestroy() {
    // Harmless after a normal disable: the id is already 0 then, and OnDisable returns at once.
    OnDisable();
}

void kx_NetSession::OnApplicationQuit() {
    kx_GameData::ResetRuntimeSettings();
}

kx_NetSession* kx_NetSession::Instance() {
    return Zarn::Internal::SceneInstance<kx_NetSession>();
}

kx_NetSession* kx_NetSession::EnsureSession() {
    NetSessionStatics& s = Statics();
    // Outside play nothing is searched for or created, so the result is just the kept session,
    // which may be null.
    if (s.startupSession || !engine::Application::isPlaying()) return s.startupSession.Get();
    // The search comes before the creation so that a session already in the scene is adopted
    // instead of getting a rival.
    kx_NetSession* session = engine::FindObjectOfType<kx_NetSession>(true);
    if (!session) {
        session =
            engine::GameObject::Create(std::string(kNetSessionObjectName))->AddComponent<kx_NetSession>();
    }
    s.startupSession = session;
    return session;
}

// ---- service forwards ---------------------------------------------------------------------------

std::vector<const net::Player*> kx_NetSession::PlayerList() {
    return Client().PlayerList();
}
std::vector<const net::Player*> kx_NetSession::PlayerListOthers() {
    return Client().PlayerListOthers();
}
const net::Player* kx_NetSession::LocalPlayer() {
    return Client().LocalPlayer();
}
std::string kx_NetSession::NickName() {
    return Client().NickName();
}
void kx_NetSession::SetNickName(std::string name) {
    Client().SetNickName(std::move(name));
}
bool kx_NetSession::IsMasterClient() {
    return Client().IsMasterClient();
}
bool kx_NetSession::InRoom() {
    return Client().InRoom();
}
bool kx_NetSession::IsConnected() {
    return Client().IsConnected();
}
bool kx_NetSession::IsConnectedInRoom() {
    return Client().IsConnected() && Client().InRoom();
}
bool kx_NetSession::OfflineMode() {
    return Client().OfflineMode();
}
void kx_NetSession::SetOfflineMode(bool on) {
    Client().SetOfflineMode(on);
}
double kx_NetSession::Time() {
    return Client().Time();
}
int kx_NetSession::GetPing() {
    return Client().Ping();
}
const net::Room* kx_NetSession::CurrentRoom() {
    return Client().CurrentRoom();
}
const net::Table& kx_NetSession::GetRoomProperties() {
    // A static table gives the returned reference something lasting to point at out of a room. In
    // a room the reference is to the room's own table, so callers should not hold it beyond that
    // room.
    static const net::Table kNoRoom;
    const net::Room* room = Client().CurrentRoom();
    return room ? room->customProperties : kNoRoom;
}
bool kx_NetSession::SetRoomProperties(const net::Table& toSet, const net::Table& expected) {
    return Client().SetRoomCustomProperties(toSet, expected);
}
bool kx_NetSession::LeaveRoom(bool becomeInactive) {
    return Client().LeaveRoom(becomeInactive);
}
bool kx_NetSession::Destroy(engine::GameObject* object) {
    // A null object gives false without reaching the client.
    return object && Client().Destroy(object);
}
bool kx_NetSession::IsMessageQueueRunning() {
    return Client().IsMessageQueueRunning();
}
void kx_NetSession::SetIsMessageQueueRunning(bool on) {
    Client().SetMessageQueueRunning(on);
}
void kx_NetSession::CleanBuffer() {
    net::NetworkClient& client = Client();
    if (!client.InRoom()) return;
    client.RemoveRpcs(0);
    client.RemoveCachedEvents(0);
}

const net::RaiseEventOptions& kx_NetSession::defaultEventOptions() {
    return Statics().defaultEventOptions;
}

// ---- raising ------------------------------------------------------------------------------------

void kx_NetSession::KickPlayer(const net::Player* player) {
    // The table is empty but must be there: OnEventCustom drops null content before it looks at
    // the code. Nothing here checks who is kicking; the receiving side decides that in OnKick.
    SendDataOverNetworkToPlayer(NetEventCodes::Kick, net::Table{}, player);
}

bool kx_NetSession::SendDataOverNetwork(std::uint8_t code, const net::Table& data) {
    return Network().RaiseEvent(code, net::Value(data), defaultEventOptions(), net::SendOptions{});
}

bool kx_NetSession::SendDataOverNetworkToPlayer(std::uint8_t code, const net::Table& data,
                                                const net::Player* player) {
    // A null player has no actor number to target, so nothing is raised; KickPlayer relies on this
    // too.
    if (!player) return false;
    net::RaiseEventOptions options;
    // Naming the one actor replaces the default receivers, so the sender does not get a copy
    // unless it is the target.
    options.targetActors = {player->actorNumber};
    options.caching = net::EventCaching::DoNotCache;
    return Network().RaiseEvent(code, net::Value(data), options, net::SendOptions{});
}

// ---- handler list -------------------------------------------------------------------------------

kx_NetSession::HandlerId kx_NetSession::AddCallback(std::uint8_t code, EventHandler handler) {
    // An empty std::function would throw when called during a dispatch, so it is refused here with
    // the id 0.
    if (!handler) return 0;
    // Without an object and method the entry can be removed only by its id.
    return Append(code, std::move(handler), nullptr, {}, nullptr);
}

bool kx_NetSession::RemoveCallback(HandlerId id) {
    if (id == 0) return false;
    for (auto& entry : eventHandlers_) {
        // Kill may compact the list and so invalidate the loop's iterators; returning straight
        // away is what keeps this loop valid.
        if (entry->alive && entry->id == id) return Kill(*entry);
    }
    return false;
}

kx_NetSession::HandlerId kx_NetSession::AddNetworkCallback(std::uint8_t code, EventHandler handler) {
    kx_NetSession* session = Instance();
    return session ? session->AddCallback(code, std::move(handler)) : 0;
}

bool kx_NetSession::RemoveNetworkCallback(HandlerId id) {
    kx_NetSession* session = Instance();
    return session && session->RemoveCallback(id);
}

int kx_NetSession::HandlerCount() const {
    // Leaves out entries whose object has been destroyed but which are still listed, because those
    // are dropped only when an event with their code arrives.
    return static_cast<int>(std::count_if(eventHandlers_.begin(), eventHandlers_.end(), [](const auto& e) {
        return e->alive && !(e->life && !e->life->alive);
    }));
}

kx_NetSession::HandlerId kx_NetSession::Append(std::uint8_t code, EventHandler fn, const void* object,
                                               std::any method,
                                               std::shared_ptr<engine::detail::Handle> life) {
    auto entry = std::make_unique<EventHandlerEntry>();
    entry->code = code;
    entry->handler = std::move(fn);
    // Ids start at 1 and are not reused, which leaves 0 free to mean that nothing was registered.
    entry->id = ++lastId_;
    entry->object = object;
    entry->method = std::move(method);
    entry->life = std::move(life);
    eventHandlers_.push_back(std::move(entry));
    return lastId_;
}

bool kx_NetSession::Kill(EventHandlerEntry& entry) {
    // During a dispatch the entry is only marked, because erasing it would shift the indices of
    // the running loop and could free the handler being executed. Outside one, Compact frees the
    // entry here, so it must not be touched afterwards.
    entry.alive = false;
    if (dispatching_ == 0) Compact();
    return true;
}

void kx_NetSession::Compact() {
    std::erase_if(eventHandlers_, [](const std::unique_ptr<EventHandlerEntry>& e) { return !e->alive; });
}

// ---- dispatch -----------------------------------------------------------------------------------

void kx_NetSession::OnEventCustom(const net::EventData& event) {
    if (event.content.IsNull()) return;
    if (!event.HasTable()) {
        engine::Log::Warning(engine::Str("Event ", static_cast<int>(event.code), " from actor ", event.sender,
                                         kNotATable, event.content.TypeName(), "."));
        return;
    }
    const net::Table& data = event.content.AsTable();
    // This code and the kick return before the handler loop, so a handler registered for either is
    // not called. Without a kill feed the message is dropped.
    if (event.code == NetEventCodes::KillFeed) {
        if (kx_KillFeedBase* feed = kx_KillFeedBase::Instance()) feed->OnMessageReceive(data, event.sender);
        return;
    }
    if (event.code == NetEventCodes::Kick) {
        OnKick(event.sender);
        return;
    }
    // Counts nested dispatches: if a handler causes another event to be dispatched, the depth goes
    // 1, 2, 1, 0 and only the last step compacts. Being a destructor, it also runs when a handler
    // throws.
    struct DispatchScope {
        explicit DispatchScope(kx_NetSession& s) : session(s) { ++session.dispatching_; }
        ~DispatchScope() {
            if (--session.dispatching_ == 0) session.Compact();
        }
        kx_NetSession& session;
    } scope(*this);
    const std::size_t count = eventHandlers_.size();  // entries added by a handler wait for the next event
    for (std::size_t i = 0; i < count; ++i) {
        // The reference stays valid if a handler adds entries and the vector reallocates, since
        // only the pointers move.
        EventHandlerEntry& entry = *eventHandlers_[i];
        if (!entry.alive || entry.code != event.code) continue;
        if (entry.life && !entry.life->alive) {
            // The scope above holds the depth at 1 or more, so this only marks the entry and the
            // index i stays right.
            Kill(entry);
            continue;
        }
        entry.handler(data, event.sender);
    }
}

void kx_NetSession::OnKick(int senderActor) {
    net::NetworkClient& client = Network();
    if (!client.InRoom()) return;
    const net::Player* master = client.MasterClient();
    // With no known master the kick is refused as well. The sender number is the one delivered
    // with the event, not something read from its table.
    if (!master || master->actorNumber != senderActor) {
        engine::Log::Warning(engine::Str("Kick from actor ", senderActor, kKickNotFromMaster));
        return;
    }
    // Written before leaving, so the record is already there when the lobby comes to look for it.
    world().prefs().SetInt(kKickPrefsKey, 1);
    client.LeaveRoom(false);
}
