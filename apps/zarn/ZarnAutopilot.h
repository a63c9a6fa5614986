// ZarnAutopilot: plays the local character of a headless match through the on-screen touch controls.
#pragma once

#include "engine/Math.h"

namespace engine {
class World;
}

namespace zarn::app {

// Three fingers on the match scene's touch canvas, as a player's would be: one holds the joystick
// and pushes it toward the nearest enemy, one drags the look pad to turn to it, one holds the fire
// button while that enemy is straight ahead. Nothing is set behind the controls' back, so whatever
// the touch controls or the character controller do wrong shows up in the match.
class ZarnAutopilot {
public:
    explicit ZarnAutopilot(engine::World& world) : world_(world) {}
    ~ZarnAutopilot() { Release(); }
    ZarnAutopilot(const ZarnAutopilot&) = delete;
    ZarnAutopilot& operator=(const ZarnAutopilot&) = delete;

    // Called between frames: reads where the character and the enemies are and moves the fingers.
    void Drive();
    // Lifts every finger.
    void Release();

private:
    bool Layout();
    void Hold(int finger, bool& down, const engine::Vec2& at);
    void Lift(int finger, bool& down);

    engine::World& world_;
    bool laidOut_ = false;
    engine::Vec2 stickCentre_;
    float stickReach_ = 0;
    engine::Vec2 padStart_;
    engine::Vec2 padAt_;
    engine::Vec2 fireCentre_;
    bool stickDown_ = false, padDown_ = false, fireDown_ = false;
};

}  // namespace zarn::app
