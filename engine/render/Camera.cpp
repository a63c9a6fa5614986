// Cameras: settings, projection and the point and ray conversions; image blits.
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Registers cameras with the world's RenderSystem, converts points between world, viewport and
// screen, and supplies the images that effects read and write. World to screen passes through view
// space, the projection and the viewport; the way back undoes the projection by hand from the
// field of view and aspect. The pixel rect is worked out afresh on each call, so a new target or
// rect counts at once. Rendering is handed to the RenderSystem, and a blit only leaves a record
// there.
void Camera::Awake() {
    if (registered_) return;
    registered_ = true;
    world().Service<RenderSystem>().Register(this);
}

Camera* Camera::main() {
    World* w = World::Current();
    return w ? w->Service<RenderSystem>().MainCamera() : nullptr;
}

Camera* Camera::current() {
    World* w = World::Current();
    const RenderSystem* rs = w ? w->FindService<RenderSystem>() : nullptr;
    return rs ? rs->current() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    World* w = World::Current();
    return w ? w->Service<RenderSystem>().Cameras() : std::vector<Camera*>{};
}

// NaN and infinity leave the old angle in place. The upper limit keeps the half angle below 90
// degrees, where the tangent in ViewportToWorldPoint has no finite value: at 179 it is about 115.
void Camera::SetFieldOfView(float degrees) {
    if (!std::isfinite(degrees)) return;
    fieldOfView_ = Mathf::Clamp(degrees, 0.00001f, 179.0f);
}

void Camera::SetNearClipPlane(float d) {
    if (!std::isfinite(d)) return;
    near_ = Mathf::Max(d, 0.01f);
    // The far plane gives way to the near one: with far at 1000, a near of 2000 moves far to about
    // 2000.01.
    if (far_ <= near_) far_ = near_ + 0.01f;
}

void Camera::SetFarClipPlane(float d) {
    if (!std::isfinite(d)) return;
    far_ = Mathf::Max(d, near_ + 0.01f);
}

// A target texture's size wins over the screen's; with neither a target nor an object the rect is
// empty. A rect of {0.5, 0, 0.5, 1} on a 1920 by 1080 screen gives {960, 0, 960, 1080}.
Rect Camera::pixelRect() const {
    float w = 0.0f;
    float h = 0.0f;
    if (target_) {
        w = static_cast<float>(target_->width());
        h = static_cast<float>(target_->height());
    } else if (gameObject()) {
        w = static_cast<float>(world().application().screenWidth);
        h = static_cast<float>(world().application().screenHeight);
    }
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    if (aspectSet_) return aspect_;
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::SetAspect(float aspect) {
    // The negated comparison refuses NaN along with zero and negative values.
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) {
        Log::Warning(Str("Camera: aspect ", aspect, " refused."));
        return;
    }
    aspect_ = aspect;
    aspectSet_ = true;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // The object's scale is left out, so view depth stays in world units.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vec3::One());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return cameraToWorldMatrix().Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView_, aspect(), near_, far_);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vec4 clip = projectionMatrix() * Vec4(view.x, view.y, view.z, 1.0f);
    float w = clip.w;
    // The sign is kept, so the divide below gives large but finite values on the correct side.
    if (std::fabs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;  // a point in the camera's own plane
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const {
    const Rect r = pixelRect();
    return {r.width != 0.0f ? (screen.x - r.x) / r.width : 0.0f,
            r.height != 0.0f ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    const float d = viewport.z;
    // Half the view's height at depth d is d * tanHalf: at 60 degrees and d = 10 that is about
    // 5.77, so viewport y = 1 lies 5.77 above the axis and y = 0.5 on it.
    const Vec3 view((viewport.x * 2.0f - 1.0f) * d * tanHalf * aspect(),
                    (viewport.y * 2.0f - 1.0f) * d * tanHalf, d);
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
    const Vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, near_});
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Render() {
    if (!gameObject()) return;
    // Blit and current() go through World::Current(), so this camera's world is put in scope for
    // the whole render.
    World::Scope scope(world());
    world().Service<RenderSystem>().RenderCamera(*this);
}

RenderTexture& Camera::sourceImage() {
    const int w = Mathf::Max(pixelWidth(), 1);
    const int h = Mathf::Max(pixelHeight(), 1);
    if (!source_) source_ = std::make_unique<RenderTexture>(w, h, 24, "Camera Source");
    source_->Resize(w, h);
    return *source_;
}

RenderTexture& Camera::destinationImage() {
    // A target texture is returned at its own full size, whatever the camera's rect; only screen_
    // follows the pixel size, with at least one pixel each way.
    if (target_) return *target_;
    const int w = Mathf::Max(pixelWidth(), 1);
    const int h = Mathf::Max(pixelHeight(), 1);
    if (!screen_) screen_ = std::make_unique<RenderTexture>(w, h, 24, "Screen");
    screen_->Resize(w, h);
    return *screen_;
}

void Graphics::Blit(RenderTexture& /*source*/, RenderTexture& /*destination*/, const Material* material) {
    World* w = World::Current();
    if (!w) return;
    RenderSystem& rs = w->Service<RenderSystem>();
    RenderSystem::BlitRecord r;
    if (const Camera* cam = rs.current()) r.camera = cam->gameObject()->name();
    if (material) {
        r.material = material->name();
        if (material->shader()) r.shader = material->shader()->name();
    }
    rs.RecordBlit(std::move(r));
}

}  // namespace engine
