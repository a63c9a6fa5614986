// Tweening stand-in: easing curves and the per-world tween runner.
#include "engine/platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine::platform {

// Moves and rotates transforms along easing curves, one step per frame in the Animation phase.
// Move and Rotate build an Item that Add checks and queues; Step then advances its delay and
// elapsed time, eases the share done and hands it to Apply, which writes the transform. Completion
// callbacks run only once the list is in a consistent state, because they may start or kill tweens
// themselves. The runner's phase handler captures this, so the destructor has to remove it while
// the world still exists.
float EaseValue(Ease ease, float t) {
    // A NaN or infinite share counts as finished rather than spreading into the transform.
    t = Mathf::Clamp01(std::isfinite(t) ? t : 1.0f);
    constexpr float c1 = 1.70158f;
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1.0f;
    const float pi = Mathf::PI;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The two halves mirror each other and meet at 0.5: t = 0.25 gives 0.125 and t = 0.75
            // gives 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InSine:
            return 1.0f - std::cos(t * pi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * pi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1.0f) / 2.0f;
        case Ease::InExpo:
            // The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to
            // an exact 0. OutExpo and InOutExpo pin their ends for the same reason.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f) return t;
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            // Goes past 1 before settling: t = 0.5 gives 1 - 0.338 + 0.425, about 1.088. Apply
            // therefore needs the unclamped interpolations.
            return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f
                       ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                       : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) /
                             2.0f;
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

Tweener::Tweener(World& world) : world_(world) {
    phaseId_ = world_.AddPhaseHandler(
        FramePhase::Animation, [this] { Step(); }, -10);
}

Tweener::~Tweener() {
    world_.RemovePhaseHandler(phaseId_);
}

// Returns 0 when refused; real ids start at 1, so IsActive and Kill find nothing for a 0.
TweenId Tweener::Add(Item item) {
    if (!item.target) {
        Log::Warning("Tweener: a tween needs a transform.");
        return 0;
    }
    // A non-finite duration becomes 0, which finishes on the tween's first moving step.
    if (!std::isfinite(item.duration)) item.duration = 0.0f;
    if (!std::isfinite(item.options.delay)) item.options.delay = 0.0f;
    // Replacement needs the same kind, transform and space. A move and a rotation run side by
    // side, and so do a local and a world move of one transform.
    std::erase_if(tweens_, [&](const Item& t) {
        return t.rotate == item.rotate && t.target == item.target && t.options.local == item.options.local;
    });
    item.id = nextId_++;
    tweens_.push_back(std::move(item));
    return tweens_.back().id;
}

TweenId Tweener::Move(Transform* target, const Vec3& to, float duration, TweenOptions options) {
    // These values are positional and must follow the field order of Item; Add overwrites the
    // leading 0 with the real id.
    Item item{0, false, Ref<Transform>(target), {}, to, {}, {}, duration, 0.0f, false, std::move(options)};
    return Add(std::move(item));
}

TweenId Tweener::Rotate(Transform* target, const Quat& to, float duration, TweenOptions options) {
    Item item{0,    true,  Ref<Transform>(target), {}, {}, {}, to.Normalized(), duration,
              0.0f, false, std::move(options)};
    return Add(std::move(item));
}

bool Tweener::IsActive(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [id](const Item& t) { return t.id == id && t.target; });
}

void Tweener::Apply(Item& item, float eased) const {
    Transform* t = item.target.Get();
    if (!t) return;
    // The start pose is read on the first Apply instead of in Add, so movement during the delay is
    // taken into account and the motion begins without a jump.
    if (!item.started) {
        item.started = true;
        item.fromPosition = item.options.local ? t->localPosition() : t->position();
        item.fromRotation = item.options.local ? t->localRotation() : t->rotation();
    }
    if (item.rotate) {
        const Quat q =
            eased >= 1.0f ? item.toRotation : Quat::SlerpUnclamped(item.fromRotation, item.toRotation, eased);
        if (item.options.local) {
            t->SetLocalRotation(q);
        } else {
            t->SetRotation(q);
        }
    } else {
        const Vec3 p =
            eased >= 1.0f ? item.toPosition : Vec3::LerpUnclamped(item.fromPosition, item.toPosition, eased);
        if (item.options.local) {
            t->SetLocalPosition(p);
        } else {
            t->SetPosition(p);
        }
    }
}

void Tweener::Kill(TweenId id, bool complete) {
    auto it = std::find_if(tweens_.begin(), tweens_.end(), [id](const Item& t) { return t.id == id; });
    if (it == tweens_.end()) return;
    // The item leaves the list before its callback runs, so the callback may change the list
    // freely and already sees this tween as inactive.
    Item item = std::move(*it);
    tweens_.erase(it);
    if (complete && item.target) {
        Apply(item, 1.0f);
        if (item.options.onComplete) item.options.onComplete();
    }
}

int Tweener::KillAll(const Transform* target, bool complete) {
    // Ids are collected first because Kill erases from the list and may run callbacks that alter
    // it. An id that has gone by its turn is ignored, yet still counted.
    std::vector<TweenId> ids;
    for (const Item& t : tweens_) {
        if (t.target.Get() == target) ids.push_back(t.id);
    }
    for (TweenId id : ids) Kill(id, complete);
    return static_cast<int>(ids.size());
}

void Tweener::Step() {
    const TimeState& time = world_.time();
    std::vector<std::function<void()>> finished;
    for (auto it = tweens_.begin(); it != tweens_.end();) {
        Item& t = *it;
        if (!t.target) {
            it = tweens_.erase(it);
            continue;
        }
        float dt = t.options.unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
        if (!t.started && t.options.delay > 0.0f) {
            t.options.delay -= dt;
            if (t.options.delay > 0.0f) {
                ++it;
                continue;
            }
            // Carrying the remainder over keeps timing independent of step size: a 0.05 s delay
            // with 0.02 s steps ends at -0.01 in the third, so the motion starts with 0.01 s
            // elapsed.
            dt = -t.options.delay;  // the part of this step after the delay
        }
        t.elapsed += dt;
        const float share = t.duration > 0.0f ? Mathf::Clamp01(t.elapsed / t.duration) : 1.0f;
        Apply(t, share >= 1.0f ? 1.0f : EaseValue(t.options.ease, share));
        if (share >= 1.0f) {
            // The callback is moved out before the erase destroys its item.
            finished.push_back(std::move(t.options.onComplete));
            it = tweens_.erase(it);
        } else {
            ++it;
        }
    }
    // After the walk, so a callback may start or kill tweens.
    for (auto& fn : finished) {
        // Calling an empty std::function throws, and onComplete is optional.
        if (fn) fn();
    }
}

namespace Tween {
TweenId Move(Transform* target, const Vec3& to, float duration, TweenOptions options) {
    return World::Require().Service<Tweener>().Move(target, to, duration, std::move(options));
}
TweenId Rotate(Transform* target, const Quat& to, float duration, TweenOptions options) {
    return World::Require().Service<Tweener>().Rotate(target, to, duration, std::move(options));
}
}  // namespace Tween

}  // namespace engine::platform
