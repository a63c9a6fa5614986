// ShakerPresent: reading a camera shake preset from content.
#include "game/player/ShakerPresent.h"

#include <string>

#include "game/core/LenientJsonFields.h"

namespace Zarn::Core::Motion {

namespace {
constexpr std::string_view kOwner = "ShakerPresent";
// Octaves beyond this add nothing a camera can show and only cost time.
constexpr int kMaxOctaves = 8;
}  // namespace

std::shared_ptr<ShakerPresent> ShakerPresent::FromJson(const nlohmann::json& content) {
    auto p = std::make_shared<ShakerPresent>();
    Zarn::Internal::LenientJsonFields f(content, std::string(kOwner));
    f.Read("shakeMethod", p->shakeMethod);
    f.Read("Duration", p->Duration);
    f.Read("amplitude", p->amplitude);
    f.Read("frequency", p->frequency);
    f.Read("octaves", p->octaves);
    f.Read("persistance", p->persistance);
    f.Read("lacunarity", p->lacunarity);
    f.Read("burstFrequency", p->burstFrequency);
    f.Read("burstContrast", p->burstContrast);
    f.Read("fadeInTime", p->fadeInTime);
    f.Read("Loop", p->Loop);
    if (p->octaves < 0) p->octaves = 0;
    if (p->octaves > kMaxOctaves) p->octaves = kMaxOctaves;
    return p;
}

}  // namespace Zarn::Core::Motion
