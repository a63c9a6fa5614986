// Legacy clip player: state bookkeeping, fades, wrap modes and clip events.
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/AnimatorSystem.h"

namespace engine {

// Keeps the named clip states of one player and advances them each frame. Playing, fading and
// stopping only set fields on the states; FrameStep does the later work: it moves each enabled
// state's time, collects crossed events, steps the fade and stops a state that has faded out or
// ended. State time is stored unwrapped, so looping is resolved when events are looked up, not
// when time advances. Collected events are dispatched only after the loop over the states, because
// handlers may call back into this player.
void AnimationState::SetSpeed(float speed) {
    if (std::isfinite(speed)) speed_ = speed;
}

// Compared in double before narrowing. Five seconds into a 2 s clip, ClampForever reads 2 while
// Loop reads 5. Only the upper end is limited.
float AnimationState::time() const {
    if (wrapMode_ == WrapMode::ClampForever) return static_cast<float>(std::min<double>(time_, length()));
    return static_cast<float>(time_);
}

void AnimationState::SetTime(float seconds) {
    if (std::isfinite(seconds)) time_ = seconds;
}

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0.0f ? time() / len : 0.0f;
}

// Values above 1 are kept and select a later loop: 2.5 on a 2 s clip stores 5 s. A clip of zero
// length gives 0.
void AnimationState::SetNormalizedTime(float t) {
    if (std::isfinite(t)) time_ = static_cast<double>(t) * length();
}

void Animation::Awake() {
    // Keeps a repeated Awake from registering the same player twice, which would step it twice a
    // frame.
    if (registered_) return;
    registered_ = true;
    world().Service<AnimatorSystem>().Register(this);
}

void Animation::Start() {
    if (playAutomatically_ && clip_) Play();
}

void Animation::SetClip(std::shared_ptr<AnimationClip> clip) {
    clip_ = std::move(clip);
    // The lookup is by name, so a state that already has the clip's name is left as it is.
    if (clip_ && !GetState(clip_->name())) AddClip(clip_);
}

void Animation::SetWrapMode(WrapMode mode) {
    wrapMode_ = mode;
    // Overwrites modes that were set on single states.
    for (auto& s : states_) s->wrapMode_ = mode;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (!clip) {
        Log::Warning("Animation: a null clip is refused.");
        return;
    }
    // Both this name and the wrap mode below are read from the clip before it is moved into the
    // state.
    if (name.empty()) name = clip->name();
    auto state = std::make_unique<AnimationState>();
    state->name_ = name;
    state->wrapMode_ = wrapMode_ != WrapMode::Default ? wrapMode_ : clip->wrapMode();
    state->clip_ = std::move(clip);
    for (auto& s : states_) {
        if (s->name_ == name) {
            // Replacing destroys the old state, so pointers obtained from GetState for that name
            // become invalid. The new one starts stopped at time 0. Adding other names leaves such
            // pointers valid, since the vector holds the states by pointer.
            s = std::move(state);
            return;
        }
    }
    states_.push_back(std::move(state));
}

bool Animation::RemoveClip(std::string_view name) {
    const auto before = states_.size();
    std::erase_if(states_, [&](const std::unique_ptr<AnimationState>& s) { return s->name_ == name; });
    return states_.size() != before;
}

AnimationState* Animation::GetState(std::string_view name) const {
    for (const auto& s : states_) {
        if (s->name_ == name) return s.get();
    }
    return nullptr;
}

AnimationState* Animation::Require(std::string_view name, const char* what) const {
    AnimationState* s = GetState(name);
    if (!s)
        Log::Warning(
            Str("Animation on '", gameObject()->name(), "': ", what, " of unknown clip '", name, "'."));
    return s;
}

// Resets time as well, so the next Play starts from 0. fadeTarget_ may stay stale because it is
// ignored while fadeRate_ is 0.
void Animation::StopState(AnimationState& s) {
    s.enabled_ = false;
    s.time_ = 0.0;
    s.weight_ = 0.0f;
    s.fadeRate_ = 0.0f;
}

WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    if (s.wrapMode_ != WrapMode::Default) return s.wrapMode_;
    if (wrapMode_ != WrapMode::Default) return wrapMode_;
    if (s.clip_ && s.clip_->wrapMode() != WrapMode::Default) return s.clip_->wrapMode();
    return WrapMode::Once;
}

