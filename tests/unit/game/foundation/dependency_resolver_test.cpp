/*
 * Checks how a registry keyed by exact type builds, keeps and forgets shared objects. Resolving
 * returns a stored instance if there is one, otherwise builds the mapped type and stores it, and
 * gives null for an unknown type. A type with a static Create receives the resolver and can
 * resolve its own dependencies, which is how the nested and the cyclic cases arise. The helper
 * types differ in their ids, in a construction count or in how their creation fails, so a test can
 * tell which path was taken.
 */
#include "game/foundation/dependency_resolver.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "game/foundation/log_levels.h"

namespace ir::game {
namespace {

struct IGreeter {
  virtual ~IGreeter() = default;
  virtual int Id() const = 0;
};

int gConstructions = 0;  // reset by each test that reads it

struct Greeter : IGreeter {
  Greeter() { ++gConstructions; }
  int Id() const override { return 1; }
};

struct OtherGreeter : IGreeter {
  int Id() const override { return 2; }
};

// Built from the registry: takes an IGreeter, which may be missing.
struct Host {
  std::shared_ptr<IGreeter> greeter;
  static std::shared_ptr<Host> Create(DependencyResolver& r) {
    auto host = std::make_shared<Host>();
    host->greeter = r.Resolve<IGreeter>();
    return host;
  }
};

struct CycleB;
struct CycleA {
  // Only declared here: the body resolves CycleB, which isn't complete until its own definition
  // below.
  static std::shared_ptr<CycleA> Create(DependencyResolver& r);
};
struct CycleB {
  static std::shared_ptr<CycleB> Create(DependencyResolver& r) {
    // In a cycle this call throws, so the object on the next line is never made.
    r.Resolve<CycleA>();
    return std::make_shared<CycleB>();
  }
};
std::shared_ptr<CycleA> CycleA::Create(DependencyResolver& r) {
  r.Resolve<CycleB>();
  return std::make_shared<CycleA>();
}

struct Failing {
  static std::shared_ptr<Failing> Create(DependencyResolver&) { throw std::runtime_error("constructor failed"); }
};

TEST(DependencyResolverTest, MappedTypeIsBuiltOnceAndKeptUnderTheServiceType) {
  gConstructions = 0;
  DependencyResolver resolver;
  resolver.Register<IGreeter, Greeter>();
  const auto first = resolver.Resolve<IGreeter>();
  const auto second = resolver.Resolve<IGreeter>();
  ASSERT_NE(first, nullptr);
  // Compares the pointers, so two equal but separate objects would fail.
  EXPECT_EQ(first, second);
  EXPECT_EQ(gConstructions, 1);
  EXPECT_EQ(first->Id(), 1);
  // Exact-type keys: the implementation's own type is not registered.
  EXPECT_EQ(resolver.Resolve<Greeter>(), nullptr);
}

TEST(DependencyResolverTest, InstanceBeatsMappingAndRemappingKeepsStoredInstance) {
  DependencyResolver resolver;
  resolver.Register<IGreeter, Greeter>();
  auto mine = std::make_shared<OtherGreeter>();
  // The mapping has not built anything yet, so this instance is the first one stored for the
  // interface.
  resolver.Register<IGreeter>(mine);
  EXPECT_EQ(resolver.Resolve<IGreeter>(), mine);
  resolver.Register<IGreeter, Greeter>();  // a later mapping leaves the instance
  EXPECT_EQ(resolver.Resolve<IGreeter>()->Id(), 2);
}

TEST(DependencyResolverTest, UnregisterForgetsInstanceAndMapping) {
  DependencyResolver resolver;
  resolver.Register<IGreeter, Greeter>();
  // Resolving first makes sure there is a stored instance as well as a mapping to forget. Were
  // only the mapping dropped, the next resolve would still return the old object.
  resolver.Resolve<IGreeter>();
  resolver.Unregister<IGreeter>();
  EXPECT_EQ(resolver.Resolve<IGreeter>(), nullptr);
  EXPECT_FALSE(resolver.IsRegistered<IGreeter>());
}

TEST(DependencyResolverTest, UnknownTypesResolveEmptyAlsoAsConstructorParameters) {
  DependencyResolver resolver;
  EXPECT_EQ(resolver.Resolve<IMasterLogger>(), nullptr);
  // With a single type argument and no instance, the type is mapped to itself and built through
  // its Create.
  resolver.Register<Host>();
  const auto host = resolver.Resolve<Host>();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->greeter, nullptr);
}

TEST(DependencyResolverTest, CycleIsReportedWithTheTypesAndNothingIsStored) {
  DependencyResolver resolver;
  resolver.Register<CycleA>();
  resolver.Register<CycleB>();
  try {
    resolver.Resolve<CycleA>();
    FAIL() << "expected a cycle error";
  } catch (const DependencyCycleError& e) {
    // The chain starts and ends with the type asked for: A needs B, and B needs A again. The text
    // contains the full type names, so renaming these structs or their namespace changes it.
    EXPECT_STREQ(e.what(),
                 "DependencyResolver: dependency cycle while building ir::game::(anonymous namespace)::CycleA -> "
                 "ir::game::(anonymous namespace)::CycleB -> ir::game::(anonymous namespace)::CycleA");
  }
  // The registry is usable afterwards and still reports the cycle.
  EXPECT_THROW(resolver.Resolve<CycleB>(), DependencyCycleError);
}

TEST(DependencyResolverTest, FailingConstructorRaisesToCallerAndStoresNothing) {
  DependencyResolver resolver;
  resolver.Register<Failing>();
  EXPECT_THROW(resolver.Resolve<Failing>(), std::runtime_error);
  // The second attempt must run the factory again. A null or half-built entry kept from the first
  // would be returned without an error.
  EXPECT_THROW(resolver.Resolve<Failing>(), std::runtime_error);
}

}  // namespace
}  // namespace ir::game
