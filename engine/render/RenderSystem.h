// The per-world render system: cameras, renderers, particle systems, render callbacks and the blit record.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class World;
class Camera;
class Renderer;
class TrailRenderer;
class ParticleSystem;

// Frame: in FramePhase::Render (after the after-frame hooks) trails take their sample, then every live
// camera renders, in increasing depth (waking order among equal depths). Particle systems simulate in
// FramePhase::Animation after the animators, with the frame's scaled delta time.
class RenderSystem {
public:
    using CameraCallback = std::function<void(Camera&)>;

    explicit RenderSystem(World& world);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void Register(Camera* camera);
    void Register(Renderer* renderer);
    void Register(ParticleSystem* system);

    // Enabled cameras on active objects, in waking order.
    std::vector<Camera*> Cameras() const;
    Camera* MainCamera() const;
    Camera* current() const { return current_.Get(); }

    // Called for every camera render, before the image effects and after them. Returns an id.
    int AddPreRenderCallback(CameraCallback fn);
    int AddPostRenderCallback(CameraCallback fn);
    void RemoveCallback(int id);

    struct BlitRecord {
        std::string camera;  // the camera rendering (empty outside a render)
        std::string shader;  // of the material, empty for a plain copy
        std::string material;
    };
    // Blits since the start of this frame's render phase (or of the last manual render).
    const std::vector<BlitRecord>& BlitsThisFrame() const { return blits_; }
    void RecordBlit(BlitRecord record) { blits_.push_back(std::move(record)); }

    // Counts render phases; renderers seen in the latest one are visible.
    long long renderFrame() const { return renderFrame_; }
    void RenderCamera(Camera& camera);

private:
    struct Callback {
        int id;
        bool pre;
        CameraCallback fn;
    };
    void RenderPhase();
    void ParticlePhase();

    World& world_;
    int renderPhaseId_ = 0;
    int particlePhaseId_ = 0;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Renderer>> renderers_;
    std::vector<Ref<ParticleSystem>> particles_;
    std::vector<Callback> callbacks_;
    int nextCallback_ = 1;
    std::vector<BlitRecord> blits_;
    Ref<Camera> current_;
    long long renderFrame_ = 0;
    bool inPhase_ = false;
};

}  // namespace engine
