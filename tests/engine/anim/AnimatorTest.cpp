// State-machine animator: triggers, cross-fades, clip events, state behaviours, IK records, content, worlds.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Drives the state-machine animator through its public calls and whole frames, then reads back
// states, times, callbacks and IK records. Most tests share the controller from MakeController,
// whose lengths and fades are chosen around the frame time. Setters such as SetTrigger and
// SetFloat only store values that the next evaluation acts on, whereas Play and the cross-fade
// calls change the state at once, so the checks placed before and after Frames differ on purpose.
// Later tests build controllers from JSON or content files and confirm that animators and
// behaviour names stay within their world.
constexpr float kDt = 1.0f / 16.0f;  // exact in binary, so durations land on whole frames

using C = AnimatorCondition;

// Base layer: Idle (1 s loop) -> Jump on "Jump", Idle -> Run when Speed > 0.5, Run -> Idle on "Stop",
// Jump (0.5 s) -> Idle on "Land" or at its end. Upper layer: Empty, and any state -> Wave on "Jump" as well,
// so the two layers compete for one trigger. Both layers run the IK pass; the third ("Face") does not.
std::shared_ptr<AnimatorController> MakeController() {
    // Each call builds a new controller, so a test can add behaviours to its own without affecting
    // another.
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Speed");
    // Defaults to 1, so Run plays at normal speed until a test changes it.
    c->AddFloat("RunSpeed", 1.0f);
    c->AddTrigger("Jump");
    c->AddTrigger("Stop");
    c->AddTrigger("Land");
    c->AddInt("UpperState");
    const int base = c->AddLayer("Base Layer", 1.0f, true);
    c->AddState(base, "Idle", 1.0f, true);
    AnimatorState* run = c->AddState(base, "Run", 0.8f, true);
    run->speedParameter = "RunSpeed";
    // The name and its hash are separate fields set by hand here, so they have to be changed
    // together.
    run->speedParameterHash = AnimatorHash("RunSpeed");
    // Movement in the object's own space, 2 units per second along +Z at speed 1.
    run->velocity = {0, 0, 2};
    c->AddState(base, "Jump", 0.5f, false);
    c->AddTransition(base, "Idle", "Jump", 0.125f, {C::If("Jump")});
    c->AddTransition(base, "Idle", "Run", 0.25f, {C::Greater("Speed", 0.5f)});
    c->AddTransition(base, "Run", "Idle", 0.25f, {C::If("Stop")});
    c->AddTransition(base, "Jump", "Idle", 0.0f, {C::If("Land")});
    // This second way back has no conditions and depends on exit time alone; 1.0 means one full
    // length of Jump.
    AnimatorStateTransition* back = c->AddTransition(base, "Jump", "Idle", 0.0f);
    back->hasExitTime = true;
    back->exitTime = 1.0f;
    // Weight 0 does not switch the layer off: its transitions are still evaluated and it still
    // gets its IK pass.
    const int upper = c->AddLayer("Upper", 0.0f, true);
    // No default state is named, so the first one added becomes the layer's starting state.
    c->AddState(upper, "Empty", 1.0f, true);
    c->AddState(upper, "Wave", 1.0f, false);
    c->AddTransition(upper, AnimatorController::kAnyState, "Wave", 0.0f, {C::If("Jump")});
    const int face = c->AddLayer("Face", 1.0f, false);
    c->AddState(face, "Blink", 0.25f, true);
    return c;
}

class AnimatorTest : public zarn::test::EngineTest {
protected:
    void SetUp() override {
        go_ = world().CreateGameObject("Body");
        animator_ = go_->AddComponent<Animator>();
        // The default states are current as soon as the controller is set, so tests can query them
        // before the first frame.
        animator_->SetRuntimeAnimatorController(MakeController());
    }
    void Frames(int n) { Step(n, kDt); }
    // During a fade the current state is the one being left; the target is reported by
    // GetNextAnimatorStateInfo.
    bool Current(int layer, const char* name) {
        return animator_->GetCurrentAnimatorStateInfo(layer).IsName(name);
    }

