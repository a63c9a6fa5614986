// Animator: runs a controller's state machine per layer, with parameters, cross-fades, bones and the IK pass.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

class Transform;

// A snapshot of one layer's state. `name` views the controller's state name and stays valid while the
// animator keeps that controller.
struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    int tagHash = 0;
    std::string_view name;
    // Seconds played over the state's length; it keeps growing past 1 (for a looping state the whole
    // part counts the loops). A state of length 0 reads 1.
    float normalizedTime = 0.0f;
    // The state's duration in seconds at its current speed: clip length / |speed| (the clip length when
    // the speed is 0).
    float length = 0.0f;
    float speed = 1.0f;            // the state's own speed
    float speedMultiplier = 1.0f;  // its speed parameter's value (1 without one)
    bool loop = false;

    // True for the short name ("Idle") or the full path ("Base Layer.Idle").
    bool IsName(std::string_view stateName) const {
        const int h = AnimatorHash(stateName);
        return h == shortNameHash || h == fullPathHash;
    }
    bool IsTag(std::string_view tag) const { return AnimatorHash(tag) == tagHash; }
};

struct AnimatorLookAtState {
    Vec3 position = Vec3::Zero();
    float weight = 0.0f;
    float bodyWeight = 0.0f;
    float headWeight = 1.0f;
    float eyesWeight = 0.0f;
    float clampWeight = 0.5f;
};
struct AnimatorIKGoalState {
    Vec3 position = Vec3::Zero();
    Quat rotation = Quat::Identity();
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};
struct AnimatorIKHintState {
    Vec3 position = Vec3::Zero();
    float positionWeight = 0.0f;
};
// What the IK callbacks of one layer set during its last pass. Nothing is solved: the values are kept
// for whoever inspects them.
struct AnimatorIKState {
    long long frame = -1;  // the world frame of the last pass (-1: none yet)
    int passes = 0;
    AnimatorLookAtState lookAt;
    AnimatorIKGoalState goals[4];
    AnimatorIKHintState hints[4];
};

// The state-machine animator.
//
// Frame: every live animator is evaluated in FramePhase::Animation with the frame's scaled delta time
// times `speed`; right after its own evaluation it runs its IK pass (see below). A disabled animator,
// or one on an inactive object, is not evaluated, and Update(dt) advances it by hand whatever its
// enabled state.
//
// Evaluation, per layer in order: the current state (and a cross-fade target) advance by dt times the
// state's speed; the clip events they cross are collected (see CrossedEvents for the rule); a finished
// cross-fade makes its target current; then, when no cross-fade runs, the any-state transitions and the
// current state's own are checked in authored order and the first whose exit time and conditions hold
// starts. Any-state transitions never re-enter the current state. Only one transition starts per layer
// and evaluation, and a running cross-fade is not interrupted by a transition.
//
// Triggers: a trigger that a transition takes is reset at once, so another layer cannot take it too;
// every trigger still set is cleared at the end of the evaluation, whether or not a transition used it.
// So a trigger lives for exactly one evaluation: set it and the next evaluation sees it once, and a
// trigger set while nothing can use it is lost. While no evaluation runs (animator disabled) it waits.
//
// Callbacks (state behaviours' enter and exit, clip events) found during an evaluation run after the
// whole evaluation, in the order they arose, so the state machine is never changed under its own feet;
// triggers set by them wait for the next evaluation. Play and CrossFade act at once: the layer's state
// info shows the new state right after the call, and their enter/exit callbacks run before they return.
//
// Root motion: velocity() is the base layer's state velocity (blended across a cross-fade) times the
// state and animator speeds, in world axes. It is zero unless a state says otherwise. The transform is
// not moved.
class Animator final : public Behaviour {
public:
    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

    static constexpr int StringToHash(std::string_view name) { return AnimatorHash(name); }

    ~Animator() override;
    void Awake() override;

    // Controller. Assigning one resets every layer to its default state at time 0 (entered at the next
    // evaluation), every parameter to its default, the layer weights, and makes the state behaviours
    // anew; the old controller's states get no exit callbacks. Null leaves the animator empty.
    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
    // Loads the controller by name from the world's resources; false (with a warning) when it cannot.
    bool SetController(std::string_view name);

