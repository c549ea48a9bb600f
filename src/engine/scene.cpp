#include "engine/scene.h"

#include <algorithm>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/particle_system.h"
#include "engine/sprite_renderer.h"
#include "engine/trigger_area.h"

namespace ir::engine {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() {
  tearingDown_ = true;
  // Every component is disabled first, then destroyed, while all objects
  // are still alive.
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* c = behaviours_[i];
    if (c->activeAndEnabled_) {
      c->activeAndEnabled_ = false;
      engine_->scheduler().StopAllCoroutines(c);
      c->OnDisable();
    }
  }
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* c = behaviours_[i];
    if (!c->destroyedCalled_) {
      c->destroyedCalled_ = true;
      c->OnDestroy();
    }
    engine_->scheduler().ForgetOwner(c);
    if (c->hasKind(ComponentKind::TriggerArea)) engine_->physics().Forget(static_cast<TriggerArea*>(c));
  }
  objects_.clear();
}

GameObject& Scene::CreateGameObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  NoteNames();
  roots_.push_back(&o);
  if (parent) o.SetParent(parent, false);
  return o;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') == std::string_view::npos) {
    if (nameFindsAt_ != namesChanged_) {
      nameFinds_.clear();
      nameFindsAt_ = namesChanged_;
    }
    for (const NameFind& f : nameFinds_)
      if (f.name == nameOrPath) return f.found;
    GameObject* found = nullptr;
    for (const auto& o : objects_) {
      if (o->name() == nameOrPath && !o->destroyRequested_) {
        found = o.get();
        break;
      }
    }
    if (nameFinds_.size() < kNameFindsKept) nameFinds_.push_back({std::string(nameOrPath), found});
    return found;
  }
  if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  size_t slash = nameOrPath.find('/');
  std::string_view rootName = nameOrPath.substr(0, slash);
  for (GameObject* r : roots_) {
    if (r->name() != rootName) continue;
    if (slash == std::string_view::npos) return r;
    if (GameObject* found = r->Find(nameOrPath.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->tag() == tag && !o->destroyRequested_) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->tag() == tag && !o->destroyRequested_) out.push_back(o.get());
  return out;
}

EventSystem* Scene::eventSystem() const {
  for (Behaviour* c : ofKind(ComponentKind::EventSystem))
    if (c->isActiveAndEnabled()) return static_cast<EventSystem*>(c);
  return nullptr;
}

Camera* Scene::mainCamera() const {
  for (Behaviour* c : ofKind(ComponentKind::Camera))
    if (c->isActiveAndEnabled()) return static_cast<Camera*>(c);
  return nullptr;
}

void Scene::Register(Behaviour* c) {
  behaviours_.push_back(c);
  NoteActivity();
  for (size_t k = 0; k < kComponentKindCount; ++k)
    if (c->hasKind(static_cast<ComponentKind>(k))) byKind_[k].push_back(c);
  // A trigger area is known by its mark. A component of another kind (a UI
  // element, a renderer: most of a scene) derives from Behaviour through that
  // kind's class alone, so it is none of the three below; the casts are left
  // for the others.
  if (c->hasKind(ComponentKind::TriggerArea)) {
    triggerAreas_.push_back(static_cast<TriggerArea*>(c));
    return;
  }
  if (c->kinds_ != 0) return;
  if (auto* a = dynamic_cast<Animator*>(c)) animators_.push_back(a);
  if (auto* p = dynamic_cast<ParticleSystem*>(c)) particleSystems_.push_back(p);
  if (auto* s = dynamic_cast<AudioSource*>(c)) audioSources_.push_back(s);
}

void Scene::EndBuild() {
  building_ = false;
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    for (size_t k = 0; k < o->components_.size(); ++k) o->components_[k]->RefreshActive();
  }
}

void Scene::RunPendingStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Behaviour*> pending;
  pending.swap(pendingStart_);
  for (Behaviour* c : pending)
    if (!c->started_ && c->activeAndEnabled_ && !c->destroyedCalled_) {
      NoteActivityOf(*c);
      c->RunStart();
    }
}

void Scene::NoteActivityOf(const Behaviour& c) {
  if (c.hasFixedUpdate_) ++fixedSteps_.changes;
  if (c.hasUpdate_) ++updates_.changes;
}

// The walks call what the full walk over behaviours_ would call, in the same
// order (a behaviour without the step of its own would only have reached the
// base's empty one): the list holds exactly the behaviours it would step, as
// long as nothing changes. When a step changes something (activity, a new or
// removed behaviour), the rest of the walk goes over behaviours_ itself from
// the behaviour after the one that stepped. Behaviours are not taken out of
// behaviours_ during a frame's steps (destruction waits for the frame's end),
// so the places stay right; behaviours added meanwhile are not started, so
// not stepped.
template <class Step, class Has>
void Scene::Walk(StepList& list, Step step, Has has) {
  if (list.builtAt != list.changes) {
    list.entries.clear();
    for (size_t i = 0; i < behaviours_.size(); ++i) {
      Behaviour* c = behaviours_[i];
      if (c->activeAndEnabled_ && c->started_ && has(c)) list.entries.emplace_back(c, i);
    }
    list.builtAt = list.changes;
  } else if (list.prune) {
    std::erase_if(list.entries, [&has](const auto& e) { return !has(e.first); });
  }
  list.prune = false;
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const auto [c, place] = list.entries[i];
    step(c);
    if (!has(c)) list.prune = true;
    if (list.builtAt == list.changes) continue;
    for (size_t j = place + 1; j < behaviours_.size(); ++j) {
      Behaviour* b = behaviours_[j];
      if (b->activeAndEnabled_ && b->started_ && has(b)) step(b);
    }
    return;
  }
}