bool Animation::Play() {
    if (!clip_) {
        Log::Warning(Str("Animation on '", gameObject()->name(), "': Play() without a default clip."));
        return false;
    }
    return Play(clip_->name());
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = Require(name, "Play");
    if (!target) return false;
    for (auto& s : states_) {
        if (s.get() != target && s->enabled_) StopState(*s);
    }
    target->enabled_ = true;
    target->weight_ = 1.0f;
    // Cancels a fade still running on the target; otherwise a state that was fading out would go
    // on to stop despite this call.
    target->fadeRate_ = 0.0f;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* target = Require(name, "CrossFade");
    if (!target) return;
    // The negated comparison also catches NaN. An infinite length would give rate 0, which
    // FrameStep takes as no fade, leaving a new target at weight 0.
    if (!(fadeLength > 0.0f) || !std::isfinite(fadeLength)) {
        Play(name);
        return;
    }
    const float rate = 1.0f / fadeLength;
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled_) continue;
        s->fadeTarget_ = 0.0f;
        s->fadeRate_ = rate;
    }
    // A target that is already playing keeps its weight and time. From weight 0.4 with a 0.5 s
    // fade the rate is 2 per second, so it reaches 1 after 0.3 s.
    if (!target->enabled_) {
        target->enabled_ = true;
        target->weight_ = 0.0f;
    }
    target->fadeTarget_ = 1.0f;
    target->fadeRate_ = rate;
}

void Animation::Stop() {
    for (auto& s : states_) StopState(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = Require(name, "Stop")) StopState(*s);
}

void Animation::Rewind() {
    for (auto& s : states_) s->time_ = 0.0;
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = Require(name, "Rewind")) s->time_ = 0.0;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled_;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

void Animation::FrameStep(float deltaTime) {
    if (!std::isfinite(deltaTime)) return;
    std::vector<AnimationEvent> fired;
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled_) continue;
        const WrapMode wrap = EffectiveWrap(s);
        const double len = s.length();
        const double from = s.time_;
        const double to = from + static_cast<double>(deltaTime) * s.speed_;
        s.time_ = to;
        if (s.clip_ && !s.clip_->events().empty()) {
            // ClampForever also maps to Once here: its time runs on past the end, where no event
            // lies.
            const ClipTimeMode mode = wrap == WrapMode::Loop       ? ClipTimeMode::Loop
                                      : wrap == WrapMode::PingPong ? ClipTimeMode::PingPong
                                                                   : ClipTimeMode::Once;
            CrossedEvents(s.clip_->events(), s.clip_->length(), mode, from, to, scratch_);
            // Events are copied, since a handler may change or release the clip before the later
            // ones are dispatched. Collecting before the fade and end checks lets a state that
            // stops in this step still deliver what it crossed.
            for (int e : scratch_) fired.push_back(s.clip_->events()[e]);
        }
        if (s.fadeRate_ > 0.0f) {
            // The absolute value keeps fades progressing when time runs backwards.
            s.weight_ = Mathf::MoveTowards(s.weight_, s.fadeTarget_, s.fadeRate_ * std::fabs(deltaTime));
            if (s.weight_ == s.fadeTarget_) s.fadeRate_ = 0.0f;
            if (s.fadeTarget_ == 0.0f && s.weight_ <= 0.0f) {
                StopState(s);
                continue;
            }
        }
        const bool once = wrap == WrapMode::Once;
        // Backward play must begin at a time above 0, for example SetTime(length); from 0 the
        // first step already meets the start condition and stops.
        if (once && ((s.speed_ >= 0.0f && to >= len) || (s.speed_ < 0.0f && to <= 0.0))) StopState(s);
    }
    if (fired.empty()) return;
    // A handler may destroy this component, so the reference is tested before each dispatch, ahead
    // of any use of the object.
    const Ref<Animation> self(this);
    auto& handlers = world().Service<AnimationEventHandlers>();
    for (const AnimationEvent& e : fired) {
        if (!self) return;
        handlers.Dispatch(gameObject(), e);
    }
}

}  // namespace engine
