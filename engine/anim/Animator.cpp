// Animator: parameters, per-layer state machine evaluation, cross-fades, callbacks, bone map and IK records.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/AnimatorSystem.h"

namespace engine {

namespace {

// Plays an animator controller's state machines, one per layer, and tells state behaviours and
// event handlers what happened. A frame goes through Update: Evaluate advances every layer and
// takes transitions, Flush delivers the queued callbacks, and RunIKPass then lets sibling
// behaviours fill in IK records. Evaluation only queues callbacks, so user code never runs while a
// layer is half changed. Play and cross-fade calls use the same queue but flush it before they
// return. Replacing the controller raises a generation number, which makes callback loops already
// under way stop.
const char* const kBoneNames[] = {"Hips",          "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg",
                                  "RightLowerLeg", "LeftFoot",     "RightFoot",     "Spine",
                                  "Chest",         "Neck",         "Head",          "LeftShoulder",
                                  "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm",
                                  "RightLowerArm", "LeftHand",     "RightHand"};

// Keys of the once-only warnings that are not about a hash.
constexpr int kWarnIKOutsidePass = 1;

// Lets StateOf return a reference even when there is no such state. Its fields have their default
// values, and it lives until the program ends.
const AnimatorState& EmptyState() {
    static const AnimatorState empty;  // immutable, shared by all worlds
    return empty;
}

const AnimatorIKState& EmptyIK() {
    static const AnimatorIKState empty;  // immutable, shared by all worlds
    return empty;
}

}  // namespace

// The enum value is the index into kBoneNames, so the table must keep the order of the enum.
// Values outside the table give "LastBone".
const char* HumanBodyBonesName(HumanBodyBones bone) {
    const int i = static_cast<int>(bone);
    return (i >= 0 && i < static_cast<int>(HumanBodyBones::LastBone)) ? kBoneNames[i] : "LastBone";
}

Animator::~Animator() = default;

void Animator::Awake() {
    // Awake may run again, but the system must hold this animator only once.
    if (registered_) return;
    registered_ = true;
    world().Service<AnimatorSystem>().Register(this);
}

// ---- controller ---------------------------------------------------------------------------------

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    // Flush and RunIKPass compare this number with the one they started with. A change tells them
    // that the layers and behaviours they were walking have been rebuilt.
    ++generation_;
    // Callbacks still queued for the old controller are dropped, and its active states get no exit
    // callback.
    pending_.clear();
    params_.clear();
    layers_.clear();
    behaviours_.clear();
    warned_.clear();
    velocity_ = Vec3::Zero();
    lastIKLayer_ = -1;
    if (!controller_) return;
    for (const AnimatorControllerParameter& p : controller_->parameters()) {
        // Each animator gets its own copy of the values, so setting a parameter never alters the
        // controller, which other animators may share.
        params_.push_back({p.nameHash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    // Without a game object the current world is used to look up behaviours by name. If there is
    // none either, only slots with a factory yield a behaviour.
    World* w = gameObject() ? &world() : World::Current();
    const auto& layers = controller_->layers();
    layers_.resize(layers.size());
    behaviours_.resize(layers.size());
    for (std::size_t l = 0; l < layers.size(); ++l) {
        // The first layer starts at full weight whatever its defaultWeight says.
        layers_[l].weight = l == 0 ? 1.0f : layers[l].defaultWeight;
        // A state of -1 marks a layer without states, which EvaluateLayer skips. The enter
        // callback of the default state is not queued here but at the first evaluation or
        // cross-fade.
        layers_[l].current.state = layers[l].states.empty() ? -1 : layers[l].defaultState;
        // behaviours_ is indexed by layer and then by state, exactly as in the controller, so it
        // needs a list even for states without behaviours.
        behaviours_[l].resize(layers[l].states.size());
        for (std::size_t s = 0; s < layers[l].states.size(); ++s) {
            for (const StateBehaviourSlot& entry : layers[l].states[s].behaviours) {
                std::unique_ptr<StateMachineBehaviour> b;
                // A factory takes precedence over the name. Either way this animator gets its own
                // instances, and a slot that yields none is left out.
                if (entry.factory) {
                    b = entry.factory();
                } else if (w) {
                    b = w->Service<AnimatorSystem>().MakeStateBehaviour(entry.name);
                }
                if (b) behaviours_[l][s].push_back(std::move(b));
            }
        }
    }
}

bool Animator::SetController(std::string_view name) {
    auto c = AnimatorController::Load(name);
    // When loading fails, the controller in use stays, along with its states and parameters.
    if (!c) return false;
    SetRuntimeAnimatorController(std::move(c));
    return true;
}

// ---- parameters ---------------------------------------------------------------------------------

void Animator::WarnOnce(int key, std::string_view text) const {
    // Parameter hashes, state hashes and the fixed keys share this one list. The first message for
    // a key silences later ones with that key until the controller is replaced.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning(Str("Animator on '", gameObject() ? gameObject()->name() : std::string("?"), "': ", text));
}

int Animator::FindParam(int hash) const {
    for (std::size_t i = 0; i < params_.size(); ++i) {
        if (params_[i].hash == hash) return static_cast<int>(i);
    }
    return -1;
}

// Finds a parameter and checks its type. On a mismatch it warns once for the hash and returns
// null, which getters turn into a zero value and setters into no change. With triggerToo set, a
// trigger is accepted as well as the requested type.
const Animator::Param* Animator::ParamFor(int hash, AnimatorControllerParameterType type, const char* use,
                                          bool triggerToo, std::string_view name) const {
    const int i = FindParam(hash);
    // The label is the caller's name if given, else the name the controller has for the hash, else
    // the number itself, as in "#123".
    auto label = [&]() -> std::string {
        if (!name.empty()) return std::string(name);
        if (controller_) {
            const int p = controller_->FindParameter(hash);
            if (p >= 0) return controller_->parameters()[p].name;
        }
        return Str("#", hash);
    };
    if (i < 0) {
        WarnOnce(hash, Str("parameter '", label(), "' does not exist."));
        return nullptr;
    }
    const Param& p = params_[i];
    const bool ok = p.type == type || (triggerToo && p.type == AnimatorControllerParameterType::Trigger);
    if (!ok) {
        WarnOnce(hash, Str("parameter '", label(), "' is a ", ParameterTypeName(p.type), ", not a ",
                           ParameterTypeName(type), " (", use, ")."));
        return nullptr;
    }
    return &p;
}

// Reuses the const lookup; the cast is valid because this object is not const here. It passes
// false for triggerToo, so setters need the exact type: SetBool does not set a trigger, nor
// SetTrigger a bool.
Animator::Param* Animator::ParamFor(int hash, AnimatorControllerParameterType type, const char* use,
                                    std::string_view name) {
    return const_cast<Param*>(static_cast<const Animator*>(this)->ParamFor(hash, type, use, false, name));
}

float Animator::GetFloat(std::string_view name) const {
    const Param* p =
        ParamFor(AnimatorHash(name), AnimatorControllerParameterType::Float, "GetFloat", false, name);
    return p ? p->f : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    // A NaN would fail every Greater and Less test, and a non-finite speed parameter would spoil
    // the playback time for good. The old value is kept.
    if (!std::isfinite(value)) {
        WarnOnce(AnimatorHash(name), Str("a non-finite value for '", name, "' is refused."));
        return;
    }
    if (Param* p = ParamFor(AnimatorHash(name), AnimatorControllerParameterType::Float, "SetFloat", name))
        p->f = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Param* p =
        ParamFor(AnimatorHash(name), AnimatorControllerParameterType::Int, "GetInteger", false, name);
    return p ? p->i : 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = ParamFor(AnimatorHash(name), AnimatorControllerParameterType::Int, "SetInteger", name))
        p->i = value;
}

bool Animator::GetBool(std::string_view name) const {
    // Triggers can be read as bools: they are true from SetTrigger until they are consumed or
    // cleared.
    const Param* p =
        ParamFor(AnimatorHash(name), AnimatorControllerParameterType::Bool, "GetBool", true, name);
    return p && p->b;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = ParamFor(AnimatorHash(name), AnimatorControllerParameterType::Bool, "SetBool", name))
        p->b = value;
}

void Animator::SetTrigger(std::string_view name) {
    if (Param* p =
            ParamFor(AnimatorHash(name), AnimatorControllerParameterType::Trigger, "SetTrigger", name)) {
        // The flag lasts until a transition takes it, ResetTrigger clears it or the next Evaluate
        // ends. A trigger that no transition can use in that evaluation is therefore lost, not
        // saved for later.
        p->b = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (Param* p =
            ParamFor(AnimatorHash(name), AnimatorControllerParameterType::Trigger, "ResetTrigger", name)) {
        p->b = false;
    }
}

// The overloads taking a hash follow the same rules as those taking a name and save hashing the
// name on each call.
float Animator::GetFloat(int hash) const {
    const Param* p = ParamFor(hash, AnimatorControllerParameterType::Float, "GetFloat", false);
    return p ? p->f : 0.0f;
}

void Animator::SetFloat(int hash, float value) {
    if (!std::isfinite(value)) {
        WarnOnce(hash, Str("a non-finite float value is refused."));
        return;
    }
    if (Param* p = ParamFor(hash, AnimatorControllerParameterType::Float, "SetFloat")) p->f = value;
}

int Animator::GetInteger(int hash) const {
    const Param* p = ParamFor(hash, AnimatorControllerParameterType::Int, "GetInteger", false);
    return p ? p->i : 0;
}

void Animator::SetInteger(int hash, int value) {
    if (Param* p = ParamFor(hash, AnimatorControllerParameterType::Int, "SetInteger")) p->i = value;
}

bool Animator::GetBool(int hash) const {
    const Param* p = ParamFor(hash, AnimatorControllerParameterType::Bool, "GetBool", true);
    return p && p->b;
}

void Animator::SetBool(int hash, bool value) {
    if (Param* p = ParamFor(hash, AnimatorControllerParameterType::Bool, "SetBool")) p->b = value;
}

void Animator::SetTrigger(int hash) {
    if (Param* p = ParamFor(hash, AnimatorControllerParameterType::Trigger, "SetTrigger")) p->b = true;
}

void Animator::ResetTrigger(int hash) {
    if (Param* p = ParamFor(hash, AnimatorControllerParameterType::Trigger, "ResetTrigger")) p->b = false;
}

// ---- states -------------------------------------------------------------------------------------

const AnimatorState& Animator::StateOf(int layer, int state) const {
    // A bad layer or state gives the empty state, so callers can read the result without checking
    // it.
    if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers().size()))
        return EmptyState();
    const auto& states = controller_->layers()[layer].states;
    return (state >= 0 && state < static_cast<int>(states.size())) ? states[state] : EmptyState();
}

