// Tweening stand-in: move or rotate a transform to a target over a duration with an easing curve.
#pragma once

#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

namespace engine::platform {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
};

// The eased share at t in [0, 1] (t is clamped). Every curve gives 0 at 0 and 1 at 1; the Back curves
// overshoot in between.
float EaseValue(Ease ease, float t);

struct TweenOptions {
    Ease ease = Ease::OutQuad;
    bool local = false;         // tween the local position / rotation instead of the world one
    bool unscaledTime = false;  // run on unscaled time (on while the game is paused)
    float delay = 0.0f;         // seconds before the motion starts
    std::function<void()> onComplete;
};

using TweenId = int;

// The per-world tween runner. Tweens step in FramePhase::Animation before the animators. A tween takes
// its start value when its motion starts (after any delay), sets the exact target on its last step and
// then calls onComplete once; a duration of 0 or less reaches the target at the next step. A new move
// (or rotate) tween of a transform replaces the one that transform already runs, without calling the
// replaced one's onComplete. A tween whose transform is destroyed ends silently.
class Tweener {
public:
    explicit Tweener(World& world);
    ~Tweener();
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    TweenId Move(Transform* target, const Vec3& to, float duration, TweenOptions options = {});
    TweenId Rotate(Transform* target, const Quat& to, float duration, TweenOptions options = {});

    bool IsActive(TweenId id) const;
    // Ends a tween; with complete it jumps to the target and calls onComplete first.
    void Kill(TweenId id, bool complete = false);
    // Ends every tween of a transform; returns how many.
    int KillAll(const Transform* target, bool complete = false);
    int ActiveCount() const { return static_cast<int>(tweens_.size()); }

private:
    struct Item {
        TweenId id;
        bool rotate;
        Ref<Transform> target;
        Vec3 fromPosition;
        Vec3 toPosition;
        Quat fromRotation;
        Quat toRotation;
        float duration;
        float elapsed = 0.0f;
        bool started = false;
        TweenOptions options;
    };
    TweenId Add(Item item);
    void Apply(Item& item, float eased) const;
    void Step();

    World& world_;
    int phaseId_ = 0;
    std::vector<Item> tweens_;
    TweenId nextId_ = 1;
};

// Shorthands in the current world.
namespace Tween {
TweenId Move(Transform* target, const Vec3& to, float duration, TweenOptions options = {});
TweenId Rotate(Transform* target, const Quat& to, float duration, TweenOptions options = {});
}  // namespace Tween

}  // namespace engine::platform
