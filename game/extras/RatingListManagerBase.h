// RatingListManagerBase: the contract of the end-of-match ranking against bots that the match timer calls.
#pragma once

#include "engine/Component.h"
#include "game/core/SceneInstance.h"

class RatingListManagerBase : public engine::Behaviour {
public:
    // The rating list of the current world's scene (inactive included), kept until it is destroyed.
    static RatingListManagerBase* Instance() {
        return Zarn::Internal::SceneInstance<RatingListManagerBase>();
    }

    // Builds and shows the rows of the best participants.
    virtual void ShowRatingList() = 0;
};
