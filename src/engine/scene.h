#pragma once
// A scene owns its objects. It is built by a scene builder (SceneManager) and
// lives until another scene replaces it at the end of a frame. It keeps the
// per-kind lists the frame driver walks (behaviours, animators, trigger
// areas, particle systems, audio sources) and the registry of handlers that
// UI events are bound to by name.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component_kind.h"
#include "engine/game_object.h"
#include "engine/handler_registry.h"

namespace ir::engine {

class Animator;
class AudioSource;
class Behaviour;
class Camera;
class Engine;
class EventSystem;
class ParticleSystem;
class TriggerArea;

class Scene {
public:
  Scene(Engine& engine, std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  // Disables and destroys every object (OnDisable, OnDestroy).
  ~Scene();

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }

  GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);

  // "Name": the first object with that name, active or not, in creation
  // order. "A/B/C": a path from a root object. nullptr when missing.
  // Answers by name are remembered until an object is created, renamed or
  // destroyed (UI and the bot ask for the same few names every frame).
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // Every component of type T in the scene, in creation order.
  template <typename T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    if constexpr (MarkedComponent<T>) {
      for (Behaviour* c : ofKind(ComponentKindOf<T>::value)) out.push_back(static_cast<T*>(c));
    } else {
      for (auto* c : behaviours_)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
  }
  // The components marked with that kind (component_kind.h), in creation
  // order: the same as filtering behaviours() by the kind's class.
  const std::vector<Behaviour*>& ofKind(ComponentKind kind) const { return byKind_[static_cast<size_t>(kind)]; }

  // Root objects in creation order; draw order is roots then children,
  // depth-first (see README).
  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }

  // Deferred: the object (with its children) or the component is destroyed
  // at the end of the current frame (at once when no frame is running and
  // the scene is not building).
  void Destroy(GameObject* object);
  void Destroy(Behaviour* component);

  HandlerRegistry& handlers() { return handlers_; }
  const HandlerRegistry& handlers() const { return handlers_; }

  // The first enabled EventSystem / Camera component of the scene, if any.
  EventSystem* eventSystem() const;
  Camera* mainCamera() const;

  // --- Engine side ------------------------------------------------------------
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
  const std::vector<Animator*>& animators() const { return animators_; }
  const std::vector<TriggerArea*>& triggerAreas() const { return triggerAreas_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  const std::vector<AudioSource*>& audioSources() const { return audioSources_; }

  // While building, Awake/OnEnable of added components wait for EndBuild.
  void BeginBuild() { building_ = true; }
  void EndBuild();
  bool building() const { return building_; }
  // Runs Start on components that are active-and-enabled and not started.
  void RunPendingStarts();
  void FixedUpdateAll();
  void UpdateAll();
  // Carries out deferred destruction.
  void FlushDestroyed();

private:
  friend class GameObject;
  friend class Behaviour;

  void Register(Behaviour* component);
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Behaviour* component);
  void Unlist(Behaviour* component);

  Engine* engine_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Behaviour*> behaviours_;
  std::array<std::vector<Behaviour*>, kComponentKindCount> byKind_;
  // Find's answers by plain name (nullptr too), valid while namesChanged_
  // equals nameFindsAt_.
  struct NameFind {
    std::string name;
    GameObject* found = nullptr;
  };
  static constexpr size_t kNameFindsKept = 32;
  mutable std::vector<NameFind> nameFinds_;
  mutable uint64_t nameFindsAt_ = 0;
  uint64_t namesChanged_ = 0;
  // What a step walk calls: the behaviours of behaviours_ that were active,
  // started and (as far as known) had that step of their own when the list
  // was built, with their places in behaviours_. Rebuilt when `changes` (a
  // count of registrations and removals, and of starts and activity changes
  // of behaviours that may have the step) has moved. A behaviour known to
  // have no such step is never stepped whatever its activity, so switching it
  // (a sprite or a trigger area shown and hidden in play) keeps the list.
  struct StepList {
    std::vector<std::pair<Behaviour*, size_t>> entries;
    uint64_t changes = 0;
    uint64_t builtAt = ~uint64_t{0};
    bool prune = false;  // a stepped entry turned out to have no step of its own
  };
  template <class Step, class Has>
  void Walk(StepList& list, Step step, Has has);
  // Places in behaviours_ moved (a registration or a removal).
  void NoteActivity() {
    ++fixedSteps_.changes;
    ++updates_.changes;
  }
  // The behaviour started or its activity changed.
  void NoteActivityOf(const Behaviour& c);
  // An object was created, renamed or destroyed (or marked for it).
  void NoteNames() { ++namesChanged_; }
  StepList fixedSteps_;
  StepList updates_;
  std::vector<Animator*> animators_;
  std::vector<TriggerArea*> triggerAreas_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<AudioSource*> audioSources_;
  std::vector<Behaviour*> pendingStart_;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Behaviour*> destroyComponents_;
  HandlerRegistry handlers_;
  bool building_ = false;
  bool tearingDown_ = false;
};

}  // namespace ir::engine