float Animator::EffectiveSpeed(const AnimatorState& s) const {
    float multiplier = 1.0f;
    if (!s.speedParameter.empty()) {
        const int i = FindParam(s.speedParameterHash);
        if (i >= 0 && params_[i].type == AnimatorControllerParameterType::Float) multiplier = params_[i].f;
    }
    return s.speed * multiplier;
}

// Gives the seconds one pass through the clip takes at the present speed, in either direction: a 2
// second clip at speed -4 takes 0.5. At speed 0 the plain clip length is returned to avoid
// dividing by zero.
float Animator::StateLength(const AnimatorState& s) const {
    const float speed = std::fabs(EffectiveSpeed(s));
    return speed > 0.0f ? s.clipLength() / speed : s.clipLength();
}

AnimatorStateInfo Animator::InfoFor(int layer, const Playback& play) const {
    AnimatorStateInfo info;
    if (play.state < 0) return info;
    const AnimatorState& s = StateOf(layer, play.state);
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.nameHash;
    info.tagHash = s.tagHash;
    info.name = s.name;
    const float clip = s.clipLength();
    // The time is not wrapped, so the whole part counts finished loops: 3 seconds into a looping 2
    // second clip gives 1.5. A state without clip length reports 1, as if it had played through.
    info.normalizedTime = clip > 0.0f ? static_cast<float>(play.time / clip) : 1.0f;
    info.length = StateLength(s);
    info.speed = s.speed;
    // Dividing by the state's own speed leaves the parameter's share. At speed 0 that share cannot
    // be recovered, so 1 is reported.
    info.speedMultiplier = s.speed != 0.0f ? EffectiveSpeed(s) / s.speed : 1.0f;
    info.loop = s.loop();
    return info;
}