    GameObject* go_ = nullptr;
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, TriggerIsTakenByTheFirstTransitionThatUsesItAndLivesOneEvaluation) {
    animator_->SetTrigger("Jump");
    // GetBool on a trigger shows whether it is still pending.
    EXPECT_TRUE(animator_->GetBool("Jump"));
    Frames(1);
    EXPECT_TRUE(animator_->IsInTransition(0));
    EXPECT_TRUE(animator_->GetNextAnimatorStateInfo(0).IsName("Jump"));
    // The base layer took it, so the upper layer's any-state transition on the same trigger did not fire.
    EXPECT_TRUE(Current(1, "Empty"));
    EXPECT_FALSE(animator_->GetBool("Jump"));

    // In Idle no transition uses "Land" (only Jump -> Idle does): the next evaluation clears it all the
    // same, so it does not linger until a state that could use it comes along.
    animator_->Play("Idle", 0, 0.0f);
    animator_->SetTrigger("Land");
    Frames(1);
    EXPECT_FALSE(animator_->GetBool("Land"));
    // If "Land" were still pending, its zero-length transition would leave Jump in the next frame.
    // One frame is just 0.125 of Jump's length, so the exit-time transition cannot interfere.
    animator_->Play("Jump", 0, 0.0f);
    Frames(1);
    EXPECT_TRUE(Current(0, "Jump"));
    EXPECT_FALSE(animator_->IsInTransition(0));
}

TEST_F(AnimatorTest, TriggerWaitsWhileTheAnimatorIsNotEvaluated) {
    animator_->SetEnabled(false);
    animator_->SetTrigger("Jump");
    // With the animator disabled nothing evaluates the trigger, so nothing clears it either,
    // unlike "Land" in the test above.
    Frames(3);
    EXPECT_TRUE(animator_->GetBool("Jump"));
    EXPECT_TRUE(Current(0, "Idle"));
    animator_->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(animator_->GetNextAnimatorStateInfo(0).IsName("Jump"));
}

TEST_F(AnimatorTest, InTransitionFlagLastsExactlyTheCrossFadeLength) {
    animator_->CrossFadeInFixedTime("Run", 0.25f, 0);
    // The fade begins inside the call, before any frame has run.
    EXPECT_TRUE(animator_->IsInTransition(0));
    EXPECT_TRUE(Current(0, "Idle"));
    // 0.25 s is 4 frames: the flag holds after the first three and drops with the fourth.
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_TRUE(animator_->IsInTransition(0)) << "frame " << i;
    }
    Frames(1);
    EXPECT_FALSE(animator_->IsInTransition(0));
    EXPECT_TRUE(Current(0, "Run"));
    // A hash of 0 means there is no next state.
    EXPECT_EQ(animator_->GetNextAnimatorStateInfo(0).shortNameHash, 0);
    // The target ran during the fade: 4 frames at speed 1 of a 0.8 s clip.
    EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f / 0.8f, 1e-5f);

    // A normalised duration is a share of the current state's length (Run: 0.8 s at RunSpeed 1).
    animator_->CrossFade("Idle", 0.625f, 0);  // 0.5 s
    // 0.625 of 0.8 s is 0.5 s, or 8 frames, so the fade is still running after 7.
    Frames(7);
    EXPECT_TRUE(animator_->IsInTransition(0));
    Frames(1);
    EXPECT_FALSE(animator_->IsInTransition(0));
}

TEST_F(AnimatorTest, CrossFadeToWhatIsAlreadyPlayingSettlesInsteadOfRestarting) {
    // Asked for every frame (as a movement callback does), the fade still ends after its length.
    for (int i = 0; i < 4; ++i) {
        // Calls after the first aim at the state already being faded in and leave the fade alone.
        // If each one restarted it, the fade would never finish.
        animator_->CrossFadeInFixedTime("Run", 0.25f, 0);
        Frames(1);
    }
    EXPECT_FALSE(animator_->IsInTransition(0));
    EXPECT_TRUE(Current(0, "Run"));
    const float before = animator_->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // Run is now the current state, so the request starts no fade and does not rewind it.
    animator_->CrossFadeInFixedTime("Run", 0.25f, 0);
    EXPECT_FALSE(animator_->IsInTransition(0));
    EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, before);

    // A fade to another state during a fade finishes the running one first.
    animator_->CrossFadeInFixedTime("Idle", 0.25f, 0);
    Frames(1);
    // The unfinished fade to Idle is completed on the spot, which makes Idle current, and the new
    // fade to Jump starts from there.
    animator_->CrossFadeInFixedTime("Jump", 0.25f, 0);
    EXPECT_TRUE(Current(0, "Idle"));
    EXPECT_TRUE(animator_->GetNextAnimatorStateInfo(0).IsName("Jump"));
}

