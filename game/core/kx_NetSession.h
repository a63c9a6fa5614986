// kx_NetSession: the persistent network session facade and the game's raised-event protocol.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "game/core/kx_NetHelper.h"
#include "net/Callbacks.h"
#include "net/RoomRecords.h"
#include "net/Types.h"
#include "net/Value.h"

// The preference that records a kick until the lobby has shown it ("Kick" = 1).
inline constexpr std::string_view kKickPrefsKey = "Kick";
// The name the session's object takes; the object survives scene loads.
inline constexpr std::string_view kNetSessionObjectName = "Zarn Network";

// One object of the application carries it (with the callback relay kx_NetCallbacks): it forwards
// the service's operations under the game's names and dispatches received raised events.
//
// Received events: content that is not a table is dropped (null silently, anything else with a
// warning). Code 106 goes to the kill feed, code 101 (kick) is obeyed only from the current master
// client, every other code goes to the handlers registered for it, in registration order. Handlers
// receive the table and the sender's actor number as the server stamped it, so a handler can refuse
// what only the master, an owner or a named player may send.
//
// Handler identity, as for the event hub: a method handler is (object, member function), and
// RemoveCallback takes away the first entry with that pair whatever its code; a plain function is
// identified by the id AddCallback returned. A handler removed during a dispatch is not called later
// in it; one added during a dispatch waits for the next event. A method handler on an engine object
// is skipped (and dropped) once that object is destroyed.
class kx_NetSession : public kx_NetHelper {
public:
    using EventHandler = std::function<void(const net::Table& data, int senderActor)>;
    using HandlerId = std::uint64_t;

    struct EventHandlerEntry {
        std::uint8_t code = 0;
        EventHandler handler;
        HandlerId id = 0;
        const void* object = nullptr;
        std::any method;
        std::shared_ptr<engine::detail::Handle> life;  // set for handlers on engine objects
        bool alive = true;
    };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // The session of the current world, found in the scene on first use; null when there is none.
    static kx_NetSession* Instance();
    // The start-up hook: while the application is playing, makes sure one session exists in the
    // current world (creating its object when the scene has none) and keeps it.
    static kx_NetSession* EnsureSession();

    // ---- the service under the game's names (the current world's client) ----
    static std::vector<const net::Player*> PlayerList();
    static std::vector<const net::Player*> PlayerListOthers();
    static const net::Player* LocalPlayer();
    static std::string NickName();
    static void SetNickName(std::string name);
    static bool IsMasterClient();
    static bool InRoom();
    static bool IsConnected();
    static bool IsConnectedInRoom();
    static bool OfflineMode();
    static void SetOfflineMode(bool on);
    static double Time();  // the synchronised clock, seconds
    static int GetPing();  // round trip, milliseconds
    static const net::Room* CurrentRoom();
    // The current room's custom properties; an empty table out of a room.
    static const net::Table& GetRoomProperties();
    static bool SetRoomProperties(const net::Table& toSet, const net::Table& expected = {});
    static bool LeaveRoom(bool becomeInactive = false);
    static bool Destroy(engine::GameObject* object);  // network destroy
    static bool IsMessageQueueRunning();
    static void SetIsMessageQueueRunning(bool on);
    // Removes the local actor's buffered remote calls and every event it left in the room's cache.
    static void CleanBuffer();

    // The default raise options: every player, the sender included, not cached.
    static const net::RaiseEventOptions& defaultEventOptions();

    // ---- raised events ----
    void KickPlayer(const net::Player* player);
    bool SendDataOverNetwork(std::uint8_t code, const net::Table& data);
    bool SendDataOverNetworkToPlayer(std::uint8_t code, const net::Table& data, const net::Player* player);

    // Appends an entry; the same handler may be added several times, under one code or several.
    HandlerId AddCallback(std::uint8_t code, EventHandler handler);
    template <class C, class M>
    requires std::is_member_function_pointer_v<M> HandlerId AddCallback(std::uint8_t code, C* object,
                                                                        M method) {
        if (!object || !method) return 0;
        std::shared_ptr<engine::detail::Handle> life;
        if constexpr (std::is_base_of_v<engine::Object, C>) life = object->HandleRef();
        EventHandler fn = [object, method](const net::Table& data, int sender) {
            (object->*method)(data, sender);
        };
        return Append(code, std::move(fn), object, std::any(method), std::move(life));
    }
    bool RemoveCallback(HandlerId id);
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    bool RemoveCallback(C* object, M method) {
        for (auto& entry : eventHandlers_) {
            if (!entry->alive || entry->object != static_cast<const void*>(object)) continue;
            if (const M* m = std::any_cast<M>(&entry->method); m && *m == method) return Kill(*entry);
        }
        return false;
    }

    // The same on the current world's session; nothing (0, false) when no session exists.
    static HandlerId AddNetworkCallback(std::uint8_t code, EventHandler handler);
    template <class C, class M>
    static HandlerId AddNetworkCallback(std::uint8_t code, C* object, M method) {
        kx_NetSession* session = Instance();
        return session ? session->AddCallback(code, object, method) : 0;
    }
    static bool RemoveNetworkCallback(HandlerId id);
    template <class C, class M>
    static bool RemoveNetworkCallback(C* object, M method) {
        kx_NetSession* session = Instance();
        return session && session->RemoveCallback(object, method);
    }

    // Live entries in registration order.
    int HandlerCount() const;

    // ---- kick reports for the lobby ----
    bool hasPingKick = false;
    void OnPingKick() { hasPingKick = true; }
    bool hasAFKKick() const { return hasAFKKick_; }
    void SethasAFKKick(bool kicked) { hasAFKKick_ = kicked; }

    // The service's event-received callback while the session is enabled.
    void OnEventCustom(const net::EventData& event);

private:
    HandlerId Append(std::uint8_t code, EventHandler fn, const void* object, std::any method,
                     std::shared_ptr<engine::detail::Handle> life);
    bool Kill(EventHandlerEntry& entry);
    void Compact();
    void OnKick(int senderActor);

    // Entries are heap records so that a handler running during a dispatch stays put while others
    // are added behind it.
    std::vector<std::unique_ptr<EventHandlerEntry>> eventHandlers_;
    HandlerId lastId_ = 0;
    int dispatching_ = 0;
    int eventSubscription_ = 0;
    bool hasAFKKick_ = false;
};
