// Animation frame cost: many two-layer animators with parameters, transitions, clip events and IK per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"

namespace {

using engine::AnimatorCondition;

// A body controller like the characters': locomotion on the base layer (IK on), fire and reload on the
// upper layer, footstep events on the walk cycle.
std::shared_ptr<engine::AnimatorController> BodyController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddFloat("Speed");
    c->AddFloat("Vertical");
    c->AddFloat("Horizontal");
    c->AddInt("UpperState");
    c->AddTrigger("Fire");
    // The last argument is true here and false for the upper layer, so the IK pass that calls
    // OnAnimatorIK is asked for on this layer alone.
    const int base = c->AddLayer("Base Layer", 1.0f, true);
    c->AddState(base, "Idle", 2.0f, true);
    auto walk = std::make_shared<engine::AnimationClip>("Walk", 1.0f, engine::WrapMode::Loop);
    // The two events carry the foot as their integer, 0 at a quarter of the one second loop and 1
    // at three quarters. Body adds foot + 1 for each, so a full cycle raises its count by 1 + 2 =
    // 3.
    walk->AddEvent(engine::AnimationEvent::WithInt(0.25f, "Step", 0));
    walk->AddEvent(engine::AnimationEvent::WithInt(0.75f, "Step", 1));
    c->AddState(base, "Walk", walk);
    // Both directions share the threshold 0.5. The benchmark feeds only 0 and 3, so each change of
    // speed crosses it clearly.
    c->AddTransition(base, "Idle", "Walk", 0.2f, {AnimatorCondition::Greater("Speed", 0.5f)});
    c->AddTransition(base, "Walk", "Idle", 0.2f, {AnimatorCondition::Less("Speed", 0.5f)});
    const int upper = c->AddLayer("Upper", 1.0f, false);
    c->AddState(upper, "Empty", 1.0f, true);
    c->AddState(upper, "Fire", 0.3f, false);
    c->AddTransition(upper, engine::AnimatorController::kAnyState, "Fire", 0.05f,
                     {AnimatorCondition::If("Fire")});
    // This transition has no condition, so the exit time set on the next line is what lets the
    // layer leave Fire again.
    engine::AnimatorStateTransition* back = c->AddTransition(upper, "Fire", "Empty", 0.1f);
    back->hasExitTime = true;
    return c;
}

// Receives what the animator sends out, so that event dispatch and the IK callback are part of the
// measured frame. It must sit on the same object as the Animator, because OnAnimatorIK looks it up
// there.
class Body : public engine::Behaviour {
public:
    void Awake() override {
        engine::AddAnimationEventHandler(this, "Step", [this](int foot) { steps += foot + 1; });
    }
    void OnAnimatorIK(int) override {
        auto* a = GetComponent<engine::Animator>();
        a->SetLookAtWeight(1.0f, 0.5f);
        a->SetLookAtPosition({0, 1.6f, 10});
        a->SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, 1.0f);
    }
    long long steps = 0;
};

void BM_AnimatorFrame(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::World world(1);
    engine::World::Scope scope(world);
    auto controller = BodyController();
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject* go = world.CreateGameObject("Body");
        auto* a = go->AddComponent<engine::Animator>();
        a->SetRuntimeAnimatorController(controller);
        go->AddComponent<Body>();
        animators.push_back(a);
    }
    const int speed = engine::Animator::StringToHash("Speed");
    const int vertical = engine::Animator::StringToHash("Vertical");
    const int fire = engine::Animator::StringToHash("Fire");
    long long frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < animators.size(); ++i) {
            // Each animator runs 7 frames ahead of the one before it in a 240 frame cycle, so the
            // crowd is spread over idle and walk. At frame 100, animator 3 has (100 + 21) % 240 =
            // 121, a phase just above 0.5, and gets speed 3.
            const float phase = static_cast<float>((frame + static_cast<long long>(i) * 7) % 240) / 240.0f;
            animators[i]->SetFloat(speed, phase < 0.5f ? 0.0f : 3.0f);
            animators[i]->SetFloat(vertical, phase);
            // Each animator fires every 20 frames, shifted by its index, so with 64 of them 3 or 4
            // fire in any one frame instead of all at once.
            if ((frame + static_cast<long long>(i)) % 20 == 0) animators[i]->SetTrigger(fire);
        }
        world.Step(1.0f / 60.0f);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["animators"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