TEST_F(AnimatorTest, PlayActsAtOnceAndKeepsACurrentStateWithoutATime) {
    animator_->Play("Run", 0, 0.5f);
    EXPECT_TRUE(Current(0, "Run"));
    // IsName accepts the bare state name as well as the name prefixed with its layer.
    EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Run"));
    EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    Frames(1);
    animator_->Play("Run");  // no time: keeps playing
    EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + kDt / 0.8f, 1e-5f);
    // An explicit time restarts the state even though it is already current. Layer -1 leaves the
    // layer to be found from the state.
    animator_->Play("Run", -1, 0.0f);
    EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

    // Speed parameter and animator speed both scale the state's time; length follows the speed.
    animator_->SetFloat("RunSpeed", 2.0f);
    animator_->SetSpeed(0.5f);
    // The factors 2.0 and 0.5 cancel out, so four frames advance 0.25 s of the 0.8 s clip, or
    // 0.3125.
    Frames(4);
    const AnimatorStateInfo info = animator_->GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 4 * kDt / 0.8f, 1e-5f);
    // 0.8 s / 2.0 = 0.4 s. The animator's own speed of 0.5 is left out; with it the length would
    // read 0.8 again.
    EXPECT_FLOAT_EQ(info.length, 0.4f);
    EXPECT_FLOAT_EQ(info.speedMultiplier, 2.0f);
    EXPECT_TRUE(info.loop);

    // A non-looping state keeps counting past its end until its exit-time transition takes over.
    animator_->Play("Jump", 0, 0.9f);
    animator_->SetSpeed(1.0f);
    Frames(1);
    EXPECT_FALSE(Current(0, "Jump"));
    EXPECT_TRUE(Current(0, "Idle"));
}

TEST_F(AnimatorTest, UnknownStatesAndParametersWarnOncePerAnimatorAndChangeNothing) {
    animator_->Play("Fly");
    animator_->Play("Fly");
    animator_->SetFloat("Altitude", 3.0f);
    animator_->SetFloat("Altitude", 4.0f);
    animator_->SetInteger("Speed", 2);  // a float, not an int
    // Reading an unknown float gives 0, and this name has already been warned about, so the count
    // below does not grow.
    EXPECT_EQ(animator_->GetFloat("Altitude"), 0.0f);
    EXPECT_TRUE(Current(0, "Idle"));
    // One warning each for "Fly", "Altitude" and the wrong type on "Speed"; the repeated calls add
    // none.
    EXPECT_EQ(log().Count(LogLevel::Warning), 3);
    // Hash and name reach the same parameter.
    animator_->SetInteger(Animator::StringToHash("UpperState"), 9);
    EXPECT_EQ(animator_->GetInteger("UpperState"), 9);
}

TEST_F(AnimatorTest, LayerWeightsAndRootMotion) {
    EXPECT_FLOAT_EQ(animator_->GetLayerWeight(1), 0.0f);
    // Weights are limited to 1, so 1.5 is stored as 1.
    animator_->SetLayerWeight(1, 1.5f);
    EXPECT_FLOAT_EQ(animator_->GetLayerWeight(1), 1.0f);
    EXPECT_EQ(animator_->GetLayerIndex("Upper"), 1);
    EXPECT_EQ(animator_->GetLayerName(2), "Face");

    Frames(1);
    // Idle has no velocity of its own, so root motion is zero.
    EXPECT_TRUE(animator_->velocity() == Vec3::Zero());
    // A yaw of 90 degrees turns the state's +Z into +X. With RunSpeed at 1.5 the speed is 2 * 1.5
    // = 3.
    go_->transform()->SetEulerAngles({0, 90, 0});
    animator_->Play("Run", 0, 0.0f);
    animator_->SetFloat("RunSpeed", 1.5f);
    Frames(1);
    EXPECT_TRUE(animator_->velocity() == Vec3(3, 0, 0)) << animator_->velocity();
}

