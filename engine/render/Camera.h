// Cameras: projection settings, point conversions between world, viewport and screen, rays, and rendering.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material;

// Coordinates. View space looks along the camera's +z (left-handed, y up), as Matrix4x4::Perspective
// expects. Viewport points are normalised: (0, 0) bottom left, (1, 1) top right of the camera's rect.
// Screen points are pixels of the target (the screen, or the target texture) with (0, 0) at the bottom
// left. In every Vec3 point form, z is the depth along the camera's forward axis in world units (not
// the distance along a ray): WorldTo*Point returns it, *ToWorldPoint takes it. Points behind the camera
// come back with z < 0 and their x and y mirrored, as the projection gives them.
class Camera final : public Behaviour {
public:
    void Awake() override;

    // The first enabled camera on an active object tagged "MainCamera", in the order cameras woke.
    static Camera* main();
    // The camera being rendered; null outside a camera's render.
    static Camera* current();
    // Enabled cameras on active objects, in waking order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    // Vertical field of view in degrees, kept in [0.00001, 179].
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float d);  // at least 0.01
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float d);  // beyond the near plane
    // Cameras render in increasing depth.
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    std::uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }

    // Width / height: the pixel rect's, unless set (until ResetAspect).
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { aspectSet_ = false; }

    // Normalised viewport rect within the target; default the whole target.
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& r) { rect_ = r; }
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& screen) const;

    // Renders now: pre-render callbacks, renderer visibility, the image effects on this object, post-render
    // callbacks. The render system does this for every live camera once a frame in FramePhase::Render.
    void Render();
    // The world frame of the last render (-1 before any) and how many renders there were.
    long long lastRenderedFrame() const { return lastRenderedFrame_; }
    int renderCount() const { return renderCount_; }

    // The images the camera's image effects read and write during a render.
    RenderTexture& sourceImage();
    RenderTexture& destinationImage();

private:
    friend class RenderSystem;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    float aspect_ = 1.0f;
    bool aspectSet_ = false;
    Rect rect_{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> target_;
    std::unique_ptr<RenderTexture> source_;
    std::unique_ptr<RenderTexture> screen_;
    long long lastRenderedFrame_ = -1;
    int renderCount_ = 0;
    bool registered_ = false;
};

// A behaviour on a camera's object that processes the rendered image. Each live image effect of a
// camera runs once per render of that camera, in component order.
class ImageEffect : public Behaviour {
public:
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

class Graphics {
public:
    // Copies source to destination through the material (a plain copy without one). Nothing is drawn:
    // the blit is recorded for the current render (see RenderSystem::BlitsThisFrame).
    static void Blit(RenderTexture& source, RenderTexture& destination, const Material* material = nullptr);
};

}  // namespace engine
