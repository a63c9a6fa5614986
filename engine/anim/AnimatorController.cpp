// Animator controller: building from code, decoding from content, and the checks both share.
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/StrictJsonFields.h"
#include "engine/World.h"

namespace engine {

namespace {

// Builds an animator controller either call by call or from JSON, and holds both routes to the
// same rules. Parameters come first, then layers, then states, then transitions, because each step
// looks up what the earlier ones stored. References by name are turned into hashes and vector
// indices, so later lookups compare ints instead of strings. The Add calls log a warning and
// change nothing on bad input; FromJson instead passes the failure of a nested element out to the
// outermost reader, reports it there and drops the whole controller.
struct TypeName {
    AnimatorControllerParameterType type;
    const char* name;
};
// Read in both directions: ParameterTypeName turns a type into text and FromJson turns text into a
// type, matching the spelling exactly, so "float" is refused. A type missing here would print as
// "Float" and could not be declared in content.
constexpr TypeName kTypeNames[] = {{AnimatorControllerParameterType::Float, "Float"},
                                   {AnimatorControllerParameterType::Int, "Int"},
                                   {AnimatorControllerParameterType::Bool, "Bool"},
                                   {AnimatorControllerParameterType::Trigger, "Trigger"}};

struct ModeName {
    AnimatorConditionMode mode;
    const char* name;
};
// The mode spellings content may use, matched exactly by FromJson. The names do not say which
// parameter types accept a mode; CheckConditions decides that.
constexpr ModeName kModeNames[] = {
    {AnimatorConditionMode::If, "If"},           {AnimatorConditionMode::IfNot, "IfNot"},
    {AnimatorConditionMode::Greater, "Greater"}, {AnimatorConditionMode::Less, "Less"},
    {AnimatorConditionMode::Equals, "Equals"},   {AnimatorConditionMode::NotEqual, "NotEqual"}};

// Splits the modes into those that test a truth value and those that compare with the threshold.
// CheckConditions relies on everything other than If and IfNot being a comparison.
bool IsTruthMode(AnimatorConditionMode m) {
    return m == AnimatorConditionMode::If || m == AnimatorConditionMode::IfNot;
}

}  // namespace

// Falls back to "Float" for a value outside the table, so callers can put the result straight into
// a message without a null check.
const char* ParameterTypeName(AnimatorControllerParameterType type) {
    for (const auto& t : kTypeNames) {
        if (t.type == type) return t.name;
    }
    return "Float";
}

// Accepts a short name or a full path, since either hash matches: in layer "Base", both "Idle" and
// "Base.Idle" find the same state. The first match in insertion order wins, and -1 means none.
int AnimatorControllerLayer::FindState(int hash) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    }
    return -1;
}

// Compares hashes only, so two names with the same hash count as one parameter. AddParameter and
// FromJson refuse the second, which keeps the result unambiguous.
int AnimatorController::FindParameter(int hash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].nameHash == hash) return static_cast<int>(i);
    }
    return -1;
}

// Layers are compared by their exact text, unlike states and parameters, which go by hash.
int AnimatorController::FindLayer(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Shared first half of AddFloat, AddInt and AddBool. On success the new parameter is the last
// element, and those callers depend on that to set its default through back().
bool AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
    if (name.empty()) {
        Log::Warning("AnimatorController: a parameter needs a name.");
        return false;
    }
    // Hashed before the name is moved into the parameter below; the moved-from string could no
    // longer be relied on.
    const int hash = AnimatorHash(name);
    if (FindParameter(hash) >= 0) {
        Log::Warning(Str("AnimatorController: parameter '", name, "' already exists."));
        return false;
    }
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.nameHash = hash;
    p.type = type;
    parameters_.push_back(std::move(p));
    return true;
}

bool AnimatorController::AddFloat(std::string name, float value) {
    // Returning early matters here: after a refusal, back() would be another parameter, or
    // undefined on an empty list.
    if (!AddParameter(std::move(name), AnimatorControllerParameterType::Float)) return false;
    parameters_.back().defaultFloat = value;
    return true;
}

bool AnimatorController::AddInt(std::string name, int value) {
    if (!AddParameter(std::move(name), AnimatorControllerParameterType::Int)) return false;
    parameters_.back().defaultInt = value;
    return true;
}

bool AnimatorController::AddBool(std::string name, bool value) {
    if (!AddParameter(std::move(name), AnimatorControllerParameterType::Bool)) return false;
    parameters_.back().defaultBool = value;
    return true;
}

