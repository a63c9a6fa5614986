// Animator controller asset: parameters, layers, states with their clips, transitions and state behaviours.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

// The 32-bit FNV-1a hash of a name, as the animator's precomputed parameter and state ids.
constexpr int AnimatorHash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
const char* ParameterTypeName(AnimatorControllerParameterType type);

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

// If / IfNot test a bool or trigger; Greater / Less compare a float or int with the threshold; Equals /
// NotEqual compare an int with it.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
    int parameterHash = 0;  // filled in by the controller

    static AnimatorCondition Make(AnimatorConditionMode mode, std::string parameter, float threshold = 0.0f) {
        const int hash = AnimatorHash(parameter);
        return {mode, std::move(parameter), threshold, hash};
    }
    static AnimatorCondition If(std::string p) { return Make(AnimatorConditionMode::If, std::move(p)); }
    static AnimatorCondition IfNot(std::string p) { return Make(AnimatorConditionMode::IfNot, std::move(p)); }
    static AnimatorCondition Greater(std::string p, float v) {
        return Make(AnimatorConditionMode::Greater, std::move(p), v);
    }
    static AnimatorCondition Less(std::string p, float v) {
        return Make(AnimatorConditionMode::Less, std::move(p), v);
    }
    static AnimatorCondition Equals(std::string p, int v) {
        return Make(AnimatorConditionMode::Equals, std::move(p), static_cast<float>(v));
    }
    static AnimatorCondition NotEqual(std::string p, int v) {
        return Make(AnimatorConditionMode::NotEqual, std::move(p), static_cast<float>(v));
    }
};

struct AnimatorStateTransition {
    int destination = -1;  // state index in the layer
    std::vector<AnimatorCondition> conditions;
    // Seconds when hasFixedDuration, else a share of the source state's length.
    float duration = 0.25f;
    bool hasFixedDuration = true;
    // Normalised time the destination starts from.
    float offset = 0.0f;
    // With an exit time the transition waits until the source state's normalised time reaches it (for a
    // looping source below 1: until its time within the current loop passes it). A transition without
    // conditions needs an exit time, or it would fire at once.
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

// How a state behaviour is made: by its own factory (code-built controllers), or by name through the
// world's registry (AnimatorSystem::RegisterStateBehaviour) when the controller comes from content.
struct StateBehaviourSlot {
    std::string name;
    std::function<std::unique_ptr<StateMachineBehaviour>()> factory;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;  // hash of "Layer.State"
    std::string tag;
    int tagHash = 0;
    std::shared_ptr<AnimationClip> clip;  // none: a state of length 0
    float speed = 1.0f;
    // A float parameter that multiplies speed ("FireSpeed"); empty for none.
    std::string speedParameter;
    int speedParameterHash = 0;
    // Root-motion velocity of the state in the animator's local axes, metres per second at speed 1.
    Vec3 velocity = Vec3::Zero();
    std::vector<StateBehaviourSlot> behaviours;
    std::vector<AnimatorStateTransition> transitions;

    float clipLength() const { return clip ? clip->length() : 0.0f; }
    bool loop() const { return clip && clip->isLooping(); }
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;
    bool ikPass = false;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;  // checked before the current state's own

    // By short name hash or "Layer.State" hash; -1 when absent.
    int FindState(int hash) const;
};

// Built from content (FromJson) or from code (the Add* calls). Animators copy what they need when the
// controller is assigned, so build it completely before assigning it.
class AnimatorController final : public Asset {
public:
    static constexpr std::string_view kAnyState = "Any State";

    // Content form:
    // {"parameters": [{"name": "Speed", "type": "Float", "default": 0}, {"name": "Hit", "type": "Trigger"}],
    //  "layers": [{"name": "Base Layer", "weight": 1, "ikPass": true, "defaultState": "Idle",
    //    "states": [{"name": "Idle", "length": 1, "loop": true},
    //               {"name": "Fire", "clip": "RifleFire", "speed": 1, "speedParameter": "FireSpeed",
    //                "tag": "Attack", "velocity": [0, 0, 1], "behaviours": ["kx_AnimatorReloadEvent"],
    //                "events": [{"time": 0.1, "function": "FireAudio"}]}],
    //    "transitions": [{"from": "Any State", "to": "Fire", "duration": 0.1, "fixedDuration": true,
    //                     "offset": 0, "exitTime": 0.9, "conditions": [{"parameter": "Hit", "mode": "If"},
    //                                                  {"parameter": "Speed", "mode": "Greater", "threshold":
    //                                                  0.1}]}]}]}
    // A state takes its clip by name ("clip", from the current world's resources) or inline ("length",
    // "loop", "events"). A condition's mode may be left out for a bool or trigger ("If"). Anything that
    // does not fit rejects the whole controller with one warning.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json);
    static std::shared_ptr<AnimatorController> Load(std::string_view name);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }
    int FindParameter(int hash) const;  // index, -1 when absent
    int FindLayer(std::string_view name) const;

    // Building. Each refuses bad input with a warning and answers false / -1 / null.
    bool AddParameter(std::string name, AnimatorControllerParameterType type);
    bool AddFloat(std::string name, float value = 0.0f);
    bool AddInt(std::string name, int value = 0);
    bool AddBool(std::string name, bool value = false);
    bool AddTrigger(std::string name) {
        return AddParameter(std::move(name), AnimatorControllerParameterType::Trigger);
    }
    int AddLayer(std::string name, float weight = 1.0f, bool ikPass = false);
    // The state stays valid until the next state is added to that layer. The first state of a layer is
    // its default state.
    AnimatorState* AddState(int layer, std::string name, std::shared_ptr<AnimationClip> clip);
    AnimatorState* AddState(int layer, std::string name, float length, bool loop = false);
    AnimatorState* FindState(int layer, std::string_view name);
    bool SetDefaultState(int layer, std::string_view name);
    // `from` may be kAnyState. Conditions must name parameters added before.
    AnimatorStateTransition* AddTransition(int layer, std::string_view from, std::string_view to,
                                           float duration, std::vector<AnimatorCondition> conditions = {});
    bool AddStateBehaviour(int layer, std::string_view state, std::string name,
                           std::function<std::unique_ptr<StateMachineBehaviour>()> factory = {});

private:
    bool CheckLayer(int layer, const char* what) const;
    bool CheckConditions(const std::vector<AnimatorCondition>& conditions, std::string& why) const;

    std::string name_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorControllerLayer> layers_;
};

}  // namespace engine
