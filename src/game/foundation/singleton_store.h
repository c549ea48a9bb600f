#pragma once
// Storage of the process-wide single instances (the design's static `Me`
// fields). One store lives in the game's Services object. An instance is
// created on first request, exactly once even when several threads ask at
// the same time, and the store destroys instances in the reverse order of
// their creation, so an instance created while building another (the signal
// bus, built by the first asset that subscribes) outlives it.
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/foundation/type_name.h"

namespace ir::game {

class SingletonStore {
public:
  SingletonStore() = default;
  SingletonStore(const SingletonStore&) = delete;
  SingletonStore& operator=(const SingletonStore&) = delete;
  ~SingletonStore() { Clear(); }

  // The instance of T, made by `make` on the first request. A constructor
  // that asks for its own type again is an error (std::logic_error).
  template <class T, class Make>
  T& GetOrCreate(Make&& make) {
    std::lock_guard lock(mutex_);
    const std::type_index type = typeid(T);
    if (const auto it = index_.find(type); it != index_.end()) {
      return *static_cast<T*>(instances_[it->second].get());
    }
    for (const auto& creating : creating_) {
      if (creating == type)
        throw std::logic_error("Singleton: " + TypeName<T>() + " asked for itself while being created");
    }
    creating_.push_back(type);
    std::shared_ptr<T> made;
    try {
      made = make();
    } catch (...) {
      creating_.pop_back();
      throw;
    }
    creating_.pop_back();
    if (!made) throw std::logic_error("Singleton: creating " + TypeName<T>() + " gave no instance");
    T& result = *made;
    index_.emplace(type, instances_.size());
    instances_.push_back(std::static_pointer_cast<void>(std::move(made)));
    return result;
  }

  template <class T>
  T* Find() {
    std::lock_guard lock(mutex_);
    const auto it = index_.find(typeid(T));
    return it == index_.end() ? nullptr : static_cast<T*>(instances_[it->second].get());
  }

  // Destroys every instance, newest first.
  void Clear() {
    for (;;) {
      std::shared_ptr<void> last;
      {
        std::lock_guard lock(mutex_);
        if (instances_.empty()) return;
        last = instances_.back();
        for (auto it = index_.begin(); it != index_.end(); ++it) {
          if (it->second == instances_.size() - 1) {
            index_.erase(it);
            break;
          }
        }
        instances_.pop_back();
      }
      last.reset();  // outside the lock: a destructor may use other singletons
    }
  }

private:
  std::recursive_mutex mutex_;
  std::unordered_map<std::type_index, std::size_t> index_;
  std::vector<std::shared_ptr<void>> instances_;  // creation order
  std::vector<std::type_index> creating_;
};

}  // namespace ir::game
