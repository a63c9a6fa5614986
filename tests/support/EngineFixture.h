// Shared fixture: a fresh world made current for each test, with its log captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"

namespace zarn::test {

class EngineTest : public ::testing::Test {
protected:
    EngineTest()
        : world_(std::make_unique<engine::World>(7)),
          scope_(*world_),
          log_(std::make_unique<engine::LogCapture>()) {}
    // The world goes in TearDown, while members of derived fixtures that its hooks may touch still exist.
    void TearDown() override {
        log_.reset();
        world_.reset();
    }

    engine::World& world() { return *world_; }
    engine::LogCapture& log() { return *log_; }
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) world_->Step(dt);
    }

private:
    std::unique_ptr<engine::World> world_;
    engine::World::Scope scope_;
    std::unique_ptr<engine::LogCapture> log_;
};

}  // namespace zarn::test
