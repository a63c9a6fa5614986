// kx_FootStepsLibrary: reading the footstep groups and the pitch range from content.
#include "game/player/kx_FootStepsLibrary.h"

#include <nlohmann/json.hpp>

#include "game/core/LenientJsonFields.h"

namespace {
// Builds the footstep asset from parsed JSON, starting from default-constructed objects that the
// reads then fill in. The library's groups go through the lenient field reader, while the pitch
// range is checked by hand because it is a two-number array.
constexpr std::string_view kLibraryOwner = "kx_FootStepsLibrary";
constexpr std::string_view kGroupOwner = "AudioGroup";
constexpr std::string_view kBadPitchRange =
    "kx_FootStepsLibrary: 'pitchRange' needs two numbers; the default is kept.";
}  // namespace

std::shared_ptr<AudioGroup> AudioGroup::FromJson(const nlohmann::json& content) {
    auto group = std::make_shared<AudioGroup>();
    Zarn::Internal::LenientJsonFields f(content, std::string(kGroupOwner));
    f.Read("Tag", group->Tag);
    f.Read("StepSounds", group->StepSounds);
    return group;
}

std::shared_ptr<kx_FootStepsLibrary> kx_FootStepsLibrary::FromJson(const nlohmann::json& content) {
    auto library = std::make_shared<kx_FootStepsLibrary>();
    Zarn::Internal::LenientJsonFields f(content, std::string(kLibraryOwner));
    f.Read("Groups", library->Groups);
    if (content.is_object()) {
        // A missing key keeps the default range without a warning; only a malformed value logs
        // one.
        if (auto it = content.find("pitchRange"); it != content.end()) {
            // The size test must precede the indexing, and the number tests keep get<float> from
            // throwing on, say, a string.
            if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
                library->pitchRange = {(*it)[0].get<float>(), (*it)[1].get<float>()};
            } else {
                engine::Log::Warning(kBadPitchRange);
            }
        }
    }
    return library;
}