// Returns the layer that holds the state and writes the state's index to `state`. Layer -1
// searches the layers in order and the first match wins; any other number looks in that layer
// alone. The result is -1 if nothing is found.
int Animator::ResolveLayer(int stateHash, int layer, int& state) const {
    state = -1;
    if (!controller_) return -1;
    const auto& layers = controller_->layers();
    if (layer == -1) {
        for (std::size_t l = 0; l < layers.size(); ++l) {
            state = layers[l].FindState(stateHash);
            if (state >= 0) return static_cast<int>(l);
        }
        return -1;
    }
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    state = layers[layer].FindState(stateHash);
    return state >= 0 ? layer : -1;
}

bool Animator::HasState(int layer, int stateHash) const {
    int state = -1;
    return ResolveLayer(stateHash, layer, state) >= 0;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[layer].inTransition;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return InfoFor(layer, layers_[layer].current);
}

// During a fade the current state is still the one being left, and this reports the one being
// entered. Outside a fade the result is a default info.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    return InfoFor(layer, layers_[layer].next);
}

std::string Animator::GetLayerName(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return {};
    return controller_->layers()[layer].name;
}

int Animator::GetLayerIndex(std::string_view name) const {
    return controller_ ? controller_->FindLayer(name) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    return (layer >= 0 && layer < layerCount()) ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount() || !std::isfinite(weight)) {
        // The key is hashed from a text containing the layer number, so each refused layer gets
        // its own single warning.
        WarnOnce(AnimatorHash(Str("layer weight ", layer)),
                 Str("layer ", layer, " or weight ", weight, " is refused."));
        return;
    }
    // The weight has no effect on evaluation here: a layer at weight 0 still advances, takes
    // transitions and fires events.
    layers_[layer].weight = Mathf::Clamp01(weight);
}

void Animator::SetSpeed(float speed) {
    // Zero and negative speeds are accepted: zero freezes states and fades, and a negative speed
    // plays states backwards.
    if (!std::isfinite(speed)) {
        Log::Warning(Str("Animator: speed ", speed, " refused."));
        return;
    }
    speed_ = speed;
}

