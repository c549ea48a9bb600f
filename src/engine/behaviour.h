#pragma once
// The base of every component: what an object shows or does. A Behaviour is
// attached to exactly one GameObject (GameObject::AddComponent), can be
// enabled separately from its object, and receives the lifecycle hooks below
// from the engine. Game scripts derive from it and override the hooks they
// need; engine components (sprites, texts, animators, ...) derive from it too.
//
// Lifecycle (all on the main thread):
//   Awake      once, when the component first lives in an active object
//              (after the scene builder has returned, for built scenes)
//   OnEnable   each time it becomes enabled-and-active
//   Start      once, before its first FixedUpdate/Update
//   FixedUpdate / Update   each fixed step / frame while enabled-and-active
//   OnDisable  each time it stops being enabled-and-active (also before
//              destruction); stops all its coroutines
//   OnDestroy  once, at the end of the frame it was destroyed in; cancels its
//              Invokes
//
// Named methods: a Behaviour registers the methods that Invoke, animation
// events and SendMessage may call by name (usually in Awake or the
// constructor):  RegisterMethod("resetExitValue", [this]{ resetExitValue(); });
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component_kind.h"
#include "engine/coroutine.h"

namespace ir::engine {

class Engine;
class GameObject;
class Scene;
class Transform;
class TriggerArea;

class Behaviour {
public:
  Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;
  virtual ~Behaviour() = default;

  // Marked with one of the engine's looked-up classes (component_kind.h).
  bool hasKind(ComponentKind kind) const { return (kinds_ & ComponentKindBit(kind)) != 0; }

  GameObject& gameObject() const { return *gameObject_; }
  // Added to an object yet (a component is constructed before AddComponent attaches it).
  bool attached() const { return gameObject_ != nullptr; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;
  // The object's name.
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy (and not destroyed).
  bool isActiveAndEnabled() const { return activeAndEnabled_; }

  // --- Named methods ---------------------------------------------------------
  void RegisterMethod(std::string name, std::function<void()> method);
  bool HasMethod(std::string_view name) const;
  // The names registered with RegisterMethod, in order (content checks).
  std::vector<std::string> methodNames() const;
  // Calls the method; false when none is registered under that name.
  bool CallMethod(std::string_view name);

  // --- Scheduled calls by name (game time; see scheduler.h) ----------------
  void Invoke(std::string_view method, float seconds);
  void Invoke(Behaviour* owner, std::string_view method, float seconds);
  void InvokeRepeating(std::string_view method, float seconds, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  // --- Timed sequences ------------------------------------------------------
  // Runs the coroutine up to its first co_await now. Refused (logged, handle
  // 0) while this component is not active-and-enabled.
  CoroutineHandle StartCoroutine(Coroutine routine);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();

  // --- Other components of the same object ---------------------------------
  template <typename T>
  T* GetComponent() const;

  // Deferred destruction (end of frame), as Scene::Destroy.
  void Destroy(GameObject* object) const;
  void Destroy(Behaviour* component) const;
  bool destroyed() const { return destroyRequested_; }

protected:
  // For the classes of component_kind.h: their constructors pass their kind.
  explicit Behaviour(ComponentKind kind) : kinds_(ComponentKindBit(kind)) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions do nothing but note that the class has none, so the
  // scene stops calling them (a scene holds many behaviours that only draw
  // or wait for events).
  virtual void FixedUpdate() { hasFixedUpdate_ = false; }
  virtual void Update() { hasUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Another trigger area began / stopped overlapping a trigger area of this
  // object (see physics2d.h). `other` belongs to the other object.
  virtual void OnTriggerEnter2D(TriggerArea& other) { (void)other; }
  virtual void OnTriggerExit2D(TriggerArea& other) { (void)other; }
  // The application gained (true) or lost (false) the input focus.
  virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
  // The application quits (after a last focus loss); see
  // Engine::DeliverApplicationQuit.
  virtual void OnApplicationQuit() {}

private:
  friend class GameObject;
  friend class Scene;
  friend class Physics2D;
  friend class Engine;

  // Recomputes activeAndEnabled_ and fires OnEnable/OnDisable on change.
  void RefreshActive();
  void RunAwake();
  void RunStart();

  GameObject* gameObject_ = nullptr;
  uint16_t kinds_ = 0;
  bool enabled_ = true;
  bool activeAndEnabled_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyRequested_ = false;
  bool destroyedCalled_ = false;
  bool hasFixedUpdate_ = true;  // until the base FixedUpdate runs
  bool hasUpdate_ = true;       // until the base Update runs
  std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

}  // namespace ir::engine

#include "engine/game_object.h"

namespace ir::engine {
template <typename T>
T* Behaviour::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
}  // namespace ir::engine