// Returns the new layer's index, which the other calls take as their layer argument: the first
// layer gives 0, the second 1. A refused name gives -1, which CheckLayer then rejects if it is
// passed on.
int AnimatorController::AddLayer(std::string name, float weight, bool ikPass) {
    if (name.empty() || FindLayer(name) >= 0) {
        Log::Warning(Str("AnimatorController: layer name '", name, "' is empty or taken."));
        return -1;
    }
    AnimatorControllerLayer layer;
    layer.name = std::move(name);
    // An out-of-range weight is clamped here, so 1.5 becomes 1, whereas FromJson rejects the same
    // value.
    layer.defaultWeight = Mathf::Clamp01(weight);
    layer.ikPass = ikPass;
    layers_.push_back(std::move(layer));
    return static_cast<int>(layers_.size()) - 1;
}

// Bounds check used before layers_ is indexed. The what text is the subject of the warning, as in
// "a state names layer 3, which does not exist."
bool AnimatorController::CheckLayer(int layer, const char* what) const {
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
    Log::Warning(Str("AnimatorController: ", what, " names layer ", layer, ", which does not exist."));
    return false;
}

// The returned pointer refers into the layer's state vector. Adding another state to that layer
// can reallocate the vector and leave the pointer dangling, so finish with it first or fetch it
// again with FindState.
AnimatorState* AnimatorController::AddState(int layer, std::string name,
                                            std::shared_ptr<AnimationClip> clip) {
    if (!CheckLayer(layer, "a state")) return nullptr;
    AnimatorControllerLayer& l = layers_[layer];
    // kAnyState is reserved because AddTransition reads it as a source meaning every state. The
    // lookup also covers full paths, so in layer "Base" with a state "Idle", a new state called
    // "Base.Idle" is refused too.
    if (name.empty() || name == kAnyState || l.FindState(AnimatorHash(name)) >= 0) {
        Log::Warning(Str("AnimatorController: state name '", name, "' is empty, reserved or taken in layer '",
                         l.name, "'."));
        return nullptr;
    }
    AnimatorState s;
    // Both hashes are taken while name still holds its text; the move into the state follows them.
    s.nameHash = AnimatorHash(name);
    s.fullPathHash = AnimatorHash(l.name + "." + name);
    s.name = std::move(name);
    s.clip = std::move(clip);
    l.states.push_back(std::move(s));
    return &l.states.back();
}

AnimatorState* AnimatorController::AddState(int layer, std::string name, float length, bool loop) {
    // The clip takes the state's name, so name is passed without a move here and given up only in
    // the next statement. The clip is made before the layer and name are checked and is simply
    // released if they are refused.
    auto clip = std::make_shared<AnimationClip>(name, length, loop ? WrapMode::Loop : WrapMode::Once);
    return AddState(layer, std::move(name), std::move(clip));
}

// Quiet lookup: a bad layer or unknown name gives null without a warning, leaving the message to
// the caller, as AddStateBehaviour does. The name may be a full path.
AnimatorState* AnimatorController::FindState(int layer, std::string_view name) {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return nullptr;
    const int i = layers_[layer].FindState(AnimatorHash(name));
    return i < 0 ? nullptr : &layers_[layer].states[i];
}

bool AnimatorController::SetDefaultState(int layer, std::string_view name) {
    if (!CheckLayer(layer, "a default state")) return false;
    const int i = layers_[layer].FindState(AnimatorHash(name));
    if (i < 0) {
        Log::Warning(Str("AnimatorController: default state '", name, "' is not in layer '",
                         layers_[layer].name, "'."));
        return false;
    }
    // Stored as an index, which stays correct when later AddState calls append to the vector. A
    // failed call returns earlier and leaves the previous default in place.
    layers_[layer].defaultState = i;
    return true;
}

// Checks a transition's conditions against the parameters declared so far, so parameters must be
// added before the transitions that use them. On failure, why gets a non-empty text; on success it
// is left untouched, and AddTransition depends on both. An empty list passes.
bool AnimatorController::CheckConditions(const std::vector<AnimatorCondition>& conditions,
                                         std::string& why) const {
    for (const AnimatorCondition& c : conditions) {
        const int p = FindParameter(AnimatorHash(c.parameter));
        if (p < 0) {
            why = Str("condition parameter '", c.parameter, "' does not exist");
            return false;
        }
        const auto type = parameters_[p].type;
        const bool truth =
            type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
        // Bool and Trigger take If and IfNot; Int takes Greater, Less, Equals and NotEqual; Float
        // takes only Greater and Less. For a Float with Equals, the mode is not a truth mode, but
        // the type is not Int and the mode is Equals, so fits is false.
        const bool fits = truth ? IsTruthMode(c.mode)
                                : (!IsTruthMode(c.mode) && (type == AnimatorControllerParameterType::Int ||
                                                            (c.mode != AnimatorConditionMode::Equals &&
                                                             c.mode != AnimatorConditionMode::NotEqual)));
        if (!fits) {
            why = Str("condition on '", c.parameter, "' uses a mode that does not fit a ",
                      ParameterTypeName(type));
            return false;
        }
        // Applies to truth modes as well, even though they have no number to compare with.
        if (!std::isfinite(c.threshold)) {
            why = Str("condition on '", c.parameter, "' has a threshold that is not finite");
            return false;
        }
    }
    return true;
}