// ---- playback -----------------------------------------------------------------------------------

void Animator::QueueCallback(Pending::Kind kind, int layer, const Playback& play) {
    // Enter and exit records are only worth keeping if the state has behaviours to receive them.
    // The layer and state are checked first because they index behaviours_.
    if (kind != Pending::Kind::Event && (layer >= static_cast<int>(behaviours_.size()) || play.state < 0 ||
                                         behaviours_[layer][play.state].empty())) {
        return;
    }
    // The info is taken now, so a callback sees the state as it was when the change happened, not
    // as it is on delivery. Callers must therefore queue an exit before they overwrite the
    // playback.
    pending_.push_back({kind, layer, play.state, InfoFor(layer, play), {}});
}

// Cuts straight to a state, even the one already playing, which then gets an exit and a new enter.
// A fade in progress is dropped, and its target gets an exit too, because it had its enter when
// the fade began.
void Animator::StartPlay(int layer, int state, double time) {
    Layer& L = layers_[layer];
    // A state that never had its enter callback gets no exit either.
    if (L.currentEntered) QueueCallback(Pending::Kind::Exit, layer, L.current);
    if (L.inTransition) QueueCallback(Pending::Kind::Exit, layer, L.next);
    L.inTransition = false;
    L.current = {state, time};
    L.currentEntered = true;
    QueueCallback(Pending::Kind::Enter, layer, L.current);
}

void Animator::StartFade(int layer, int state, float seconds, double offsetTime) {
    Layer& L = layers_[layer];
    if (L.inTransition) {
        // Fading again to the state already being entered changes nothing, so repeating the call
        // every frame does not restart the fade.
        if (L.next.state == state) return;
        // A new fade interrupts the old one by making its target the source. With A fading to B, a
        // fade to C exits A, goes on from B at its present time and enters C.
        QueueCallback(Pending::Kind::Exit, layer, L.current);
        L.current = L.next;
        L.inTransition = false;
    } else if (L.current.state == state) {
        return;
    }
    // A fade can be asked for before the first evaluation. The source needs its enter now, so that
    // the exit at the end of the fade has a partner.
    if (!L.currentEntered) {
        L.currentEntered = true;
        QueueCallback(Pending::Kind::Enter, layer, L.current);
    }
    // Written as a negation so that NaN also ends up here. Such a fade becomes an immediate cut,
    // and a running fade always has a duration above zero.
    if (!(seconds > 0.0f)) {
        QueueCallback(Pending::Kind::Exit, layer, L.current);
        L.current = {state, offsetTime};
        QueueCallback(Pending::Kind::Enter, layer, L.current);
        return;
    }
    L.next = {state, offsetTime};
    L.inTransition = true;
    L.transitionDuration = seconds;
    L.transitionElapsed = 0.0f;
    // Both states now count as entered. The source gets its exit when EvaluateLayer finishes the
    // fade, or earlier if it is interrupted.
    QueueCallback(Pending::Kind::Enter, layer, L.next);
}

int Animator::ResolveOrWarn(int stateHash, int layer, int& state, std::string_view name,
                            const char* what) const {
    const int l = ResolveLayer(stateHash, layer, state);
    if (l < 0) {
        const std::string label = name.empty() ? Str("#", stateHash) : std::string(name);
        WarnOnce(stateHash, Str(what, ": state '", label, "' is not in ",
                                layer < 0 ? std::string("any layer") : Str("layer ", layer), "; ignored."));
    }
    return l;
}

void Animator::PlayAt(int stateHash, std::string_view name, int layer, float time, bool normalized) {
    int state = -1;
    const int l = ResolveOrWarn(stateHash, layer, state, name, "Play");
    if (l < 0) return;
    const Layer& L = layers_[l];
    // With a non-finite time, a state that is already playing and not fading simply goes on.
    // Otherwise the state starts from the beginning.
    if (std::isinf(time) || std::isnan(time)) {
        if (L.current.state == state && !L.inTransition) return;
        time = 0.0f;
    }
    // Playback time is kept in clip seconds, so the fraction is multiplied by the clip length and
    // not by StateLength: 0.5 of a 4 second clip is 2, whatever the speed.
    const double seconds = normalized ? static_cast<double>(time) * StateOf(l, state).clipLength() : time;
    StartPlay(l, state, seconds);
    // Callbacks run before Play returns, and one of them may destroy this animator, so nothing
    // here may use members after this call.
    Flush();
}

