// Render system: registries, the render and particle phases, culling against camera frustums.
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// The six planes (a, b, c, d with a x + b y + c z + d >= 0 inside) of a clip matrix whose depth runs
// -w..w, as Matrix4x4::Perspective builds it.
struct Frustum {
    // Order is left, right, bottom, top, near, far. The planes are not normalized, which Touches
    // can accept because it compares only signs of terms sharing one plane's scale.
    Vec4 planes[6];

    explicit Frustum(const Matrix4x4& clip) {
        const Vec4 r0 = clip.GetRow(0);
        const Vec4 r1 = clip.GetRow(1);
        const Vec4 r2 = clip.GetRow(2);
        const Vec4 r3 = clip.GetRow(3);
        // A clip-space point is inside when -w <= x <= w, so w + x >= 0 and w - x >= 0 give the
        // first pair of planes. The y and z rows give the others in the same way.
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }

    // Rejects a box only when it lies wholly behind a single plane. A box near a frustum corner
    // can therefore pass while being just outside, so the culling errs towards visible.
    bool Touches(const Bounds& b) const {
        for (const Vec4& p : planes) {
            const float s = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
            // Reach of the box along the plane normal. For the plane (1, 0, 0, 0), a center at x =
            // -2 with extent 0.5 gives s = -2 and r = 0.5; the sum -1.5 is negative, so the box is
            // outside.
            const float r =
                std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
            if (s + r < 0.0f) return false;
        }
        return true;
    }
};

// Keeps registration order. The result holds raw pointers, so code that runs callbacks while
// walking it must wrap them in Ref again, as RenderPhase does.
template <class T>
std::vector<T*> Live(const std::vector<Ref<T>>& refs) {
    std::vector<T*> out;
    for (const auto& r : refs) {
        if (r && r->isActiveAndEnabled()) out.push_back(r.Get());
    }
    return out;
}

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world) {
    renderPhaseId_ = world_.AddPhaseHandler(FramePhase::Render, [this] { RenderPhase(); });
    // After the animators (0) and the audio (50).
    particlePhaseId_ = world_.AddPhaseHandler(
        FramePhase::Animation, [this] { ParticlePhase(); }, 100);
}

// Both handlers capture this, so they must be gone from the world before the object is.
RenderSystem::~RenderSystem() {
    world_.RemovePhaseHandler(renderPhaseId_);
    world_.RemovePhaseHandler(particlePhaseId_);
}

void RenderSystem::Register(Camera* camera) {
    if (camera) cameras_.emplace_back(camera);
}

void RenderSystem::Register(Renderer* renderer) {
    if (renderer) renderers_.emplace_back(renderer);
}

void RenderSystem::Register(ParticleSystem* system) {
    if (system) particles_.emplace_back(system);
}

std::vector<Camera*> RenderSystem::Cameras() const {
    return Live(cameras_);
}

Camera* RenderSystem::MainCamera() const {
    for (const auto& c : cameras_) {
        if (c && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c.Get();
    }
    return nullptr;
}

// Pre and post callbacks share one list and one id counter, so RemoveCallback needs no kind.
int RenderSystem::AddPreRenderCallback(CameraCallback fn) {
    callbacks_.push_back({nextCallback_, true, std::move(fn)});
    return nextCallback_++;
}

int RenderSystem::AddPostRenderCallback(CameraCallback fn) {
    callbacks_.push_back({nextCallback_, false, std::move(fn)});
    return nextCallback_++;
}

void RenderSystem::RemoveCallback(int id) {
    std::erase_if(callbacks_, [id](const Callback& c) { return c.id == id; });
}

// Callbacks and effects may destroy the camera, so each stage tests self before touching it again.
// Called outside the render phase, this starts a fresh blit record.
void RenderSystem::RenderCamera(Camera& camera) {
    if (!inPhase_) blits_.clear();
    const Ref<Camera> self(&camera);
    // Saved so that a render started from within another one gives current() back to the outer
    // camera.
    const Ref<Camera> previous = current_;
    current_ = self;
    auto runCallbacks = [&](bool pre) {
        // Runs from a copy, since a callback may add or remove callbacks and so invalidate the
        // list. One removed during the pass still runs in it.
        std::vector<CameraCallback> fns;
        for (const Callback& c : callbacks_) {
            if (c.pre == pre && c.fn) fns.push_back(c.fn);
        }
        for (auto& fn : fns) {
            if (!self) return;
            fn(camera);
        }
    };
    runCallbacks(true);
    if (self) {
        const Frustum frustum(camera.projectionMatrix() * camera.worldToCameraMatrix());
        const std::uint32_t mask = camera.cullingMask();
        for (const auto& r : renderers_) {
            Renderer* rd = r.Get();
            if (!rd || !rd->enabled() || !rd->gameObject()->activeInHierarchy()) continue;
            // One mask bit per layer: layer 3 is tested against 1 << 3 = 8.
            if (!(mask & (1u << rd->gameObject()->layer()))) continue;
            if (frustum.Touches(rd->bounds())) rd->MarkSeen(renderFrame_);
        }
        // Collected first because an effect may change the camera's components while it runs.
        std::vector<Ref<ImageEffect>> effects;
        for (const auto& c : camera.gameObject()->Components()) {
            if (auto* e = dynamic_cast<ImageEffect*>(c.get())) effects.emplace_back(e);
        }
        for (const auto& e : effects) {
            if (!self) break;
            if (e && e->isActiveAndEnabled())
                e->OnRenderImage(camera.sourceImage(), camera.destinationImage());
        }
    }
    if (self) runCallbacks(false);
    if (self) {
        camera.lastRenderedFrame_ = world_.time().frameCount;
        ++camera.renderCount_;
    }
    current_ = previous;
}

void RenderSystem::RenderPhase() {
    ++renderFrame_;
    blits_.clear();
    inPhase_ = true;
    const double now = world_.time().time;
    for (const auto& r : renderers_) {
        auto* trail = dynamic_cast<TrailRenderer*>(r.Get());
        if (trail && trail->enabled() && trail->gameObject()->activeInHierarchy()) trail->Sample(now);
    }
    std::vector<Camera*> cams = Live(cameras_);
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    // Held as Ref because rendering one camera may destroy or disable a later one; the loop checks
    // both.
    std::vector<Ref<Camera>> order(cams.begin(), cams.end());
    for (const auto& c : order) {
        if (c && c->isActiveAndEnabled()) RenderCamera(*c);
    }
    inPhase_ = false;
    // Dead entries are dropped only here, after the loops over these lists have ended.
    std::erase_if(cameras_, [](const Ref<Camera>& r) { return !r; });
    std::erase_if(renderers_, [](const Ref<Renderer>& r) { return !r; });
}

void RenderSystem::ParticlePhase() {
    const float dt = world_.time().deltaTime;
    // Fixed count and index access: a system registered during the loop may reallocate the vector,
    // and it first simulates in the next frame.
    const std::size_t count = particles_.size();
    for (std::size_t i = 0; i < count; ++i) {
        ParticleSystem* p = particles_[i].Get();
        if (p && p->isActiveAndEnabled()) p->Simulate(dt);
    }
    std::erase_if(particles_, [](const Ref<ParticleSystem>& r) { return !r; });
}

}  // namespace engine