    // Parameters, by name or precomputed hash. A missing parameter, or one of another type, logs one
    // warning per animator and parameter and reads as 0 / false. GetBool also reads a pending trigger.
    float GetFloat(std::string_view name) const;
    float GetFloat(int hash) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int hash) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    int parameterCount() const { return static_cast<int>(params_.size()); }
    bool HasParameter(int hash) const { return FindParam(hash) >= 0; }

    // Playback. layer -1 means the first layer that has the state. An unknown state or layer logs one
    // warning per animator and name and changes nothing.
    //
    // Play starts the state at normalizedTime and ends any cross-fade of the layer. Without a time
    // (kNoTime) a state that is already current and not fading keeps playing untouched; any other
    // state starts from 0. Playing the current state again with a time restarts it, with exit and enter
    // callbacks as for any other start.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kNoTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kNoTime);
    void PlayInFixedTime(std::string_view stateName, int layer = -1, float fixedTime = kNoTime);
    void PlayInFixedTime(int stateHash, int layer = -1, float fixedTime = kNoTime);
    // Cross-fade from the current state to this one over a share of the current state's length
    // (CrossFade) or over seconds (CrossFadeInFixedTime); the target starts at the offset. The layer is
    // in transition for exactly that long; a duration of 0 switches at once without a transition.
    //
    // Already playing: a cross-fade to the state that is current (and not fading) does nothing, and one
    // to the state the layer is already fading to keeps the running fade; so a cross-fade asked for
    // every frame settles instead of restarting. Use Play with a time to restart a state. A cross-fade to
    // another state during a fade first finishes the running fade at once (its target becomes current),
    // then fades from there.
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(std::string_view stateName, float fixedDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(int stateHash, float fixedDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    bool HasState(int layer, int stateHash) const;

    bool IsInTransition(int layer) const;
    // The layer's current state (the source while a cross-fade runs); a default info for a bad layer.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The cross-fade target; a default info (hashes 0) while the layer is not in transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;

    // Layers. The weight is kept for inspection only (every layer plays whatever its weight); it is
    // clamped to [0, 1].
    int layerCount() const { return static_cast<int>(layers_.size()); }
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;  // -1 when absent
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    float speed() const { return speed_; }
    void SetSpeed(float speed);  // non-finite values are refused

    // Advances the animator by deltaTime x speed: a full evaluation with its callbacks and IK pass.
    void Update(float deltaTime);

    Vec3 velocity() const { return velocity_; }

    // Humanoid bone map (set by the model's recipe). Unmapped bones read null.
    bool isHuman() const;
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    void SetBoneTransform(HumanBodyBones bone, Transform* t);

    // IK pass: after its evaluation, for each layer whose controller layer has ikPass, the animator
    // calls OnAnimatorIK(layer) on every live behaviour of its object. Each layer's record is reset at
    // the start of its pass (weights 0, goal and hint positions at their bones, look-at defaults), and
    // the setters below record into it. Outside a pass the setters log one warning per animator and do
    // nothing; the getters read the layer of the current pass, or of the last one.
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                         float eyesWeight = 0.0f, float clampWeight = 0.5f);
    void SetLookAtPosition(const Vec3& position);
    void SetIKPosition(AvatarIKGoal goal, const Vec3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quat& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetIKHintPosition(AvatarIKHint hint, const Vec3& position);
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
    Vec3 GetIKPosition(AvatarIKGoal goal) const;
    Quat GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    Vec3 GetIKHintPosition(AvatarIKHint hint) const;
    float GetIKHintPositionWeight(AvatarIKHint hint) const;
    // The record of one layer (a default record for a bad layer).
    const AnimatorIKState& GetIKState(int layer) const;
    bool InIKPass() const { return ikLayer_ >= 0; }

    // State behaviours made for this animator.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& layer : behaviours_)
            for (const auto& state : layer)
                for (const auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (const auto& layer : behaviours_)
            for (const auto& state : layer)
                for (const auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }

    // Called by the animation system once per frame.
    void FrameStep(float deltaTime);

private:
    struct Param {
        int hash = 0;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Playback {
        int state = -1;
        double time = 0.0;  // clip seconds, unwrapped
    };
    struct Layer {
        Playback current;
        bool currentEntered = false;
        Playback next;
        bool inTransition = false;
        float transitionDuration = 0.0f;
        float transitionElapsed = 0.0f;
        float weight = 1.0f;
        AnimatorIKState ik;
    };
    struct Pending {
        enum class Kind { Enter, Exit, Event } kind;
        int layer;
        int state;
        AnimatorStateInfo info;
        AnimationEvent event;
    };

    int FindParam(int hash) const;
    const Param* ParamFor(int hash, AnimatorControllerParameterType type, const char* use, bool triggerToo,
                          std::string_view name = {}) const;
    Param* ParamFor(int hash, AnimatorControllerParameterType type, const char* use,
                    std::string_view name = {});
    void WarnOnce(int key, std::string_view text) const;
    int ResolveLayer(int stateHash, int layer, int& state) const;
    // ResolveLayer with a once-per-state warning when there is no such state.
    int ResolveOrWarn(int stateHash, int layer, int& state, std::string_view name, const char* what) const;
    void PlayAt(int stateHash, std::string_view name, int layer, float time, bool normalized);
    void FadeTo(int stateHash, std::string_view name, float duration, bool normalized, int layer,
                float offset);
    const AnimatorState& StateOf(int layer, int state) const;
    float EffectiveSpeed(const AnimatorState& s) const;
    float StateLength(const AnimatorState& s) const;
    AnimatorStateInfo InfoFor(int layer, const Playback& play) const;
    void QueueCallback(Pending::Kind kind, int layer, const Playback& play);
    void Advance(int layer, Playback& play, float dt, double& prevNormalized, double& newNormalized);
    void EvaluateLayer(int layer, float dt);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    void ConsumeTriggers(const AnimatorStateTransition& t);
    void StartPlay(int layer, int state, double time);
    void StartFade(int layer, int state, float seconds, double offsetTime);
    void Evaluate(float dt);
    void RunIKPass();
    void ResetIK(AnimatorIKState& ik) const;
    AnimatorIKState* IKTarget(const char* what);
    const AnimatorIKState* IKSource() const;
    void Flush();

    std::shared_ptr<AnimatorController> controller_;
    std::uint64_t generation_ = 0;  // bumped by each controller assignment
    std::vector<Param> params_;
    std::vector<Layer> layers_;
    std::vector<std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>>
        behaviours_;  // [layer][state]
    std::vector<Pending> pending_;
    std::vector<int> eventScratch_;
    float speed_ = 1.0f;
    Vec3 velocity_ = Vec3::Zero();
    std::array<Ref<Transform>, static_cast<std::size_t>(HumanBodyBones::LastBone)> bones_{};
    int ikLayer_ = -1;
    int lastIKLayer_ = -1;
    mutable std::vector<int> warned_;
    bool registered_ = false;
};

}  // namespace engine