// Records the enter and exit calls it gets.
struct Recorder : StateMachineBehaviour {
    // The entries go to the caller's vector because the animator's side owns the Recorder
    // instances; the vector has to exist whenever a callback arrives.
    explicit Recorder(std::vector<std::string>* log) : out(log) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) override {
        out->push_back(Str("enter ", info.name, " ", layer));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int layer) override {
        out->push_back(Str("exit ", info.name, " ", layer));
    }
    std::vector<std::string>* out;
};

TEST_F(AnimatorTest, StateBehavioursHearEnterAtTheStartOfAFadeAndExitAtItsEnd) {
    std::vector<std::string> calls;
    auto c = MakeController();
    // Every call makes a new Recorder, but all of them write to one vector, so the order of calls
    // across states can be compared.
    auto factory = [&calls] { return std::make_unique<Recorder>(&calls); };
    c->AddStateBehaviour(0, "Idle", "Recorder", factory);
    c->AddStateBehaviour(0, "Run", "Recorder", factory);
    // Behaviour instances are created when the controller is set, so both AddStateBehaviour calls
    // have to come first.
    animator_->SetRuntimeAnimatorController(c);
    ASSERT_NE(animator_->GetBehaviour<Recorder>(), nullptr);
    EXPECT_TRUE(calls.empty());  // the default state is entered at the first evaluation

    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Idle 0"}));
    animator_->SetFloat("Speed", 1.0f);
    Frames(1);
    EXPECT_EQ(calls.back(), "enter Run 0");
    // The frame that took the transition does not count toward the 0.25 s fade. Four more are
    // needed, so after three of them Idle has not exited yet.
    Frames(3);
    EXPECT_EQ(calls.size(), 2u);
    Frames(1);
    EXPECT_EQ(calls.back(), "exit Idle 0");

    calls.clear();
    animator_->Play("Idle", 0, 0.0f);  // acts at once, callbacks included
    // Without a fade the old state exits before the new one enters.
    EXPECT_EQ(calls, (std::vector<std::string>{"exit Run 0", "enter Idle 0"}));
}

// Records clip events and runs an IK pass that writes per-layer values.
class Rig : public Behaviour {
public:
    void Awake() override {
        // The handler's parameter type matches the event's argument: an int here, a string for
        // "Shout".
        AddAnimationEventHandler(this, "Step", [this](int foot) { steps.push_back(foot); });
        AddAnimationEventHandler(this, "Shout", [this](const std::string& s) { shouts.push_back(s); });
    }
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        Animator* a = GetComponent<Animator>();
        // Values depend on the layer so that the records can be told apart: the hand weight is
        // 0.25 on layer 0 and 0.75 on layer 1.
        const float l = static_cast<float>(layer);
        a->SetLookAtWeight(1.0f, 0.5f, 1.0f, 0.0f, 0.4f + 0.1f * l);
        a->SetLookAtPosition({l, 2, 3});
        a->SetIKPosition(AvatarIKGoal::LeftHand, {l, 1, 0});
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.25f + l * 0.5f);
        a->SetIKHintPosition(AvatarIKHint::RightKnee, {0, l, 1});
        a->SetIKHintPositionWeight(AvatarIKHint::RightKnee, 2.0f);  // clamped
    }
    std::vector<int> steps;
    std::vector<std::string> shouts;
    std::vector<int> layers;
};

