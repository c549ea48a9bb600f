/*
 * Turns changes of a component's enabled flag and its object's activity into lifecycle hooks, and
 * forwards timed calls, coroutines and destruction to the scheduler and the scene. SetEnabled only
 * records the flag; RefreshActive compares the combined state with the last one and fires a hook
 * on a difference. Whatever reaches the scene or engine goes through gameObject_, so the component
 * must be attached first.
 */
#include "engine/behaviour.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "platform/log.h"

namespace ir::engine {

Transform& Behaviour::transform() const { return gameObject_->transform(); }
Scene& Behaviour::scene() const { return gameObject_->scene(); }
Engine& Behaviour::engine() const { return gameObject_->scene().engine(); }
const std::string& Behaviour::name() const { return gameObject_->name(); }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshActive();
}

void Behaviour::RefreshActive() {
  // While the scene is building, a change stays in enabled_ alone and no hook fires until a later
  // refresh.
  if (!gameObject_ || destroyedCalled_ || gameObject_->scene().building()) return;
  // Only the object's activity counts here, so a disabled component on an active object still gets
  // Awake.
  if (!awoken_ && gameObject_->activeInHierarchy()) RunAwake();
  // Computed after Awake, which may itself disable the component: then now is false, equals the
  // old state, and OnEnable is not called.
  bool now = enabled_ && gameObject_->activeInHierarchy() && !destroyedCalled_;
  if (now == activeAndEnabled_) return;
  // Stored before the hooks run, so OnEnable can already start coroutines, while StartCoroutine
  // from OnDisable is refused.
  activeAndEnabled_ = now;
  gameObject_->scene().NoteActivityOf(*this);
  if (now) {
    OnEnable();
    if (!started_) gameObject_->scene().pendingStart_.push_back(this);
  } else {
    engine().scheduler().StopAllCoroutines(this);
    OnDisable();
  }
}

void Behaviour::RunAwake() {
  // Set before the call, so that a SetEnabled inside Awake, which re-enters RefreshActive, cannot
  // run Awake a second time.
  awoken_ = true;
  Awake();
}

void Behaviour::RunStart() {
  started_ = true;
  Start();
}

// Names stay unique: registering one again replaces its function and keeps its place in the list.
// An empty function keeps the entry, but the lookups below treat that name as not registered.
void Behaviour::RegisterMethod(std::string name, std::function<void()> method) {
  for (auto& m : methods_) {
    if (m.first == name) {
      m.second = std::move(method);
      return;
    }
  }
  methods_.emplace_back(std::move(name), std::move(method));
}

std::vector<std::string> Behaviour::methodNames() const {
  std::vector<std::string> names;
  for (const auto& m : methods_)
    if (m.second) names.push_back(m.first);
  return names;
}

bool Behaviour::HasMethod(std::string_view name) const {
  for (const auto& m : methods_)
    if (m.first == name) return static_cast<bool>(m.second);
  return false;
}

bool Behaviour::CallMethod(std::string_view name) {
  for (const auto& m : methods_) {
    if (m.first == name && m.second) {
      auto f = m.second;  // the method may re-register itself
      f();
      return true;
    }
  }
  return false;
}

void Behaviour::Invoke(std::string_view method, float seconds) { engine().scheduler().Invoke(this, method, seconds); }
void Behaviour::Invoke(Behaviour* owner, std::string_view method, float seconds) {
  engine().scheduler().Invoke(owner, method, seconds);
}
void Behaviour::InvokeRepeating(std::string_view method, float seconds, float repeatRate) {
  engine().scheduler().InvokeRepeating(this, method, seconds, repeatRate);
}
void Behaviour::CancelInvoke() { engine().scheduler().CancelInvoke(this); }
void Behaviour::CancelInvoke(std::string_view method) { engine().scheduler().CancelInvoke(this, method); }
bool Behaviour::IsInvoking() const { return engine().scheduler().IsInvoking(this); }
bool Behaviour::IsInvoking(std::string_view method) const { return engine().scheduler().IsInvoking(this, method); }

CoroutineHandle Behaviour::StartCoroutine(Coroutine routine) {
  if (!activeAndEnabled_) {
    engine().log().Error("Coroutine couldn't be started because the game object '" + name() +
                         "' or its component is inactive");
    return {};
  }
  return engine().scheduler().StartCoroutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(CoroutineHandle handle) { engine().scheduler().StopCoroutine(handle); }
void Behaviour::StopAllCoroutines() { engine().scheduler().StopAllCoroutines(this); }

void Behaviour::Destroy(GameObject* object) const { scene().Destroy(object); }
void Behaviour::Destroy(Behaviour* component) const { scene().Destroy(component); }

}  // namespace ir::engine