// Like AddState, returns a pointer into a vector, which another transition added to the same list
// can invalidate.
AnimatorStateTransition* AnimatorController::AddTransition(int layer, std::string_view from,
                                                           std::string_view to, float duration,
                                                           std::vector<AnimatorCondition> conditions) {
    if (!CheckLayer(layer, "a transition")) return nullptr;
    AnimatorControllerLayer& l = layers_[layer];
    const bool any = from == kAnyState;
    // With kAnyState, src stays at -1 legitimately, which is why the check below tests any before
    // treating -1 as an unknown state. As a destination, kAnyState fails, since no state may carry
    // that name.
    const int src = any ? -1 : l.FindState(AnimatorHash(from));
    const int dst = l.FindState(AnimatorHash(to));
    std::string why;
    if ((!any && src < 0) || dst < 0) {
        why = Str("transition '", from, "' -> '", to, "' names a state that is not in layer '", l.name, "'");
    } else if (!(duration >= 0.0f) || !std::isfinite(duration)) {
        why = Str("transition '", from, "' -> '", to, "' has a bad duration");
    } else {
        // The result is ignored because why carries it: the test below treats an empty why as
        // success.
        CheckConditions(conditions, why);
    }
    if (!why.empty()) {
        Log::Warning(Str("AnimatorController: ", why, "."));
        return nullptr;
    }
    AnimatorStateTransition t;
    t.destination = dst;
    t.duration = duration;
    // The hash is derived from the parameter name here, replacing whatever the caller put in
    // parameterHash.
    for (AnimatorCondition& c : conditions) c.parameterHash = AnimatorHash(c.parameter);
    t.conditions = std::move(conditions);
    // Appending keeps the authored order, which is the order the animator checks transitions in.
    auto& list = any ? l.anyStateTransitions : l.states[src].transitions;
    list.push_back(std::move(t));
    return &list.back();
}

bool AnimatorController::AddStateBehaviour(int layer, std::string_view state, std::string name,
                                           std::function<std::unique_ptr<StateMachineBehaviour>()> factory) {
    AnimatorState* s = FindState(layer, state);
    // Either a name or a factory is enough. Behaviours read from JSON have only a name.
    if (!s || (name.empty() && !factory)) {
        Log::Warning(Str("AnimatorController: state behaviour '", name, "' needs an existing state ('", state,
                         "') and a name or a factory."));
        return false;
    }
    s->behaviours.push_back({std::move(name), std::move(factory)});
    return true;
}