void Animator::FadeTo(int stateHash, std::string_view name, float duration, bool normalized, int layer,
                      float offset) {
    int state = -1;
    const int l = ResolveOrWarn(stateHash, layer, state, name, "CrossFade");
    if (l < 0) return;
    if (!std::isfinite(duration)) duration = 0.0f;
    if (!std::isfinite(offset)) offset = 0.0f;
    double seconds = duration;
    double offsetTime = offset;
    if (normalized) {
        const Layer& L = layers_[l];
        // If a fade is running, StartFade will make its target the new source, so the duration
        // must be measured against that state.
        const int source = L.inTransition ? L.next.state : L.current.state;
        // The duration is a fraction of the source's playing time: 0.25 of a 2 second clip at
        // speed 2 gives 0.25 seconds. The offset is a fraction of the target's clip and ignores
        // speed.
        seconds = static_cast<double>(duration) * StateLength(StateOf(l, source));
        offsetTime = static_cast<double>(offset) * StateOf(l, state).clipLength();
    }
    StartFade(l, state, static_cast<float>(seconds), offsetTime);
    Flush();
}

// In these wrappers the hash finds the state and the name only serves the warning text. The
// FixedTime forms take seconds instead of fractions.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    PlayAt(AnimatorHash(stateName), stateName, layer, normalizedTime, true);
}
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    PlayAt(stateHash, {}, layer, normalizedTime, true);
}
void Animator::PlayInFixedTime(std::string_view stateName, int layer, float fixedTime) {
    PlayAt(AnimatorHash(stateName), stateName, layer, fixedTime, false);
}
void Animator::PlayInFixedTime(int stateHash, int layer, float fixedTime) {
    PlayAt(stateHash, {}, layer, fixedTime, false);
}
void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    FadeTo(AnimatorHash(stateName), stateName, normalizedDuration, true, layer, normalizedTimeOffset);
}
void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedTimeOffset) {
    FadeTo(stateHash, {}, normalizedDuration, true, layer, normalizedTimeOffset);
}
void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedDuration, int layer,
                                    float fixedTimeOffset) {
    FadeTo(AnimatorHash(stateName), stateName, fixedDuration, false, layer, fixedTimeOffset);
}
void Animator::CrossFadeInFixedTime(int stateHash, float fixedDuration, int layer, float fixedTimeOffset) {
    FadeTo(stateHash, {}, fixedDuration, false, layer, fixedTimeOffset);
}

// ---- evaluation ---------------------------------------------------------------------------------

void Animator::Advance(int layer, Playback& play, float dt, double& prevNormalized, double& newNormalized) {
    const AnimatorState& s = StateOf(layer, play.state);
    const double clip = s.clipLength();
    const double from = play.time;
    double to = from + static_cast<double>(dt) * EffectiveSpeed(s);
    // Backward play stops at the start, but forward time runs on past the clip's end. Exit times
    // above 1 rely on that. Looping time is not wrapped in either direction, so that loops can be
    // counted.
    if (!s.loop()) to = std::max(to, 0.0);
    play.time = to;
    // A state without clip length counts as played through, so an exit time of up to 1 is reached
    // at once if it does not loop.
    prevNormalized = clip > 0.0 ? from / clip : 1.0;
    newNormalized = clip > 0.0 ? to / clip : 1.0;
    if (s.clip && !s.clip->events().empty()) {
        CrossedEvents(s.clip->events(), s.clip->length(), s.loop() ? ClipTimeMode::Loop : ClipTimeMode::Once,
                      from, to, eventScratch_);
        for (int e : eventScratch_) {
            // Events wait in the queue along with enters and exits, which keeps them in the order
            // they arose.
            pending_.push_back({Pending::Kind::Event, layer, play.state, {}, s.clip->events()[e]});
        }
    }
}

// All conditions must hold, and an empty list always does. A condition on an unknown parameter
// fails, which blocks its transition.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const int i = FindParam(c.parameterHash);
        if (i < 0) return false;
        const Param& p = params_[i];
        // Greater and Less work on floats, so an Int parameter is converted first. If and IfNot
        // read the flag that bools and triggers share.
        const float v = p.type == AnimatorControllerParameterType::Int ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = p.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = p.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = p.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears only the triggers this transition tested. Layers share the parameters and are evaluated
// in order, so a trigger taken by one layer is gone for the layers after it.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        const int i = FindParam(c.parameterHash);
        if (i >= 0 && params_[i].type == AnimatorControllerParameterType::Trigger) params_[i].b = false;
    }
}

namespace {
bool ExitTimeReached(const AnimatorStateTransition& t, bool loop, double prev, double now) {
    if (!t.hasExitTime) return true;
    const double e = t.exitTime;
    // In a looping state, an exit time below 1 is met only in the step that crosses it, once per
    // loop. For 0.75, a step from 1.5 to 2.0 compares floor(1.25) = 1 with floor(0.75) = 0 and
    // passes; the next step, to 2.5, compares 1 with 1 and does not.
    if (loop && e < 1.0) return std::floor(now - e) > std::floor(prev - e);
    // Otherwise the test stays true once the time is reached. In a looping state, 2.5 means two
    // and a half loops.
    return now >= e;
}
}  // namespace

