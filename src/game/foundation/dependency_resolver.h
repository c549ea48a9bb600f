#pragma once
// The service registry: maps a service type either to a ready instance or to
// an implementation type that is built on the first request and then kept,
// so every later request gets the same object. Keys are exact types: a
// service registered under an interface is found only by asking for that
// interface.
//
// One registry lives in the game's Services object (there is no process-wide
// static one), so a test starts from an empty registry.
//
// C++ has no reflection, so an implementation type says how it is built from
// the registry: either it has a static
//     std::shared_ptr<TImpl> Create(DependencyResolver& resolver)
// that resolves what its constructor needs (a service the registry does not
// know resolves to an empty pointer), or it is default-constructible. A type
// that, while being built, asks for itself again, directly or through other
// types, is a cycle: Resolve throws DependencyCycleError naming the types.
// An error thrown while building leaves nothing stored for the type.
#include <concepts>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace ir::game {

class DependencyResolver;

class DependencyCycleError : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

template <class T>
concept ResolverCreatable = requires(DependencyResolver& resolver) {
  { T::Create(resolver) } -> std::convertible_to<std::shared_ptr<T>>;
};

class DependencyResolver {
public:
  DependencyResolver() = default;
  DependencyResolver(const DependencyResolver&) = delete;
  DependencyResolver& operator=(const DependencyResolver&) = delete;

  // Register<TType>() is Register<TType, TType>().
  template <class TType>
  void Register() {
    Register<TType, TType>();
  }

  // Maps TType to TImplementation, replacing an earlier mapping. An instance
  // already stored for TType stays and keeps being returned.
  template <class TType, class TImplementation>
  void Register() {
    static_assert(std::is_base_of_v<TType, TImplementation> || std::is_same_v<TType, TImplementation>,
                  "the implementation type must be (or derive from) the service type");
    static_assert(ResolverCreatable<TImplementation> || std::is_default_constructible_v<TImplementation>,
                  "the implementation type needs a static Create(DependencyResolver&) or a default constructor");
    Factory factory;
    factory.implementation = typeid(TImplementation);
    factory.build = [](DependencyResolver& resolver) -> std::shared_ptr<void> {
      std::shared_ptr<TImplementation> made;
      if constexpr (ResolverCreatable<TImplementation>) {
        made = TImplementation::Create(resolver);
      } else {
        made = std::make_shared<TImplementation>();
      }
      // Stored as a pointer to the service type, so Resolve can hand it out.
      return std::static_pointer_cast<void>(std::static_pointer_cast<TType>(made));
    };
    std::lock_guard lock(mutex_);
    types_[typeid(TType)] = factory;
  }

  // Stores `instance` for TType, replacing an earlier instance.
  template <class TType>
  void Register(std::shared_ptr<TType> instance) {
    std::lock_guard lock(mutex_);
    instances_[typeid(TType)] = std::static_pointer_cast<void>(std::move(instance));
  }

  // The stored instance, or one built from the mapping, or empty.
  template <class T>
  std::shared_ptr<T> Resolve() {
    return std::static_pointer_cast<T>(ResolveType(typeid(T)));
  }

  // Forgets TType's instance and mapping; disposes of nothing.
  template <class T>
  void Unregister() {
    std::lock_guard lock(mutex_);
    instances_.erase(typeid(T));
    types_.erase(typeid(T));
  }

  // Forgets everything. The stored objects are released outside the lock.
  void Clear() {
    std::unordered_map<std::type_index, std::shared_ptr<void>> instances;
    {
      std::lock_guard lock(mutex_);
      instances.swap(instances_);
      types_.clear();
    }
  }

  template <class T>
  bool IsRegistered() const {
    std::lock_guard lock(mutex_);
    return instances_.contains(typeid(T)) || types_.contains(typeid(T));
  }

private:
  struct Factory {
    std::type_index implementation = typeid(void);
    std::shared_ptr<void> (*build)(DependencyResolver&) = nullptr;
  };

  std::shared_ptr<void> ResolveType(std::type_index type);

  // Recursive: building a type resolves its parameters through the same
  // registry on the same thread.
  mutable std::recursive_mutex mutex_;
  std::unordered_map<std::type_index, Factory> types_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> instances_;
  std::vector<std::type_index> building_;  // service types being built, outermost first
};

}  // namespace ir::game
