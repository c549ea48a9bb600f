#pragma once
// Scenes by name. Content registers one builder per scene name; LoadScene
// replaces the current scene with a freshly built one at the end of the
// frame (step 6 of Engine::Frame), so every controller of the new scene
// starts from its constructor.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ir::engine {

class Engine;
class Scene;

// Creates the objects, components and references of a scene.
using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void Register(std::string name, SceneBuilder builder);
  bool Has(std::string_view name) const;

  // Queues a switch to the scene at the end of this frame; the last request
  // of a frame wins. An unknown name is logged as an error and changes
  // nothing; returns false then.
  bool LoadScene(std::string_view name);
  // Replaces the scene at once. For start-up and tests: called during a
  // frame it behaves as LoadScene.
  bool LoadSceneNow(std::string_view name);

  Scene* activeScene() const { return active_.get(); }
  bool loadPending() const { return !pending_.empty(); }
  // Scenes built since start-up (a reload counts).
  int loadCount() const { return loadCount_; }

  // Built into every scene after the scene's own builder, before it wakes:
  // what the process shows over whichever scene is up. One added while a
  // scene builds joins that scene too.
  std::vector<SceneBuilder> overlays;
  // Called after each new scene is built and awake (for traces).
  std::vector<std::function<void(Scene&)>> sceneLoaded;
  // Called when a load is queued for the end of the frame (for traces).
  std::vector<std::function<void(std::string_view name)>> loadRequested;

  // --- Engine side --------------------------------------------------------------
  void ApplyPendingLoad();

private:
  void Build(const std::string& name);

  Engine* engine_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::unique_ptr<Scene> active_;
  std::string pending_;
  int loadCount_ = 0;
};

}  // namespace ir::engine
