/*
 * Keeps scene builders by name and owns the one active scene. A load request only stores a name;
 * applying it destroys the old scene, then runs the builder and the overlays before the new scene
 * wakes.
 */
#include "engine/scene_manager.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "platform/log.h"

namespace ir::engine {

SceneManager::SceneManager(Engine& engine) : engine_(&engine) {}

SceneManager::~SceneManager() { active_.reset(); }

void SceneManager::Register(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

bool SceneManager::LoadScene(std::string_view name) {
  if (!Has(name)) {
    engine_->log().Error("Scene '" + std::string(name) + "' couldn't be loaded because it has no builder");
    return false;
  }
  pending_ = std::string(name);
  // Iterates a copy, so a callback may change the list.
  auto callbacks = loadRequested;
  for (auto& cb : callbacks)
    if (cb) cb(name);
  return true;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  if (engine_->inFrame()) return LoadScene(name);
  if (!Has(name)) return LoadScene(name);  // logs
  // Drops a queued load, which would otherwise replace this scene later.
  pending_.clear();
  Build(std::string(name));
  return true;
}

void SceneManager::ApplyPendingLoad() {
  if (pending_.empty()) return;
  std::string name;
  // Emptied before building, so a load requested during the build stays queued for the next call.
  name.swap(pending_);
  Build(name);
}

void SceneManager::Build(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) return;
  active_.reset();  // the old scene's objects are disabled and destroyed first
  engine_->physics().Clear();
  engine_->audio().StopAll();
  active_ = std::make_unique<Scene>(*engine_, name);
  active_->BeginBuild();
  it->second(*active_);
  for (size_t i = 0; i < overlays.size(); ++i) {
    // Copied because an overlay may add another, and growing the vector would move the function
    // being run.
    SceneBuilder overlay = overlays[i];
    if (overlay) overlay(*active_);
  }
  active_->EndBuild();
  ++loadCount_;
  auto callbacks = sceneLoaded;
  for (auto& cb : callbacks)
    if (cb) cb(*active_);
}

}  // namespace ir::engine
