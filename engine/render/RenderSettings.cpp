// Render settings and system capabilities: the current world's instances.
#include "engine/render/RenderSettings.h"

#include "engine/World.h"
#include "engine/render/Material.h"

namespace engine {

RenderSettings& RenderSettings::Current() {
    return World::Require().Service<RenderSettings>();
}

SystemInfo& SystemInfo::Current() {
    return World::Require().Service<SystemInfo>();
}

}  // namespace engine
