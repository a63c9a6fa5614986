// Lights: type, colour, intensity, range and spot angle, kept for whoever reads them.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light final : public Behaviour {
public:
    LightType type() const { return type_; }
    void SetType(LightType t) { type_ = t; }
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void SetIntensity(float v) { intensity_ = v >= 0.0f ? v : 0.0f; }
    // Reach of point and spot lights, in metres.
    float range() const { return range_; }
    void SetRange(float v) { range_ = v >= 0.0f ? v : 0.0f; }
    // Full cone angle of a spot light in degrees, kept in [1, 179].
    float spotAngle() const { return spotAngle_; }
    void SetSpotAngle(float degrees) { spotAngle_ = Mathf::Clamp(degrees, 1.0f, 179.0f); }
    LightShadows shadows() const { return shadows_; }
    void SetShadows(LightShadows s) { shadows_ = s; }

private:
    LightType type_ = LightType::Point;
    Color color_ = Color::White();
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 30.0f;
    LightShadows shadows_ = LightShadows::None;
};

}  // namespace engine
