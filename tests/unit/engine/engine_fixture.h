#pragma once
// A fresh headless engine per test, with captured log lines.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/scene.h"
#include "platform/log.h"
#include "platform/random_source.h"

namespace ir::engine::test {

class EngineTest : public ::testing::Test {
protected:
  EngineTest() : random(7), engine(log, random) { log.AddSink(capture); }

  // Builds a scene named "Test" from `builder` and makes it active.
  Scene& Load(std::function<void(Scene&)> builder) {
    engine.sceneManager().Register("Test", std::move(builder));
    engine.sceneManager().LoadSceneNow("Test");
    return *engine.activeScene();
  }
  Scene& Empty() {
    return Load([](Scene&) {});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame();
  }
  VirtualClock& clock() { return static_cast<VirtualClock&>(engine.clock()); }

  platform::Logger log;
  std::shared_ptr<platform::CaptureSink> capture = std::make_shared<platform::CaptureSink>();
  platform::RandomSource random;
  Engine engine;
};

}  // namespace ir::engine::test
