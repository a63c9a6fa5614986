// NetworkView: the engine component that gives an object a network identity, an owner, a serialised
// state stream and remote procedure calls by method name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "net/RoomRecords.h"
#include "net/Types.h"
#include "net/Value.h"

namespace net {

class NetworkClient;
class NetworkView;

// Who sent a call or a state record, and when the server saw it (server time, seconds).
struct MessageInfo {
    int senderActor = 0;
    double timestamp = 0;
    NetworkView* view = nullptr;
    const NetworkClient* client = nullptr;
    // The sending player's record, null when it is no longer in the room.
    const Player* Sender() const;
};

// The state of one view in one serialisation tick: written by the owner, read in the same order by
// every other peer. Reads are strict: a value of another type (or a read past the end) logs a warning
// and gives the fallback.
class SerializeStream {
public:
    SerializeStream() : writing_(true) {}
    explicit SerializeStream(const List& incoming) : writing_(false), values_(incoming) {}

    bool IsWriting() const { return writing_; }
    bool IsReading() const { return !writing_; }
    std::size_t Count() const { return values_.size(); }
    const List& Values() const { return values_; }

    void SendNext(Value v);
    Value ReceiveNext();
    template <class T>
    void Write(const T& v) {
        SendNext(Value(v));
    }
    template <class T>
    T Read(T fallback = T{}) {
        if (next_ >= values_.size()) {
            ReportPastEnd();
            return fallback;
        }
        return values_[next_++].Get<T>(std::move(fallback));
    }
    // Writes `v` on the owner, overwrites it with the received value elsewhere.
    template <class T>
    void Serialize(T& v) {
        if (writing_) {
            Write(v);
        } else {
            v = Read<T>(v);
        }
    }

private:
    void ReportPastEnd() const;
    bool writing_;
    List values_;
    std::size_t next_ = 0;
};

// A component that the view serialises each tick (listed with NetworkView::AddObserved).
class NetworkObserver {
public:
    virtual ~NetworkObserver() = default;
    virtual void OnNetSerializeView(SerializeStream& stream, const MessageInfo& info) = 0;
};

enum class ViewSynchronization : std::uint8_t { Off = 0, UnreliableSequenced = 1 };

namespace detail {
template <class... A>
struct LastIsInfo : std::false_type {};
template <class A>
struct LastIsInfo<A> : std::is_same<std::remove_cvref_t<A>, MessageInfo> {};
template <class A, class B, class... R>
struct LastIsInfo<A, B, R...> : LastIsInfo<B, R...> {};

const Player* FindPlayer(const MessageInfo& info, int actor);

template <class P>
bool DecodeArg(const Value& v, P& out, const MessageInfo& info, std::string& why, std::size_t index) {
    if constexpr (std::is_same_v<P, Value>) {
        out = v;
        return true;
    } else if constexpr (std::is_same_v<P, const Player*>) {
        std::int32_t actor = 0;
        if (!v.TryGet(actor)) {
            why = engine::Str("argument ", index, " should be a player (int actor) but is ", v.TypeName());
            return false;
        }
        out = FindPlayer(info, actor);
        return true;
    } else {
        static_assert(ValueTraits<P>::kKnown,
                      "remote call parameters must be value types, Value or const Player*");
        if (v.TryGet(out)) return true;
        why = engine::Str("argument ", index, " should be ", ValueTypeName(ValueTraits<P>::kType), " but is ",
                          v.TypeName());
        return false;
    }
}

template <class T, class... A, std::size_t... I>
bool CallDecoded(T* target, void (T::*method)(A...), const List& args, const MessageInfo& info,
                 std::string& why, std::index_sequence<I...>) {
    using All = std::tuple<A...>;
    std::tuple<std::remove_cvref_t<std::tuple_element_t<I, All>>...> decoded;
    bool ok = true;
    ((ok = ok && DecodeArg(args[I], std::get<I>(decoded), info, why, I)), ...);
    if (!ok) return false;
    if constexpr (LastIsInfo<A...>::value) {
        (target->*method)(std::get<I>(decoded)..., info);
    } else {
        (target->*method)(std::get<I>(decoded)...);
    }
    return true;
}

inline Value ToArg(const Player* p) {
    return Value(static_cast<std::int32_t>(p ? p->actorNumber : -1));
}
inline Value ToArg(Player* p) {
    return ToArg(static_cast<const Player*>(p));
}
template <class T>
Value ToArg(T&& v) {
    return Value(std::forward<T>(v));
}
}  // namespace detail

// View ids: actor x 1000 + n for objects a player instantiates; 1..999 for scene views (fixed ids the
// scene sets before the object wakes) and room objects. Scene and room views belong to the master
// client: OwnerActor() follows the master. A view registers with its world's client when it wakes and
// unregisters when it is destroyed; a view id can be set or changed later (SetViewID).
// - Outside a room IsMine() is true only in offline mode (single-player code runs as the owner).
// - State is written only for views the local client owns, whose object is active, that observe at
//   least one component, while other players are in the room and the dispatch flag is on. Records
//   from anyone but the view's owner are dropped with a warning; older ones than the last applied
//   from the same owner are dropped quietly (counted in TrafficStats::staleRecords).
// - A call whose arguments do not fit the method (count or types) is dropped with a warning naming
//   the first misfit; a name no component registered is reported once per call.
class NetworkView final : public engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    int ViewID() const { return viewId_; }
    // Registers under the new id (a duplicate id is refused with a warning and leaves the view unregistered).
    void SetViewID(int id);
    // The creator's actor for instantiated objects; for scene and room views, the current master.
    int OwnerActor() const;
    int CreatorActor() const { return creatorActor_; }
    const Player* Owner() const;
    bool IsMine() const;
    bool IsSceneView() const { return viewId_ > 0 && viewId_ < kViewsPerActor && !instantiated_; }
    bool IsRoomObject() const { return roomObject_; }
    bool IsInstantiated() const { return instantiated_; }
    const List& InstantiationData() const { return instantiationData_; }
    const std::string& PrefabName() const { return prefabName_; }
    std::uint8_t Group() const { return group_; }

