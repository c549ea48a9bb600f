/*
 * Checks two building blocks: singletons that belong to a Services object instead of the process,
 * and a queue that carries work to the main thread. Me creates an instance on first use, hands the
 * same one to later callers and destroys it with its Services, newest first. The queue runs posted
 * work only when drained, and leaves out work whose guard has expired. The helper types count
 * constructions, ask for themselves or log their destruction to make this visible.
 */
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/foundation/main_thread_queue.h"
#include "game/foundation/singleton.h"

namespace ir::game {
namespace {

struct Counted : Singleton<Counted> {
  explicit Counted(Services&) { ++constructions; }
  // Shared by all tests in the process, so a test that reads it sets it to zero first.
  static inline std::atomic<int> constructions{0};
};

struct SelfAsking : Singleton<SelfAsking> {
  // Asks for the instance that is still being built, which must end in an error rather than in
  // endless recursion or a deadlock.
  explicit SelfAsking(Services& s) { SelfAsking::Me(s); }
};

// Records its destruction order.
struct OrderLog {
  std::vector<int> destroyed;
};
struct Inner : Singleton<Inner> {
  explicit Inner(Services&) {}
  OrderLog* log = nullptr;
  ~Inner() {
    if (log) log->destroyed.push_back(1);
  }
};
struct Outer : Singleton<Outer> {
  // Inner is created while Outer's constructor runs, so it is finished first and counts as the
  // older one.
  explicit Outer(Services& s) : inner(Inner::Me(s)) {}
  Inner& inner;
  OrderLog* log = nullptr;
  ~Outer() {
    if (log) log->destroyed.push_back(2);
  }
};

TEST(SingletonTest, ConcurrentFirstUseCreatesExactlyOneInstance) {
  ir::platform::Logger logger;
  Services services{logger};
  Counted::constructions = 0;
  std::vector<std::thread> threads;
  // Sized before the threads start, so each thread writes only its own slot and nothing is
  // reallocated.
  std::vector<Counted*> seen(8);
  for (std::size_t i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &Counted::Me(services); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(Counted::constructions.load(), 1);
  for (Counted* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(SingletonTest, EachServicesStartsEmpty) {
  ir::platform::Logger logger;
  Services first{logger};
  Services second{logger};
  EXPECT_NE(&Counted::Me(first), &Counted::Me(second));
  // Find only looks and doesn't create, unlike Me.
  EXPECT_EQ(second.singletons.Find<Inner>(), nullptr);
}

TEST(SingletonTest, ConstructorAskingForItselfIsAnError) {
  ir::platform::Logger logger;
  Services services{logger};
  EXPECT_THROW(SelfAsking::Me(services), std::logic_error);
}

TEST(SingletonTest, InstancesAreDestroyedNewestFirst) {
  ir::platform::Logger logger;
  // Declared outside the block because the destructors write to it when the services go away.
  OrderLog log;
  {
    Services services{logger};
    Outer& outer = Outer::Me(services);  // creates Inner while being created
    outer.log = &log;
    outer.inner.log = &log;
  }
  EXPECT_EQ(log.destroyed, (std::vector<int>{2, 1}));
}

TEST(MainThreadQueueTest, DrainRunsWorkQueuedBeforeItAndSkipsExpiredOwners) {
  MainThreadQueue queue;
  std::vector<int> ran;
  auto token = std::make_unique<LifetimeToken>();
  queue.Post([&] {
    ran.push_back(1);
    queue.Post([&] { ran.push_back(3); });  // waits for the next drain
  });
  queue.Post(token->Guard(), [&] { ran.push_back(2); });
  queue.Post(token->Guard(), [&] { ran.push_back(99); });
  EXPECT_EQ(queue.Drain(), 3u);  // the third was posted with a live guard and ran
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 99}));
  queue.Post(token->Guard(), [&] { ran.push_back(100); });
  token.reset();
  queue.Drain();
  // The follow-up posted during the first drain runs now. The work that would add 100 is left out,
  // because its token was destroyed after posting but before the drain.
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 99, 3}));
}

TEST(MainThreadQueueTest, ThrowingWorkKeepsTheRestQueued) {
  MainThreadQueue queue;
  int after = 0;
  queue.Post([] { throw std::runtime_error("bad"); });
  queue.Post([&] { ++after; });
  EXPECT_THROW(queue.Drain(), std::runtime_error);
  EXPECT_EQ(after, 0);
  // The failed work was taken off the queue before it threw, so this drain doesn't throw again and
  // goes on with the next item.
  queue.Drain();
  EXPECT_EQ(after, 1);
}

TEST(MainThreadQueueTest, RunOnMainThreadRunsAtOnceOnMainAndPostsFromWorkers) {
  MainThreadQueue queue;
  LifetimeToken token;
  int direct = 0;
  queue.RunOnMainThread(token.Guard(), [&] { ++direct; });
  EXPECT_EQ(direct, 1);
  std::thread worker([&] { queue.RunOnMainThread(token.Guard(), [&] { ++direct; }); });
  worker.join();
  EXPECT_EQ(direct, 1);
  // A timeout of zero only asks whether work is waiting, and the worker's post is.
  EXPECT_TRUE(queue.WaitForWork(std::chrono::milliseconds(0)));
  queue.Drain();
  EXPECT_EQ(direct, 2);
}

}  // namespace
}  // namespace ir::game