void Animator::EvaluateLayer(int layer, float dt) {
    Layer& L = layers_[layer];
    if (L.current.state < 0) return;
    // Queues the enter callback of the default state, which was not sent when the controller was
    // set.
    if (!L.currentEntered) {
        L.currentEntered = true;
        QueueCallback(Pending::Kind::Enter, layer, L.current);
    }
    double prev = 0.0;
    double now = 0.0;
    Advance(layer, L.current, dt, prev, now);
    if (L.inTransition) {
        double p2 = 0.0;
        double n2 = 0.0;
        Advance(layer, L.next, dt, p2, n2);
        // The absolute value lets a fade go forward when the animator plays backwards. The step
        // already includes speed_, so at speed 0 the fade stands still.
        L.transitionElapsed += std::fabs(dt);
        if (L.transitionElapsed >= L.transitionDuration) {
            QueueCallback(Pending::Kind::Exit, layer, L.current);
            // The target keeps the time it reached during the fade and needs no enter, as it had
            // one at the start. Returning here puts off its own transitions until the next
            // evaluation.
            L.current = L.next;
            L.inTransition = false;
            return;
        }
    }
    // The controller's transitions cannot interrupt a fade; only Play and cross-fade calls can.
    if (L.inTransition) return;

    const AnimatorControllerLayer& cl = controller_->layers()[layer];
    const AnimatorState& current = cl.states[L.current.state];
    const bool loop = current.loop();
    // The order of the list is the priority: the first transition that passes is taken and the
    // rest are not looked at, so a layer starts at most one per evaluation.
    auto tryList = [&](const std::vector<AnimatorStateTransition>& list, bool any) {
        for (const AnimatorStateTransition& t : list) {
            // Without this, a transition from any state whose condition stays true would restart
            // its own target again and again.
            if (any && t.destination == L.current.state) continue;
            if (!ExitTimeReached(t, loop, prev, now) || !ConditionsHold(t)) continue;
            ConsumeTriggers(t);
            const AnimatorState& dest = cl.states[t.destination];
            // A duration that is not fixed is a fraction of the present state's playing time, as
            // in FadeTo.
            const float seconds = t.hasFixedDuration ? t.duration : t.duration * StateLength(current);
            const double offset = static_cast<double>(t.offset) * dest.clipLength();
            // StartFade ignores a fade to the current state, so this case needs StartPlay. The
            // transition's duration is not used then.
            if (t.destination == L.current.state) {
                StartPlay(layer, t.destination, offset);  // a state's transition to itself restarts it
            } else {
                StartFade(layer, t.destination, seconds, offset);
            }
            return true;
        }
        return false;
    };
    // Transitions from any state go first; the state's own are tried only if none of those was
    // taken.
    if (!tryList(cl.anyStateTransitions, true)) tryList(current.transitions, false);
}

void Animator::Evaluate(float dt) {
    // A non-finite step would end up in every playback time, so the whole evaluation is skipped.
    if (!controller_ || !std::isfinite(dt)) return;
    for (int l = 0; l < layerCount(); ++l) EvaluateLayer(l, dt);
    // This must wait until every layer has had a chance to use the triggers.
    for (Param& p : params_) {
        if (p.type == AnimatorControllerParameterType::Trigger) p.b = false;
    }
    velocity_ = Vec3::Zero();
    // Only the first layer contributes to the velocity.
    if (!layers_.empty() && layers_[0].current.state >= 0) {
        const Layer& L = layers_[0];
        const AnimatorState& cur = StateOf(0, L.current.state);
        Vec3 v = cur.velocity * EffectiveSpeed(cur);
        if (L.inTransition && L.transitionDuration > 0.0f) {
            const AnimatorState& next = StateOf(0, L.next.state);
            // Blends the two velocities by the progress of the fade: 0.1 seconds into a 0.4 second
            // fade takes a quarter of the target's velocity.
            v = Vec3::Lerp(v, next.velocity * EffectiveSpeed(next),
                           L.transitionElapsed / L.transitionDuration);
        }
        // The velocity is turned by the object's rotation. speed_ comes in here because
        // EffectiveSpeed leaves it out.
        velocity_ = transform()->rotation() * (v * speed_);
    }
}

