// kx_RuntimeSettingsProfileBase: the contract of the user settings profile that other parts read by name.
#pragma once

#include <memory>
#include <string_view>

#include "engine/World.h"
#include "game/core/EventHub.h"

namespace Zarn::Runtime::Settings {

// How much of the engine-level settings (display mode, resolution) an apply touches.
enum class ApplyMode { NoApply = 0, ApplyCurrent = 1, ApplyUserSelected = 2 };

// The profile in use is kept per world; readers fall back to their own defaults while none is set.
class kx_RuntimeSettingsProfileBase {
public:
    virtual ~kx_RuntimeSettingsProfileBase() = default;

    // Applies the stored settings; with raiseEvent the event hub's GameSettingsApplied follows, on
    // which readers refresh. A profile with nothing engine-level to apply only raises the event.
    virtual void ApplySettings(ApplyMode /*mode*/, bool raiseEvent) {
        if (raiseEvent) EventHub::RaiseGameSettingsApplied();
    }

    // The setting's value as a float; false (leaving `out` alone) when the profile has no such
    // setting or it does not hold a number.
    virtual bool TryGetFloat(std::string_view name, float& out) const = 0;

    static kx_RuntimeSettingsProfileBase* Current() { return engine::PerWorld<Statics>::Get().current.get(); }
    static void SetCurrent(std::shared_ptr<kx_RuntimeSettingsProfileBase> profile) {
        engine::PerWorld<Statics>::Get().current = std::move(profile);
    }

private:
    struct Statics {
        std::shared_ptr<kx_RuntimeSettingsProfileBase> current;
    };
};

}  // namespace Zarn::Runtime::Settings
