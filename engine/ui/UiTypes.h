// Small value types shared by the UI model: alignment, axes, padding and the vertex of a UI mesh.
#pragma once

#include <string_view>

#include "engine/Math.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// Where the anchor sits in a box: x 0 / 0.5 / 1 for left / centre / right, y 1 / 0.5 / 0 for
// upper / middle / lower (y grows upwards in the UI).
constexpr Vec2 AnchorFactor(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

enum class Axis { Horizontal = 0, Vertical = 1 };

enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    constexpr int horizontal() const { return left + right; }
    constexpr int vertical() const { return top + bottom; }
};

// One vertex of a graphic's generated mesh, in the graphic's local rectangle space.
struct UIVertex {
    Vec3 position;
    Color color = Color::White();
    Vec2 uv;
};

}  // namespace engine::ui