    // Observed components: each must implement NetworkObserver. They are serialised in the order added.
    void AddObserved(engine::Component* component);
    void RemoveObserved(engine::Component* component);
    std::size_t ObservedCount() const { return observed_.size(); }
    ViewSynchronization Synchronization() const { return sync_; }
    void SetSynchronization(ViewSynchronization s) { sync_ = s; }

    // Registers `method` under `name`. The call's arguments are decoded strictly into the method's
    // parameter types (value types, enums by their underlying type, Value for anything, const Player*
    // from an int actor); a last parameter of const MessageInfo& receives the call info. Several
    // components may register the same name: each runs, in registration order.
    template <class T, class... A>
    void RegisterRpc(std::string name, T* target, void (T::*method)(A...)) {
        static_assert(std::is_base_of_v<engine::Component, T>, "remote call targets are components");
        constexpr std::size_t kCount = sizeof...(A) - (detail::LastIsInfo<A...>::value ? 1 : 0);
        AddMethod(std::move(name), target, kCount,
                  [target, method](const List& args, const MessageInfo& info, std::string& why) {
                      return detail::CallDecoded(target, method, args, info, why,
                                                 std::make_index_sequence<kCount>{});
                  });
    }
    void UnregisterRpcs(engine::Component* target);
    bool HasRpc(std::string_view name) const;

    // Calls `method` on this view's copies. See RpcTarget for who runs it and when.
    template <class... A>
    bool RPC(std::string_view method, RpcTarget target, A&&... args) {
        return SendRpc(method, target, 0, List{detail::ToArg(std::forward<A>(args))...});
    }
    template <class... A>
    bool RPC(std::string_view method, const Player* target, A&&... args) {
        return SendRpc(method, RpcTarget::Player, target ? target->actorNumber : -1,
                       List{detail::ToArg(std::forward<A>(args))...});
    }
    bool SendRpc(std::string_view method, RpcTarget target, int targetActor, List args);

    // Runs the registered methods of that name; false (with a warning) when none runs.
    bool InvokeRpc(const std::string& method, const List& args, const MessageInfo& info);

    // Owner side: fills `stream` from the observed components. Receiver side: hands them the record.
    void WriteState(SerializeStream& stream, const MessageInfo& info);
    void ReadState(const List& values, const MessageInfo& info);

private:
    friend class NetworkClient;
    using Invoker = std::function<bool(const List&, const MessageInfo&, std::string&)>;
    struct Method {
        std::string name;
        engine::Ref<engine::Component> target;
        std::size_t argCount;
        Invoker call;
    };
    void AddMethod(std::string name, engine::Component* target, std::size_t argCount, Invoker call);
    NetworkClient* Client() const;

    int viewId_ = 0;
    int creatorActor_ = 0;
    bool roomObject_ = false;
    bool instantiated_ = false;
    bool instantiationRoot_ = false;
    bool registered_ = false;
    std::uint8_t group_ = 0;
    std::string prefabName_;
    List instantiationData_;
    double creationTime_ = 0;
    std::vector<engine::Ref<engine::Component>> observed_;
    ViewSynchronization sync_ = ViewSynchronization::UnreliableSequenced;
    std::vector<Method> methods_;
    // Sequencing of received state: records older than the last applied one from the same sender drop.
    int lastSeq_ = 0;
    int lastSender_ = -1;
};

}  // namespace net
