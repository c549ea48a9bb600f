#pragma once
// Base of the classes that have exactly one process-wide instance, reached
// through Me(services) and created on its first use. The instance lives in
// the game's Services (SingletonStore), not in a C++ static. A derived class
// is built through a constructor taking Services& when it has one, otherwise
// through its default constructor.
#include <memory>
#include <type_traits>

#include "game/foundation/services.h"

namespace ir::game {

template <class TClass>
class Singleton {
public:
  static TClass& Me(Services& services) {
    return services.singletons.GetOrCreate<TClass>([&services]() -> std::shared_ptr<TClass> {
      if constexpr (std::is_constructible_v<TClass, Services&>) {
        return std::make_shared<TClass>(services);
      } else {
        return std::make_shared<TClass>();
      }
    });
  }

protected:
  Singleton() = default;
};

}  // namespace ir::game
