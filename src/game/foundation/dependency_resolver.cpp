#include "game/foundation/dependency_resolver.h"

#include <algorithm>

#include "game/foundation/type_name.h"

namespace ir::game {

std::shared_ptr<void> DependencyResolver::ResolveType(std::type_index type) {
  std::lock_guard lock(mutex_);
  if (const auto it = instances_.find(type); it != instances_.end()) return it->second;
  const auto mapping = types_.find(type);
  if (mapping == types_.end()) return nullptr;

  if (std::find(building_.begin(), building_.end(), type) != building_.end()) {
    std::string chain;
    const auto first = std::find(building_.begin(), building_.end(), type);
    for (auto it = first; it != building_.end(); ++it) chain += TypeName(*it) + " -> ";
    chain += TypeName(type);
    throw DependencyCycleError("DependencyResolver: dependency cycle while building " + chain);
  }

  const Factory factory = mapping->second;
  building_.push_back(type);
  std::shared_ptr<void> made;
  try {
    made = factory.build(*this);
  } catch (...) {
    building_.pop_back();
    throw;
  }
  building_.pop_back();
  if (!made) return nullptr;
  // A nested request may have stored an instance meanwhile (the type asked
  // for a sibling that registered this type); the first stored one wins.
  return instances_.emplace(type, std::move(made)).first->second;
}

}  // namespace ir::game