TEST_F(AnimatorTest, ClipEventsFireOnceAtTheirTimeAndAgainAfterALoop) {
    auto c = std::make_shared<AnimatorController>();
    const int base = c->AddLayer("Base Layer");
    auto clip = std::make_shared<AnimationClip>("Walk", 0.5f, WrapMode::Loop);
    clip->AddEvent(AnimationEvent::WithInt(0.1f, "Step", 1));
    clip->AddEvent(AnimationEvent::WithInt(0.35f, "Step", 2));
    clip->AddEvent(AnimationEvent::WithString(0.45f, "Shout", "hey"));
    // No length or loop flag is passed here; both come from the clip.
    c->AddState(base, "Walk", clip);
    animator_->SetRuntimeAnimatorController(c);
    // Awake registers the handlers, so the component is added before the frame that crosses the
    // first event.
    Rig* rig = go_->AddComponent<Rig>();

    Frames(1);  // [0, 0.0625)
    EXPECT_TRUE(rig->steps.empty());
    Frames(1);  // [0.0625, 0.125) holds 0.1
    EXPECT_EQ(rig->steps, (std::vector<int>{1}));
    Frames(6);  // up to 0.5: 0.35 and 0.45 once each
    EXPECT_EQ(rig->steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(rig->shouts, (std::vector<std::string>{"hey"}));
    Frames(2);  // second loop: [0.5, 0.625) holds 0.6
    EXPECT_EQ(rig->steps, (std::vector<int>{1, 2, 1}));

    // A step over several loops fires each event once, in the order it is first crossed.
    rig->steps.clear();
    rig->shouts.clear();
    // Called on the animator directly, so the world's limit on frame time, which would shorten a 2
    // s step, does not apply.
    animator_->Update(2.0f);  // from 0.625: 0.85 (2), 0.95 (shout), 1.1 (1)
    EXPECT_EQ(rig->steps, (std::vector<int>{2, 1}));
    EXPECT_EQ(rig->shouts.size(), 1u);
    // Every event found a handler; a missing one would have logged a warning.
    EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

TEST_F(AnimatorTest, ClipEventWithoutAHandlerWarnsOncePerObjectAndName) {
    auto c = std::make_shared<AnimatorController>();
    auto clip = std::make_shared<AnimationClip>("Idle", 0.25f, WrapMode::Loop);
    // An event at time 0 is crossed at the start of every loop, so 16 frames hit it four times for
    // a single warning.
    clip->AddEvent(AnimationEvent::Void(0.0f, "Nobody"));
    c->AddState(c->AddLayer("Base Layer"), "Idle", clip);
    animator_->SetRuntimeAnimatorController(c);
    Frames(16);  // four loops
    EXPECT_EQ(log().Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log().ContainsWarning("Nobody"));
}

TEST_F(AnimatorTest, IKPassRecordsValuesPerLayerForIKLayersOnly) {
    Rig* rig = go_->AddComponent<Rig>();
    Transform* knee = world().CreateGameObject("Knee")->transform();
    // A position nothing else uses, so a hint reset to its bone can be recognised below.
    knee->SetPosition({7, 7, 7});
    animator_->SetBoneTransform(HumanBodyBones::RightLowerLeg, knee);
    // Assigning one bone is enough for the animator to count as human.
    EXPECT_TRUE(animator_->isHuman());
    EXPECT_EQ(animator_->GetBoneTransform(HumanBodyBones::RightLowerLeg), knee);

    Frames(1);
    EXPECT_EQ(rig->layers, (std::vector<int>{0, 1}));  // "Face" has no IK pass
    for (int layer = 0; layer < 2; ++layer) {
        const AnimatorIKState& ik = animator_->GetIKState(layer);
        const float l = static_cast<float>(layer);
        // Each IK layer keeps its own record, stamped with the frame of its last pass.
        EXPECT_EQ(ik.passes, 1);
        EXPECT_EQ(ik.frame, world().time().frameCount);
        EXPECT_TRUE(ik.lookAt.position == Vec3(l, 2, 3));
        EXPECT_FLOAT_EQ(ik.lookAt.clampWeight, 0.4f + 0.1f * l);
        EXPECT_TRUE(ik.goals[static_cast<int>(AvatarIKGoal::LeftHand)].position == Vec3(l, 1, 0));
        EXPECT_FLOAT_EQ(ik.goals[static_cast<int>(AvatarIKGoal::LeftHand)].positionWeight, 0.25f + 0.5f * l);
        EXPECT_FLOAT_EQ(ik.hints[static_cast<int>(AvatarIKHint::RightKnee)].positionWeight, 1.0f);
        // Untouched goals start each pass at their bone (or the animator's object) with weight 0.
        EXPECT_FLOAT_EQ(ik.goals[static_cast<int>(AvatarIKGoal::RightFoot)].positionWeight, 0.0f);
    }
    EXPECT_EQ(animator_->GetIKState(2).passes, 0);
    EXPECT_TRUE(animator_->GetIKPosition(AvatarIKGoal::LeftHand) == Vec3(1, 1, 0));  // last pass: layer 1

    // A disabled receiver gets no pass; setters outside the pass warn once and change nothing.
    rig->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(rig->layers.size(), 2u);
    // The records are still reset with no receiver enabled: the hint is back at the knee bone, not
    // at the value Rig wrote a frame earlier.
    EXPECT_TRUE(animator_->GetIKHintPosition(AvatarIKHint::RightKnee) == Vec3(7, 7, 7));
    animator_->SetIKPosition(AvatarIKGoal::LeftHand, {9, 9, 9});
    animator_->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    EXPECT_FLOAT_EQ(animator_->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
    // The two setter calls above share one warning.
    EXPECT_EQ(log().Count(LogLevel::Warning), 1);
}

TEST_F(AnimatorTest, ControllerFromContentWithBehavioursNamedPerWorld) {
    // The JSON holds just the name "Counter", so the factory must be registered in this world
    // before the controller is set on an animator.
    world().Service<AnimatorSystem>().RegisterStateBehaviour(
        "Counter", [] { return std::make_unique<StateMachineBehaviour>(); });
    auto c = AnimatorController::FromJson(nlohmann::json::parse(R"({
        "parameters": [{"name": "FireSpeed", "type": "Float", "default": 2},
                       {"name": "Fire", "type": "Trigger"}, {"name": "GunType", "type": "Int", "default": 1}],
        "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "length": 1, "loop": true}]},
                   {"name": "Upper", "weight": 0.5, "ikPass": true, "defaultState": "Empty",
                    "states": [{"name": "Fire", "length": 0.4, "speedParameter": "FireSpeed",
                                "behaviours": ["Counter"], "tag": "Attack",
                                "events": [{"time": 0.2, "function": "FireAudio"}]},
                               {"name": "Empty", "length": 1, "loop": true}],
                    "transitions": [{"from": "Any State", "to": "Fire", "duration": 0,
                                     "conditions": [{"parameter": "Fire"}, {"parameter": "GunType",
                                                    "mode": "Equals", "threshold": 1}]},
                                    {"from": "Fire", "to": "Empty", "exitTime": 1, "duration": 0.1}]}]})"));
    ASSERT_TRUE(c);
    animator_->SetRuntimeAnimatorController(c);
    EXPECT_FLOAT_EQ(animator_->GetLayerWeight(1), 0.5f);
    // "Fire" is listed first, but the layer's "defaultState" takes precedence over list order.
    EXPECT_TRUE(Current(1, "Empty"));
    EXPECT_FLOAT_EQ(animator_->GetFloat("FireSpeed"), 2.0f);
    EXPECT_EQ(animator_->GetBehaviours<StateMachineBehaviour>().size(), 1u);

    // Both conditions must hold: the trigger is set here, and GunType already equals 1 by default.
    // The trigger's condition gives no mode and fires simply on being set.
    animator_->SetTrigger("Fire");
    Frames(1);
    const AnimatorStateInfo info = animator_->GetCurrentAnimatorStateInfo(1);
    EXPECT_TRUE(info.IsName("Fire"));
    EXPECT_TRUE(info.IsTag("Attack"));
    // 0.4 s at FireSpeed 2 gives 0.2 s.
    EXPECT_FLOAT_EQ(info.length, 0.2f);

    // Another world has its own behaviour registry: the name is unknown there.
    World other(3);
    World::Scope scope(other);
    LogCapture otherLog;
    Animator* a = other.CreateGameObject("Other")->AddComponent<Animator>();
    // The controller is shared between the worlds, but its behaviour names are resolved per
    // animator. An unknown name costs a warning and that behaviour, not the controller.
    a->SetRuntimeAnimatorController(c);
    EXPECT_TRUE(a->GetBehaviours<StateMachineBehaviour>().empty());
    EXPECT_TRUE(otherLog.ContainsWarning("Counter"));
}

TEST_F(AnimatorTest, ControllerContentThatDoesNotFitIsRejectedWithOneWarning) {
    // Parameters, then the fields of the one layer "L".
    const struct {
        // Both strings are raw JSON fragments: a whole array here, and below it the layer's
        // members without braces, which the loop completes.
        const char* parameters;
        const char* layer;
    } bad[] = {
        {"[]", R"("states": [])"},
        {R"([{"name": "A", "type": "Vector"}])", R"("states": [{"name": "S"}])"},
        {R"([{"name": "A"}, {"name": "A"}])", R"("states": [{"name": "S"}])"},
        {"[]", R"("states": [{"name": "S"}, {"name": "S"}])"},
        {"[]", R"("defaultState": "T", "states": [{"name": "S"}])"},
        {"[]", R"("states": [{"name": "S", "length": -2}])"},
        {"[]", R"("states": [{"name": "S", "speedParameter": "Nope"}])"},
        {"[]", R"("states": [{"name": "S"}], "transitions": [{"from": "S", "to": "X", "exitTime": 1}])"},
        {"[]", R"("states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S"}])"},
        {R"([{"name": "F"}])",
         R"("states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S",
             "conditions": [{"parameter": "F", "mode": "If"}]}])"},
        {R"([{"name": "I", "type": "Int"}])",
         R"("states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S",
             "conditions": [{"parameter": "I", "mode": "Often"}]}])"},
    };
    // The wrapper always supplies exactly one layer named "L", so a row needs to hold only what is
    // wrong with it.
    for (const auto& c : bad) {
        const std::string text =
            Str(R"({"parameters": )", c.parameters, R"(, "layers": [{"name": "L", )", c.layer, "}]}");
        log().Clear();
        EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(text))) << text;
        EXPECT_EQ(log().Count(LogLevel::Warning), 1) << text;
    }
    log().Clear();
    // An empty layer list cannot be written as a row of the table, so it is checked separately.
    EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(R"({"layers": []})")));
    EXPECT_EQ(log().Count(LogLevel::Warning), 1);
}