// Each nested element gets its own strict reader, whose failure is absorbed by the enclosing one
// before the loop goes on. An element is stored only after that check, and the caller gets null if
// anything failed.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json) {
    detail::StrictJsonFields f(json, "Animator controller");
    auto c = std::make_shared<AnimatorController>();
    c->name_ = f.String("name");

    if (const nlohmann::json* params = f.Array("parameters")) {
        for (const nlohmann::json& pj : *params) {
            detail::StrictJsonFields pf(pj, "parameter");
            AnimatorControllerParameter p;
            p.name = pf.String("name");
            const std::string type = pf.String("type", "Float");
            bool known = false;
            for (const auto& t : kTypeNames) {
                if (type == t.name) {
                    p.type = t.type;
                    known = true;
                }
            }
            // The ok() guards keep these checks from judging a value once reading its fields has
            // failed.
            if (pf.ok() && !known) pf.Fail(Str("type '", type, "' is unknown"));
            if (pf.ok() && p.name.empty()) pf.Fail("has no name");
            if (pf.ok() && c->FindParameter(AnimatorHash(p.name)) >= 0)
                pf.Fail(Str("'", p.name, "' is declared twice"));
            // "default" is read as the parameter's own type. A Trigger has no default, so the
            // field is not read for it.
            switch (p.type) {
                case AnimatorControllerParameterType::Float:
                    p.defaultFloat = pf.Float("default", 0.0f);
                    break;
                case AnimatorControllerParameterType::Int:
                    p.defaultInt = pf.Int("default", 0);
                    break;
                case AnimatorControllerParameterType::Bool:
                    p.defaultBool = pf.Bool("default", false);
                    break;
                case AnimatorControllerParameterType::Trigger:
                    break;
            }
            f.Absorb(pf);
            if (!f.ok()) break;
            p.nameHash = AnimatorHash(p.name);
            c->parameters_.push_back(std::move(p));
        }
    }

    // Layers wait until every parameter has been read, because speed parameters and conditions are
    // resolved against that list.
    const nlohmann::json* layers = f.ok() ? f.Array("layers") : nullptr;
    if (f.ok() && (!layers || layers->empty())) f.Fail("has no layers");
    if (layers && f.ok()) {
        for (const nlohmann::json& lj : *layers) {
            detail::StrictJsonFields lf(lj, "layer");
            AnimatorControllerLayer layer;
            layer.name = lf.String("name");
            layer.defaultWeight = lf.Float("weight", 1.0f);
            layer.ikPass = lf.Bool("ikPass", false);
            if (lf.ok() && (layer.name.empty() || c->FindLayer(layer.name) >= 0))
                lf.Fail("has no name or a taken one");
            if (lf.ok() && (layer.defaultWeight < 0.0f || layer.defaultWeight > 1.0f))
                lf.Fail("weight is outside [0, 1]");

            const nlohmann::json* states = lf.Array("states");
            if (lf.ok() && (!states || states->empty())) lf.Fail(Str("'", layer.name, "' has no states"));
            if (states && lf.ok()) {
                for (const nlohmann::json& sj : *states) {
                    detail::StrictJsonFields sf(sj, "state");
                    AnimatorState s;
                    s.name = sf.String("name");
                    // The same naming rules as AddState, checked against the states of this layer
                    // read so far.
                    if (sf.ok() && (s.name.empty() || s.name == kAnyState ||
                                    layer.FindState(AnimatorHash(s.name)) >= 0)) {
                        sf.Fail(Str("name '", s.name, "' is empty, reserved or taken"));
                    }
                    s.nameHash = AnimatorHash(s.name);
                    s.fullPathHash = AnimatorHash(layer.name + "." + s.name);
                    s.tag = sf.String("tag");
                    s.tagHash = AnimatorHash(s.tag);
                    s.speed = sf.Float("speed", 1.0f);
                    s.speedParameter = sf.String("speedParameter");
                    s.speedParameterHash = AnimatorHash(s.speedParameter);
                    s.velocity = sf.Vector3("velocity", Vec3::Zero());
                    // A speed parameter is optional, but a named one must already be declared as
                    // Float; an Int is refused rather than converted.
                    if (sf.ok() && !s.speedParameter.empty()) {
                        const int p = c->FindParameter(s.speedParameterHash);
                        if (p < 0 || c->parameters_[p].type != AnimatorControllerParameterType::Float) {
                            sf.Fail(Str("speed parameter '", s.speedParameter, "' is not a float parameter"));
                        }
                    }
                    // A state either names a clip to load or describes one inline. When "clip" is
                    // present, the inline keys are not consulted.
                    if (sf.Has("clip")) {
                        const std::string clipName = sf.String("clip");
                        if (sf.ok()) {
                            s.clip = AnimationClip::Load(clipName);
                            if (!s.clip) sf.Fail(Str("clip '", clipName, "' could not be loaded"));
                        }
                    } else if (sf.ok()) {
                        // An inline clip, named after its state.
                        nlohmann::json inlineClip = nlohmann::json::object();
                        for (const char* key : {"length", "loop", "wrapMode", "events"}) {
                            // The contains test is required: operator[] on a const JSON object
                            // must not be used with an absent key. Absent keys stay absent,
                            // leaving their handling to Decode.
                            if (sj.contains(key)) inlineClip[key] = sj[key];
                        }
                        inlineClip["name"] = s.name;
                        std::string why;
                        s.clip = AnimationClip::Decode(inlineClip, why);
                        if (!s.clip) sf.Fail(Str("'", s.name, "': ", why));
                    }
                    if (const nlohmann::json* behaviours = sf.Array("behaviours")) {
                        for (const nlohmann::json& b : *behaviours) {
                            // The type is tested first because get<std::string>() throws on a
                            // value that is not a string.
                            if (!b.is_string() || b.get<std::string>().empty()) {
                                sf.Fail("lists a behaviour that is not a name");
                                // Leaves only the behaviour loop; the Absorb below carries the
                                // failure out and stops the state loop.
                                break;
                            }
                            s.behaviours.push_back({b.get<std::string>(), {}});
                        }
                    }
                    lf.Absorb(sf);
                    if (!lf.ok()) break;
                    layer.states.push_back(std::move(s));
                }
            }
            // Handled after the state loop so the name can refer to any state of the layer.
            // Without the field, defaultState keeps its initial value.
            if (lf.ok() && lf.Has("defaultState")) {
                const std::string def = lf.String("defaultState");
                layer.defaultState = layer.FindState(AnimatorHash(def));
                if (lf.ok() && layer.defaultState < 0)
                    lf.Fail(Str("default state '", def, "' is not one of its states"));
            }
            // All states are in place by now, so a transition may point to a state listed later,
            // and the indices taken here stay valid.
            if (const nlohmann::json* transitions = lf.ok() ? lf.Array("transitions") : nullptr) {
                for (const nlohmann::json& tj : *transitions) {
                    detail::StrictJsonFields tf(tj, "transition");
                    const std::string from = tf.String("from");
                    const std::string to = tf.String("to");
                    const bool any = from == kAnyState;
                    const int src = any ? -1 : layer.FindState(AnimatorHash(from));
                    AnimatorStateTransition t;
                    t.destination = layer.FindState(AnimatorHash(to));
                    if (tf.ok() && ((!any && src < 0) || t.destination < 0)) {
                        tf.Fail(Str("'", from, "' -> '", to, "' names a state that is not in the layer"));
                    }
                    t.duration = tf.NonNegative("duration", 0.25f);
                    t.hasFixedDuration = tf.Bool("fixedDuration", true);
                    t.offset = tf.Float("offset", 0.0f);
                    // The presence of "exitTime" is what switches the exit condition on. With 0.9,
                    // hasExitTime is true and exitTime is 0.9; with the field left out, they are
                    // false and 1.
                    t.hasExitTime = tf.Has("exitTime");
                    t.exitTime = tf.NonNegative("exitTime", 1.0f);
                    if (const nlohmann::json* conds = tf.Array("conditions")) {
                        for (const nlohmann::json& cj : *conds) {
                            detail::StrictJsonFields cf(cj, "condition");
                            AnimatorCondition cond;
                            cond.parameter = cf.String("parameter");
                            cond.parameterHash = AnimatorHash(cond.parameter);
                            cond.threshold = cf.Float("threshold", 0.0f);
                            // The default If suits Bool and Trigger. A condition on an Int or
                            // Float must name its mode, or CheckConditions refuses it.
                            const std::string mode = cf.String("mode", "If");
                            bool known = false;
                            for (const auto& m : kModeNames) {
                                if (mode == m.name) {
                                    cond.mode = m.mode;
                                    known = true;
                                }
                            }
                            if (cf.ok() && !known) cf.Fail(Str("mode '", mode, "' is unknown"));
                            tf.Absorb(cf);
                            if (!tf.ok()) break;
                            t.conditions.push_back(std::move(cond));
                        }
                    }
                    std::string why;
                    if (tf.ok() && !c->CheckConditions(t.conditions, why)) tf.Fail(why);
                    // Such a transition would have nothing to wait for, so content must give at
                    // least one of the two.
                    if (tf.ok() && t.conditions.empty() && !t.hasExitTime)
                        tf.Fail("has neither conditions nor an exit time");
                    lf.Absorb(tf);
                    // Must come before the transition is stored: an unknown source leaves src at
                    // -1, which would index outside states.
                    if (!lf.ok()) break;
                    (any ? layer.anyStateTransitions : layer.states[src].transitions).push_back(std::move(t));
                }
            }
            f.Absorb(lf);
            if (!f.ok()) break;
            c->layers_.push_back(std::move(layer));
        }
    }
    // The single exit for failures collected from every level. The partly filled controller is
    // released when null is returned.
    if (!f.Report()) return nullptr;
    return c;
}

// Needs a current world, since the resources belong to it. A null from the resource lookup is
// passed on as it is.
std::shared_ptr<AnimatorController> AnimatorController::Load(std::string_view name) {
    World* world = World::Current();
    if (!world) {
        Log::Warning(Str("Animator controller '", name, "' asked for with no current world."));
        return nullptr;
    }
    auto c = world->resources().Load<AnimatorController>(name);
    // Content may omit its name; the controller then takes the one it was requested by, and a name
    // given in the content is kept.
    if (c && c->name_.empty()) c->name_ = std::string(name);
    return c;
}

}  // namespace engine
