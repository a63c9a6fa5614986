// The legacy clip player: named clip states with speed, time and wrap mode; play, cross-fade, stop.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/anim/AnimationClip.h"

namespace engine {

class Animation;

// One clip of a clip player. Time is in clip seconds and is not wrapped: a looping state's time keeps
// growing (so normalizedTime counts the loops), a ClampForever state's time reads at most its length.
class AnimationState {
public:
    const std::string& name() const { return name_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length() : 0.0f; }

    float speed() const { return speed_; }
    void SetSpeed(float speed);
    float time() const;
    void SetTime(float seconds);
    float normalizedTime() const;
    void SetNormalizedTime(float t);
    // Default takes the clip player's mode, then the clip's, then Once.
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
    // Kept for inspection; a cross-fade moves it.
    float weight() const { return weight_; }
    void SetWeight(float w) { weight_ = Mathf::Clamp01(w); }
    // A state is playing while it is enabled.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }

private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    float speed_ = 1.0f;
    double time_ = 0.0;
    WrapMode wrapMode_ = WrapMode::Default;
    float weight_ = 0.0f;
    bool enabled_ = false;
    float fadeRate_ = 0.0f;  // weight per second towards fadeTarget_
    float fadeTarget_ = 1.0f;
};

// Clip player. Steps in FramePhase::Animation with the frame's scaled delta time while it is live.
//
// Play(name) stops every other state at once and plays this one at weight 1; it does not rewind a state
// that is already playing (Rewind, or SetTime(0), does). CrossFade fades the state in over fadeLength
// seconds and every other playing state out; a state that fades out to 0 stops. A Once (or Clamp)
// state stops and rewinds when it reaches its end (or its start, when played backwards); ClampForever
// holds its last frame and stays playing; Loop and PingPong never end by themselves.
//
// Clip events fire on this object's handlers as AnimationEventHandlers describes, for every playing
// state whatever its weight, with the crossing rule of CrossedEvents; they run after the whole step.
class Animation final : public Behaviour {
public:
    void Awake() override;
    void Start() override;

    // The default clip, played by Play() and, with playAutomatically, at the first frame.
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AnimationClip> clip);  // also adds it as a state when missing
    bool playAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool on) { playAutomatically_ = on; }
    // Setting it applies to every state, and to states added later.
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode);

    // Adds a state for the clip under `name` (the clip's name when empty); a name already taken is
    // replaced. A null clip is refused with a warning.
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = {});
    bool RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) const { return GetState(name); }

    // Unknown names log a warning and answer false / do nothing.
    bool Play();
    bool Play(std::string_view name);
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // Called by the animation system once per frame.
    void FrameStep(float deltaTime);

private:
    static void StopState(AnimationState& s);
    WrapMode EffectiveWrap(const AnimationState& s) const;
    AnimationState* Require(std::string_view name, const char* what) const;

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::shared_ptr<AnimationClip> clip_;
    bool playAutomatically_ = true;
    WrapMode wrapMode_ = WrapMode::Default;
    bool registered_ = false;
    std::vector<int> scratch_;
};

}  // namespace engine
