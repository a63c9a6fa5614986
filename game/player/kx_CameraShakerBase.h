// kx_CameraShakerBase: the contract of the camera shaker that hits, blasts and shots add presets to.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"

namespace Zarn::Core::Motion {
class ShakerPresent;
}

class kx_CameraShakerBase : public engine::Behaviour {
public:
    virtual void SetShake(const std::shared_ptr<Zarn::Core::Motion::ShakerPresent>& preset,
                          const std::string& key) = 0;
    virtual void RemoveShake(const std::string& key) = 0;
    virtual void Stop() = 0;
    virtual void SetCurrentAsOriginPosition() = 0;
};