void Animator::Flush() {
    while (!pending_.empty()) {
        std::vector<Pending> calls;
        // Taking the batch out first lets callbacks queue new entries while it is being walked. A
        // Play call inside a callback flushes its own entries at once, before the rest of this
        // batch, and the outer loop picks up whatever is left.
        calls.swap(pending_);
        const Ref<Animator> self(this);
        const std::uint64_t generation = generation_;
        for (const Pending& c : calls) {
            // A callback may destroy this animator at once or give it another controller.
            if (!self || generation_ != generation) return;
            if (c.kind == Pending::Kind::Event) {
                // Clip events go to handlers registered by behaviours of this game object, not to
                // the state's own behaviours.
                world().Service<AnimationEventHandlers>().Dispatch(gameObject(), c.event);
                continue;
            }
            if (c.layer >= static_cast<int>(behaviours_.size()) ||
                c.state >= static_cast<int>(behaviours_[c.layer].size())) {
                continue;
            }
            auto& list = behaviours_[c.layer][c.state];
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (!self || generation_ != generation) return;
                if (c.kind == Pending::Kind::Enter) {
                    list[i]->OnStateEnter(*this, c.info, c.layer);
                } else {
                    list[i]->OnStateExit(*this, c.info, c.layer);
                }
            }
        }
    }
}

void Animator::Update(float deltaTime) {
    if (!gameObject()) return;
    World::Scope scope(world());
    // The order matters: callbacks see the states after this step, and the IK pass sees what the
    // callbacks changed.
    Evaluate(deltaTime * speed_);
    const Ref<Animator> self(this);
    Flush();
    // A callback may have destroyed this animator, in which case there is no IK pass.
    if (self) RunIKPass();
}

void Animator::FrameStep(float deltaTime) {
    Update(deltaTime);
}

// ---- bones --------------------------------------------------------------------------------------

bool Animator::isHuman() const {
    // One mapped bone whose transform still exists is enough.
    return std::any_of(bones_.begin(), bones_.end(),
                       [](const Ref<Transform>& t) { return static_cast<bool>(t); });
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    const int i = static_cast<int>(bone);
    // LastBone is the size of the table and not a bone. Null is also the answer for a bone without
    // a transform.
    if (i < 0 || i >= static_cast<int>(HumanBodyBones::LastBone)) return nullptr;
    return bones_[i].Get();
}

void Animator::SetBoneTransform(HumanBodyBones bone, Transform* t) {
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= static_cast<int>(HumanBodyBones::LastBone)) {
        Log::Warning(Str("Animator: bone id ", i, " is out of range."));
        return;
    }
    bones_[i].Reset(t);
}

// ---- IK -----------------------------------------------------------------------------------------

void Animator::ResetIK(AnimatorIKState& ik) const {
    // The pass count is the one value that survives the reset. All weights go back to their
    // defaults, so receivers must set them again in every pass.
    const int passes = ik.passes;
    ik = AnimatorIKState{};
    ik.passes = passes;
    auto at = [&](HumanBodyBones b, Vec3& pos, Quat* rot) {
        const Transform* t = GetBoneTransform(b);
        // A bone that is not mapped starts from the animator's own transform.
        if (!t) t = transform();
        pos = t->position();
        if (rot) *rot = t->rotation();
    };
    // The setters use the goal and hint enum values as indices, so these two lists must keep the
    // order of those enums.
    const HumanBodyBones goalBones[4] = {HumanBodyBones::LeftFoot, HumanBodyBones::RightFoot,
                                         HumanBodyBones::LeftHand, HumanBodyBones::RightHand};
    const HumanBodyBones hintBones[4] = {HumanBodyBones::LeftLowerLeg, HumanBodyBones::RightLowerLeg,
                                         HumanBodyBones::LeftLowerArm, HumanBodyBones::RightLowerArm};
    for (int i = 0; i < 4; ++i) {
        at(goalBones[i], ik.goals[i].position, &ik.goals[i].rotation);
        at(hintBones[i], ik.hints[i].position, nullptr);
    }
    at(HumanBodyBones::Head, ik.lookAt.position, nullptr);
}

void Animator::RunIKPass() {
    if (!controller_) return;
    const Ref<Animator> self(this);
    const std::uint64_t generation = generation_;
    // Filled at the first layer that has an IK pass and reused for the later ones. References are
    // held because a receiver may be destroyed by another's callback.
    std::vector<Ref<Behaviour>> receivers;
    for (int l = 0; l < layerCount(); ++l) {
        if (!controller_->layers()[l].ikPass) continue;
        if (receivers.empty()) {
            for (const auto& c : gameObject()->Components()) {
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b != this) receivers.emplace_back(b);
            }
            // With nobody to call, the records are left as they were and no pass is counted.
            if (receivers.empty()) return;
        }
        AnimatorIKState& ik = layers_[l].ik;
        ResetIK(ik);
        ik.frame = world().time().frameCount;
        ++ik.passes;
        // The setters work only while this is set, and they write to this layer's record. It must
        // be cleared on each way out that leaves the animator alive.
        ikLayer_ = l;
        lastIKLayer_ = l;
        for (const Ref<Behaviour>& r : receivers) {
            Behaviour* b = r.Get();
            if (b && b->isActiveAndEnabled()) b->OnAnimatorIK(l);
            // This check comes first because a destroyed animator has no generation_ left to read.
            if (!self) return;
            // A new controller has rebuilt layers_, so the remaining layers and the record in `ik`
            // are no longer those this pass began with.
            if (generation_ != generation) {
                ikLayer_ = -1;
                return;
            }
        }
        ikLayer_ = -1;
    }
}