TEST_F(AnimatorTest, ControllerAndClipsLoadByNameFromTheContentFolder) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        Str("zarn-anim-content-", ::testing::UnitTest::GetInstance()->random_seed());
    std::filesystem::create_directories(dir / "anim");
    // The stream is a temporary that closes within the statement, so the file is complete before
    // it is loaded.
    auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
    // No "name" is given, so the clip takes the content name it was loaded by.
    write("anim/Fire.json", R"({"length": 0.5, "events": [{"time": 0.25, "function": "Step", "int": 4}]})");
    // The clip is referred to by its path from the content root, not relative to this file's
    // folder.
    write("anim/Gun.json",
          R"({"layers": [{"name": "Base Layer", "states": [{"name": "Fire", "clip": "anim/Fire"}]}]})");
    world().resources().SetContentDirectory(dir);

    ASSERT_TRUE(animator_->SetController("anim/Gun"));
    EXPECT_EQ(animator_->runtimeAnimatorController()->name(), "anim/Gun");
    // The state gives no length, so the 0.5 s comes from the clip.
    EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).length, 0.5f);
    auto clip = AnimationClip::Load("anim/Fire");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "anim/Fire");
    EXPECT_EQ(clip, animator_->runtimeAnimatorController()->layers()[0].states[0].clip);  // loaded once
    Rig* rig = go_->AddComponent<Rig>();
    // The fifth frame covers [0.25, 0.3125), which is where the event at 0.25 falls.
    Frames(5);
    EXPECT_EQ(rig->steps, (std::vector<int>{4}));
    EXPECT_FALSE(animator_->SetController("anim/Missing"));
    std::filesystem::remove_all(dir);
}

TEST(AnimatorWorldsTest, EachWorldStepsOnlyItsOwnAnimators) {
    World a(1);
    World b(2);
    Animator* inA = nullptr;
    Animator* inB = nullptr;
    {
        World::Scope s(a);
        // The Scope makes the world current while the animator is added and given its controller.
        inA = a.CreateGameObject("A")->AddComponent<Animator>();
        inA->SetRuntimeAnimatorController(MakeController());
    }
    {
        World::Scope s(b);
        inB = b.CreateGameObject("B")->AddComponent<Animator>();
        inB->SetRuntimeAnimatorController(MakeController());
    }
    // Only the first world is stepped: 4/16 s of the 1 s Idle gives 0.25, while the other animator
    // stays at 0.
    for (int i = 0; i < 4; ++i) a.Step(kDt);
    EXPECT_FLOAT_EQ(inA->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(inB->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_EQ(a.Service<AnimatorSystem>().Animators().size(), 1u);
    EXPECT_EQ(b.Service<AnimatorSystem>().Animators().size(), 1u);
}

}  // namespace
}  // namespace engine