void Scene::FixedUpdateAll() {
  Walk(
      fixedSteps_, [](Behaviour* c) { c->FixedUpdate(); }, [](const Behaviour* c) { return c->hasFixedUpdate_; });
}

void Scene::UpdateAll() {
  Walk(
      updates_, [](Behaviour* c) { c->Update(); }, [](const Behaviour* c) { return c->hasUpdate_; });
}

void Scene::Destroy(GameObject* object) {
  if (!object || tearingDown_ || object->destroyRequested_ || &object->scene() != this) return;
  NoteNames();
  std::vector<GameObject*> subtree{object};
  for (size_t i = 0; i < subtree.size(); ++i) {
    subtree[i]->destroyRequested_ = true;
    for (auto& c : subtree[i]->components_) c->destroyRequested_ = true;
    for (GameObject* child : subtree[i]->children_) subtree.push_back(child);
  }
  if (!engine_->inFrame() && !building_) {
    DestroyNow(object);
    return;
  }
  destroyObjects_.push_back(object);
}

void Scene::Destroy(Behaviour* component) {
  if (!component || tearingDown_ || component->destroyRequested_ || &component->scene() != this) return;
  component->destroyRequested_ = true;
  if (!engine_->inFrame() && !building_) {
    DestroyComponentNow(component);
    return;
  }
  destroyComponents_.push_back(component);
}

void Scene::FlushDestroyed() {
  // Destruction hooks may destroy more; loop until nothing is left.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Behaviour*> comps;
    comps.swap(destroyComponents_);
    for (Behaviour* c : comps) DestroyComponentNow(c);
    std::vector<GameObject*> objs;
    objs.swap(destroyObjects_);
    for (GameObject* o : objs) DestroyNow(o);
  }
}

void Scene::Unlist(Behaviour* c) {
  std::erase(behaviours_, c);
  NoteActivity();
  for (size_t k = 0; k < kComponentKindCount; ++k)
    if (c->hasKind(static_cast<ComponentKind>(k))) std::erase(byKind_[k], c);
  std::erase(pendingStart_, c);
  if (c->hasKind(ComponentKind::TriggerArea)) {
    auto* t = static_cast<TriggerArea*>(c);
    std::erase(triggerAreas_, t);
    engine_->physics().Forget(t);
  } else if (c->kinds_ == 0) {  // the other lists hold no component of a kind (see Register)
    if (auto* a = dynamic_cast<Animator*>(c)) std::erase(animators_, a);
    if (auto* p = dynamic_cast<ParticleSystem*>(c)) std::erase(particleSystems_, p);
    if (auto* s = dynamic_cast<AudioSource*>(c)) std::erase(audioSources_, s);
  }
  std::erase(destroyComponents_, c);
}

void Scene::DestroyComponentNow(Behaviour* c) {
  GameObject* owner = c->gameObject_;
  auto it =
      std::find_if(owner->components_.begin(), owner->components_.end(), [c](const auto& p) { return p.get() == c; });
  if (it == owner->components_.end()) return;  // already gone with its object
  if (c->activeAndEnabled_) {
    c->activeAndEnabled_ = false;
    NoteActivity();
    engine_->scheduler().StopAllCoroutines(c);
    c->OnDisable();
  }
  if (!c->destroyedCalled_) {
    c->destroyedCalled_ = true;
    c->OnDestroy();
  }
  engine_->scheduler().ForgetOwner(c);
  Unlist(c);
  // Hooks may have added components: look it up again before erasing.
  it = std::find_if(owner->components_.begin(), owner->components_.end(), [c](const auto& p) { return p.get() == c; });
  owner->components_.erase(it);
}

void Scene::DestroyNow(GameObject* object) {
  // Still in the scene? (a parent destroyed earlier takes its children along)
  auto it = std::find_if(objects_.begin(), objects_.end(), [object](const auto& p) { return p.get() == object; });
  if (it == objects_.end()) return;
  NoteNames();

  // Collect the subtree, parents first.
  std::vector<GameObject*> subtree{object};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (GameObject* c : subtree[i]->children_) subtree.push_back(c);
  for (GameObject* o : subtree) {
    o->destroyRequested_ = true;
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Behaviour* c = o->components_[k].get();
      c->destroyRequested_ = true;
      if (c->activeAndEnabled_) {
        c->activeAndEnabled_ = false;
        NoteActivity();
        engine_->scheduler().StopAllCoroutines(c);
        c->OnDisable();
      }
    }
  }
  for (GameObject* o : subtree) {
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Behaviour* c = o->components_[k].get();
      if (!c->destroyedCalled_) {
        c->destroyedCalled_ = true;
        c->OnDestroy();
      }
    }
  }
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      engine_->scheduler().ForgetOwner(c.get());
      Unlist(c.get());
    }
    for (Behaviour* b : ofKind(ComponentKind::EventSystem)) static_cast<EventSystem*>(b)->Forget(o);
    std::erase(destroyObjects_, o);
  }
  auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
  std::erase(siblings, object);
  for (GameObject* o : subtree) {
    auto at = std::find_if(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
    if (at != objects_.end()) objects_.erase(at);
  }
}

}  // namespace ir::engine