// Gives the setters the record of the layer whose pass is running. Outside a pass it returns null,
// so the call has no effect. All setters share one warning key, so only the first stray call is
// logged.
AnimatorIKState* Animator::IKTarget(const char* what) {
    if (ikLayer_ < 0 || ikLayer_ >= layerCount()) {
        WarnOnce(kWarnIKOutsidePass, Str(what, " was called outside the IK pass and is ignored."));
        return nullptr;
    }
    return &layers_[ikLayer_].ik;
}

// During a pass the getters read the layer being processed, afterwards the last layer that had a
// pass. Before the first pass there is no record, and they return default values.
const AnimatorIKState* Animator::IKSource() const {
    const int l = ikLayer_ >= 0 ? ikLayer_ : lastIKLayer_;
    return (l >= 0 && l < layerCount()) ? &layers_[l].ik : nullptr;
}

const AnimatorIKState& Animator::GetIKState(int layer) const {
    return (layer >= 0 && layer < layerCount()) ? layers_[layer].ik : EmptyIK();
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    if (AnimatorIKState* ik = IKTarget("SetLookAtWeight")) {
        ik->lookAt.weight = Mathf::Clamp01(weight);
        ik->lookAt.bodyWeight = Mathf::Clamp01(bodyWeight);
        ik->lookAt.headWeight = Mathf::Clamp01(headWeight);
        ik->lookAt.eyesWeight = Mathf::Clamp01(eyesWeight);
        ik->lookAt.clampWeight = Mathf::Clamp01(clampWeight);
    }
}

void Animator::SetLookAtPosition(const Vec3& position) {
    if (AnimatorIKState* ik = IKTarget("SetLookAtPosition")) ik->lookAt.position = position;
}

// The mask in this and the other goal and hint methods keeps the index within the four records; a
// value of 5 would use record 1.
void Animator::SetIKPosition(AvatarIKGoal goal, const Vec3& position) {
    if (AnimatorIKState* ik = IKTarget("SetIKPosition"))
        ik->goals[static_cast<int>(goal) & 3].position = position;
}

void Animator::SetIKRotation(AvatarIKGoal goal, const Quat& rotation) {
    if (AnimatorIKState* ik = IKTarget("SetIKRotation")) {
        // Stored at unit length, so readers need not normalize it.
        ik->goals[static_cast<int>(goal) & 3].rotation = rotation.Normalized();
    }
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (AnimatorIKState* ik = IKTarget("SetIKPositionWeight")) {
        // This and the other weight setters limit the value to 0 to 1.
        ik->goals[static_cast<int>(goal) & 3].positionWeight = Mathf::Clamp01(weight);
    }
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    if (AnimatorIKState* ik = IKTarget("SetIKRotationWeight")) {
        ik->goals[static_cast<int>(goal) & 3].rotationWeight = Mathf::Clamp01(weight);
    }
}

void Animator::SetIKHintPosition(AvatarIKHint hint, const Vec3& position) {
    if (AnimatorIKState* ik = IKTarget("SetIKHintPosition"))
        ik->hints[static_cast<int>(hint) & 3].position = position;
}

void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
    if (AnimatorIKState* ik = IKTarget("SetIKHintPositionWeight")) {
        ik->hints[static_cast<int>(hint) & 3].positionWeight = Mathf::Clamp01(weight);
    }
}

// Until a receiver sets it, this is the position of the matching bone at the start of the pass, or
// of the animator if that bone is not mapped.
Vec3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    const AnimatorIKState* ik = IKSource();
    return ik ? ik->goals[static_cast<int>(goal) & 3].position : Vec3::Zero();
}

Quat Animator::GetIKRotation(AvatarIKGoal goal) const {
    const AnimatorIKState* ik = IKSource();
    return ik ? ik->goals[static_cast<int>(goal) & 3].rotation : Quat::Identity();
}

float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    const AnimatorIKState* ik = IKSource();
    return ik ? ik->goals[static_cast<int>(goal) & 3].positionWeight : 0.0f;
}

float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    const AnimatorIKState* ik = IKSource();
    return ik ? ik->goals[static_cast<int>(goal) & 3].rotationWeight : 0.0f;
}

// Hints start at the lower leg and lower arm bones in the same way.
Vec3 Animator::GetIKHintPosition(AvatarIKHint hint) const {
    const AnimatorIKState* ik = IKSource();
    return ik ? ik->hints[static_cast<int>(hint) & 3].position : Vec3::Zero();
}

float Animator::GetIKHintPositionWeight(AvatarIKHint hint) const {
    const AnimatorIKState* ik = IKSource();
    return ik ? ik->hints[static_cast<int>(hint) & 3].positionWeight : 0.0f;
}

}  // namespace engine
