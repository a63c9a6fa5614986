// NetworkView: registration, ownership, observed components, the method table and the state stream.
#include "net/NetworkView.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "net/NetworkClient.h"

namespace net {

using engine::Log;
using engine::Str;

// Ties an engine object to its world's network client: a view registers when it wakes, tells who
// owns it, sends and runs calls by name, and moves component state through a stream of values.
// SendRpc hands outgoing calls to the client, while InvokeRpc runs the entries of the method table
// that match a name. WriteState and ReadState walk the same observer list in order, so values are
// matched by position alone and peers must add their observers in the same order.
const Player* MessageInfo::Sender() const {
    return client ? client->GetPlayer(senderActor) : nullptr;
}

const Player* detail::FindPlayer(const MessageInfo& info, int actor) {
    return info.client ? info.client->GetPlayer(actor) : nullptr;
}

void SerializeStream::SendNext(Value v) {
    if (!writing_) {
        Log::Warning("SerializeStream: write on a reading stream ignored.");
        return;
    }
    values_.push_back(std::move(v));
}

Value SerializeStream::ReceiveNext() {
    if (writing_) {
        Log::Warning("SerializeStream: read on a writing stream.");
        return {};
    }
    // The cursor stays put past the end, so later reads fail the same way. With two values, the
    // third read warns and returns a default Value.
    if (next_ >= values_.size()) {
        ReportPastEnd();
        return {};
    }
    return values_[next_++];
}

void SerializeStream::ReportPastEnd() const {
    Log::Warning(Str("SerializeStream: read past the end of a record of ", values_.size(), " values."));
}

// Null without a game object, as there is then no world to ask; callers must test the result.
NetworkClient* NetworkView::Client() const {
    return gameObject() ? world().FindService<NetworkClient>() : nullptr;
}

void NetworkView::Awake() {
    // A view that still has id 0 is not registered here; a later SetViewID does it.
    if (viewId_ > 0) world().Service<NetworkClient>().RegisterView(this);
}

void NetworkView::OnDestroy() {
    if (NetworkClient* c = Client()) c->UnregisterView(this);
}

void NetworkView::SetViewID(int id) {
    if (id < 0) {
        Log::Warning(Str("NetworkView: view id ", id, " refused."));
        return;
    }
    NetworkClient& c = world().Service<NetworkClient>();
    // Runs before the id changes, so the client still sees the old id in viewId_.
    c.UnregisterView(this);
    viewId_ = id;
    // The sequence memory belongs to the old id's records and must not make the new id's first
    // ones look stale.
    lastSeq_ = 0;
    lastSender_ = -1;
    // Before the view wakes, the id is only stored and Awake registers it. Id 0 leaves the view
    // unregistered.
    if (IsAwake() && id > 0) c.RegisterView(this);
}

int NetworkView::OwnerActor() const {
    if (roomObject_ || (viewId_ > 0 && viewId_ < kViewsPerActor)) {
        const NetworkClient* c = Client();
        const Player* m = c ? c->MasterClient() : nullptr;
        return m ? m->actorNumber : kRoomActor;
    }
    // Comes before the division, so an instantiated view reports its recorded creator. Otherwise
    // the id decides: 2003 / 1000 gives actor 2.
    if (instantiated_) return creatorActor_;
    return viewId_ / kViewsPerActor;
}

const Player* NetworkView::Owner() const {
    const NetworkClient* c = Client();
    return c ? c->GetPlayer(OwnerActor()) : nullptr;
}

bool NetworkView::IsMine() const {
    const NetworkClient* c = Client();
    if (!c) return false;
    if (!c->InRoom()) return c->OfflineMode();
    // Same condition as in OwnerActor(); change both together.
    if (roomObject_ || (viewId_ > 0 && viewId_ < kViewsPerActor)) return c->IsMasterClient();
    return OwnerActor() == c->LocalActor();
}

void NetworkView::AddObserved(engine::Component* component) {
    // This check lets WriteState and ReadState use their cast without testing it for null.
    if (!component || !dynamic_cast<NetworkObserver*>(component)) {
        Log::Warning(Str("NetworkView '", gameObject()->name(),
                         "': an observed component must implement NetworkObserver."));
        return;
    }
    for (auto& r : observed_) {
        // A component listed twice would be serialised twice and shift the values of those after
        // it.
        if (r.Get() == component) return;
    }
    observed_.emplace_back(component);
}

void NetworkView::RemoveObserved(engine::Component* component) {
    observed_.erase(
        std::remove_if(observed_.begin(), observed_.end(),
                       [&](const engine::Ref<engine::Component>& r) { return !r || r.Get() == component; }),
        observed_.end());
}

void NetworkView::AddMethod(std::string name, engine::Component* target, std::size_t argCount, Invoker call) {
    if (name.empty() || !target) {
        Log::Warning("NetworkView: a remote method needs a name and a target.");
        return;
    }
    methods_.push_back({std::move(name), engine::Ref<engine::Component>(target), argCount, std::move(call)});
}

// Also clears entries whose target is gone; with a null target it does only that.
void NetworkView::UnregisterRpcs(engine::Component* target) {
    methods_.erase(std::remove_if(methods_.begin(), methods_.end(),
                                  [&](const Method& m) { return !m.target || m.target.Get() == target; }),
                   methods_.end());
}

bool NetworkView::HasRpc(std::string_view name) const {
    return std::any_of(methods_.begin(), methods_.end(),
                       [&](const Method& m) { return m.name == name && m.target; });
}

bool NetworkView::SendRpc(std::string_view method, RpcTarget target, int targetActor, List args) {
    NetworkClient* c = Client();
    if (!c) return false;
    if (viewId_ <= 0) {
        Log::Warning(
            Str("NetworkView '", gameObject()->name(), "': call '", method, "' on a view without an id."));
        return false;
    }
    return c->Rpc(viewId_, method, target, std::move(args), targetActor);
}

bool NetworkView::InvokeRpc(const std::string& method, const List& args, const MessageInfo& info) {
    bool ran = false;
    // Copy: a method may register or unregister others while it runs.
    const std::vector<Method> methods = methods_;
    for (const Method& m : methods) {
        // The target is tested on each pass because an earlier method may have destroyed it.
        if (m.name != method || !m.target) continue;
        // Must come before the call: CallDecoded indexes args without a bounds check of its own. A
        // trailing MessageInfo is not counted, so a method taking (int, const MessageInfo&) needs
        // one argument.
        if (args.size() != m.argCount) {
            Log::Warning(Str("NetworkView ", viewId_, ": call '", method, "' with ", args.size(),
                             " arguments; the method takes ", m.argCount, ". Dropped."));
            continue;
        }
        std::string why;
        if (!m.call(args, info, why)) {
            Log::Warning(Str("NetworkView ", viewId_, ": call '", method, "' dropped: ", why, "."));
            continue;
        }
        ran = true;
    }
    // Warns only if no live method has the name; a misfit in count or type was already reported in
    // the loop.
    if (!ran && std::none_of(methods.begin(), methods.end(),
                             [&](const Method& m) { return m.name == method && m.target; })) {
        Log::Warning(
            Str("NetworkView ", viewId_, " ('", gameObject()->name(), "'): no method '", method, "'."));
    }
    return ran;
}

void NetworkView::WriteState(SerializeStream& stream, const MessageInfo& info) {
    for (auto& r : observed_) {
        engine::Component* c = r.Get();
        if (!c) continue;
        dynamic_cast<NetworkObserver*>(c)->OnNetSerializeView(stream, info);
    }
}

void NetworkView::ReadState(const List& values, const MessageInfo& info) {
    // All observers share this one cursor. If the first reads three values, the second starts at
    // index 3, so each must read exactly as many as it wrote.
    SerializeStream stream(values);
    for (auto& r : observed_) {
        engine::Component* c = r.Get();
        if (!c) continue;
        dynamic_cast<NetworkObserver*>(c)->OnNetSerializeView(stream, info);
    }
}

}  // namespace net
